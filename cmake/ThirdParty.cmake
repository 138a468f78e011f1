# Third-party libraries compiled from Debian's source packages for both targets, as static
# libraries of ours: scripts/fetch-sources.sh unpacks them into build/third_party/ (build.sh runs
# it). Their own code keeps its own warnings; our flags for IEEE doubles on i686 apply.
set(LUMI_THIRD_PARTY_DIR ${CMAKE_SOURCE_DIR}/build/third_party CACHE PATH
    "Where scripts/fetch-sources.sh unpacked libebur128 and kissfft")
foreach(package libebur128 kissfft)
  if(NOT EXISTS ${LUMI_THIRD_PARTY_DIR}/${package}/.debian-version)
    message(FATAL_ERROR "${package} is not in ${LUMI_THIRD_PARTY_DIR}: run scripts/fetch-sources.sh")
  endif()
endforeach()

add_library(lumi_third_party_flags INTERFACE)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i686|x86|AMD64|amd64" AND NOT MSVC)
  target_compile_options(lumi_third_party_flags INTERFACE -msse2 -mfpmath=sse)
endif()

# ITU-R BS.1770 loudness. Its own queue.h on every target (MinGW has no sys/queue.h).
set(ebur128_dir ${LUMI_THIRD_PARTY_DIR}/libebur128/ebur128)
add_library(lumi_ebur128 STATIC ${ebur128_dir}/ebur128.c)
target_include_directories(lumi_ebur128 SYSTEM PUBLIC ${ebur128_dir})
target_include_directories(lumi_ebur128 PRIVATE ${ebur128_dir}/queue)
target_link_libraries(lumi_ebur128 PRIVATE lumi_third_party_flags)
if(MSVC)
  target_compile_definitions(lumi_ebur128 PRIVATE _USE_MATH_DEFINES)
endif()
find_library(LUMI_MATH_LIBRARY m)
if(LUMI_MATH_LIBRARY)
  target_link_libraries(lumi_ebur128 PUBLIC ${LUMI_MATH_LIBRARY})
endif()

# The FFT, in float: the channel delay needs correlations to a few digits. On x86 in its SSE
# form, four transforms at once (the delay's windows go through it four at a time).
set(kissfft_dir ${LUMI_THIRD_PARTY_DIR}/kissfft)
add_library(lumi_kissfft STATIC ${kissfft_dir}/kiss_fft.c ${kissfft_dir}/kiss_fftr.c)
target_include_directories(lumi_kissfft SYSTEM PUBLIC ${kissfft_dir})
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i686|x86|AMD64|amd64" AND NOT MSVC)
  target_compile_definitions(lumi_kissfft PUBLIC USE_SIMD=1)
else()
  target_compile_definitions(lumi_kissfft PUBLIC kiss_fft_scalar=float)
endif()
target_link_libraries(lumi_kissfft PRIVATE lumi_third_party_flags)
if(LUMI_MATH_LIBRARY)
  target_link_libraries(lumi_kissfft PUBLIC ${LUMI_MATH_LIBRARY})
endif()

# JSON, header-only (Debian's nlohmann-json3-dev). Its headers are copied into a folder of their
# own, so that the cross build sees them without the rest of the system's include folder.
find_path(LUMI_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT LUMI_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: apt-get install nlohmann-json3-dev")
endif()
set(lumi_json_dir ${CMAKE_BINARY_DIR}/third_party/nlohmann-json)
file(COPY ${LUMI_NLOHMANN_INCLUDE}/nlohmann DESTINATION ${lumi_json_dir})
add_library(lumi_json INTERFACE)
target_include_directories(lumi_json SYSTEM INTERFACE ${lumi_json_dir})
