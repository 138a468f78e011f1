# libFuzzer targets for the platform-free code: native builds with clang and
# LUMI_SANITIZE=address,undefined only, so that the fuzz targets and the sanitized unit tests
# share one instrumented build of the core:
#   cmake -DLUMI_FUZZ=ON -DLUMI_SANITIZE=address,undefined -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang ...
# Every tests/fuzz/*Fuzz.cpp becomes an executable of that name and a CTest test (label "fuzz")
# that replays tests/fuzz/corpus/<name>/ and then fuzzes for a bounded time.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LUMI_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()
if(NOT LUMI_SANITIZE MATCHES "address")
  message(FATAL_ERROR "LUMI_FUZZ needs -DLUMI_SANITIZE=address,undefined")
endif()

set(LUMI_FUZZ_RUNS 200000 CACHE STRING "Inputs each fuzz test runs after its seed corpus (-1: no limit)")
# Targets whose every input runs whole pictures or a quadratic sort get a tenth of the runs.
set(LUMI_FUZZ_SLOW_TARGETS SignalPathFuzz PointSortFuzz)
set(LUMI_FUZZ_SECONDS 60 CACHE STRING "Time limit of each fuzz test's run, in seconds")

# Coverage for the fuzzer's guidance; in the unit tests the sanitizer runtime's defaults take it.
# Without comparison tracing: in the core's per-sample loops it took most of the signal path's
# time (three to four times the inputs a second without it, the same coverage); the targets keep
# it, where the input is parsed.
target_compile_options(lumi_portable PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)

set(LUMI_FUZZ_WORK ${CMAKE_BINARY_DIR}/fuzz-work)
file(GLOB LUMI_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
add_custom_target(lumi_fuzz)
foreach(source IN LISTS LUMI_FUZZ_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  lumi_own_target(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE lumi_portable lumi_test_support)
  add_dependencies(lumi_fuzz ${name})

  set(runs ${LUMI_FUZZ_RUNS})
  if(name IN_LIST LUMI_FUZZ_SLOW_TARGETS AND runs GREATER 0)
    math(EXPR runs "(${runs} + 9) / 10")
  endif()
  add_test(NAME fuzz.${name}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run-target.sh $<TARGET_FILE:${name}>
            ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name} ${LUMI_FUZZ_WORK}/${name}
            ${runs} ${LUMI_FUZZ_SECONDS})
  # No TIMEOUT here: scripts/fuzz.sh gives ctest one that fits the run it asks for.
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endforeach()
