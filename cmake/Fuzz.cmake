# libFuzzer targets for the platform-free code: native builds with clang only.
#   cmake -DLUMI_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang ...
# Every tests/fuzz/*Fuzz.cpp becomes an executable of that name and a CTest test (label "fuzz")
# that replays tests/fuzz/corpus/<name>/ and then fuzzes for a bounded time. The sanitizer flags
# are set here, whatever LUMI_SANITIZE says.
option(LUMI_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(NOT LUMI_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LUMI_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()

set(LUMI_FUZZ_RUNS 200000 CACHE STRING "Inputs each fuzz test runs after its seed corpus (-1: no limit)")
# Targets whose every input runs whole pictures or a quadratic sort get a tenth of the runs.
set(LUMI_FUZZ_SLOW_TARGETS SignalPathFuzz PointSortFuzz)
set(LUMI_FUZZ_SECONDS 60 CACHE STRING "Time limit of each fuzz test's run, in seconds")

set(LUMI_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The core sources once more, with coverage instrumentation and the same sanitizers as the targets.
add_library(lumicore_fuzz STATIC ${LUMI_CORE_SOURCES})
target_include_directories(lumicore_fuzz PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(lumicore_fuzz PUBLIC ${LUMI_FUZZ_SANITIZERS} PRIVATE -fsanitize=fuzzer-no-link)
target_link_options(lumicore_fuzz PUBLIC -fsanitize=address,undefined)

set(LUMI_FUZZ_WORK ${CMAKE_BINARY_DIR}/fuzz-work)
file(GLOB LUMI_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
add_custom_target(lumi_fuzz)
foreach(source IN LISTS LUMI_FUZZ_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE lumicore_fuzz)
  add_dependencies(lumi_fuzz ${name})

  set(runs ${LUMI_FUZZ_RUNS})
  if(name IN_LIST LUMI_FUZZ_SLOW_TARGETS AND runs GREATER 0)
    math(EXPR runs "(${runs} + 9) / 10")
  endif()
  add_test(NAME fuzz.${name}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run-target.sh $<TARGET_FILE:${name}>
            ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name} ${LUMI_FUZZ_WORK}/${name}
            ${runs} ${LUMI_FUZZ_SECONDS})
  math(EXPR timeout "${LUMI_FUZZ_SECONDS} + 120")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${timeout})
endforeach()
