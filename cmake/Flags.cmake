# Flags of the project's own targets, carried by two interface targets that every own target links
# PRIVATE (lumi_own_target): lumi_flags (language, warnings, floating point, Windows definitions)
# and lumi_sanitize (LUMI_SANITIZE). GoogleTest and the system libraries keep their own flags.
option(LUMI_WERROR "Fail on any compiler warning in the project's own code" ON)
set(LUMI_SANITIZE "" CACHE STRING "Native sanitizers, e.g. address,undefined or thread")

add_library(lumi_flags INTERFACE)
target_compile_features(lumi_flags INTERFACE cxx_std_17)
if(MSVC)
  target_compile_options(lumi_flags INTERFACE /W4 $<$<BOOL:${LUMI_WERROR}>:/WX>)
  target_compile_definitions(lumi_flags INTERFACE _USE_MATH_DEFINES _CRT_SECURE_NO_WARNINGS)
else()
  set(warnings -Wall -Wextra)
  if(LUMI_WERROR)
    list(APPEND warnings -Werror)
  endif()
  foreach(flag IN LISTS warnings)
    target_compile_options(lumi_flags INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
  endforeach()
  target_compile_options(lumi_flags INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-invalid-offsetof>)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "i686|x86|AMD64|amd64")
    # IEEE doubles on the 32-bit target, and a flush-to-zero switch that actually applies.
    target_compile_options(lumi_flags INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-msse2> $<$<COMPILE_LANGUAGE:C,CXX>:-mfpmath=sse>)
  endif()
endif()
if(WIN32)
  target_compile_definitions(lumi_flags INTERFACE NOMINMAX _WIN32_WINNT=0x0601)
  if(MINGW)
    target_link_options(lumi_flags INTERFACE -static) # the module must import nothing but system DLLs
  endif()
endif()

add_library(lumi_sanitize INTERFACE)
if(LUMI_SANITIZE AND NOT WIN32)
  target_compile_options(lumi_sanitize INTERFACE -fsanitize=${LUMI_SANITIZE} -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=all)
  target_link_options(lumi_sanitize INTERFACE -fsanitize=${LUMI_SANITIZE})
endif()

function(lumi_own_target target)
  target_link_libraries(${target} PRIVATE lumi_flags lumi_sanitize)
endfunction()

# Test code: mostly GoogleTest's templates, which take far longer to optimize than they gain by
# it; the code under test keeps its own optimization.
function(lumi_test_target target)
  lumi_own_target(${target})
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  endif()
endfunction()
