# Native Linux build: the platform-free code, its unit tests and benchmarks.
#   LUMI_TESTS=all      every native test executable (default)
#   LUMI_TESTS=threads  only the tests that run more than one thread (the ThreadSanitizer build)
#   LUMI_TESTS=lv2      the LV2 bundle, its test hosts and benchmarks (cmake/Lv2.cmake)
find_package(Threads REQUIRED)

# What the LV2 plug-in and its UI share (URIs, ports, block messages): platform-free, tested by
# native_tests, built into both binaries.
file(GLOB LV2_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lv2/common/*.cpp)
add_library(lumi_lv2_common STATIC ${LV2_COMMON_SOURCES})
target_link_libraries(lumi_lv2_common PUBLIC lumi_portable)
lumi_own_target(lumi_lv2_common)
# The bundle's Turtle from the records (lv2/ttl), for the generator and its tests.
file(GLOB LV2_TURTLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lv2/ttl/*.cpp)
list(FILTER LV2_TURTLE_SOURCES EXCLUDE REGEX "TurtleMain\\.cpp$")
add_library(lumi_lv2_turtle STATIC ${LV2_TURTLE_SOURCES})
target_link_libraries(lumi_lv2_turtle PUBLIC lumi_lv2_common)
lumi_own_target(lumi_lv2_turtle)

# The Cairo painter of the chart description (graph/cairo/), for lumivector-chart and the LV2 UI:
# Debian's libcairo2-dev, fonts through fontconfig.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(CAIRO IMPORTED_TARGET cairo fontconfig)
endif()
if(CAIRO_FOUND AND LUMI_TESTS MATCHES "^(all|lv2)$")
  add_library(lumi_cairo STATIC ${CMAKE_SOURCE_DIR}/graph/cairo/CairoChart.cpp
                                ${CMAKE_SOURCE_DIR}/graph/cairo/CairoScenePainter.cpp)
  target_link_libraries(lumi_cairo PUBLIC lumi_portable PkgConfig::CAIRO)
  lumi_own_target(lumi_cairo)
endif()

if(LUMI_TESTS STREQUAL "lv2")
  include(cmake/Lv2.cmake)
  return()
endif()

# Tests that start threads live in tests/threads/: one executable, CTest label "threads",
# which the ThreadSanitizer build runs. A test elsewhere that starts one is a build error.
file(GLOB_RECURSE NATIVE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
file(GLOB NATIVE_THREAD_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/threads/*.cpp)
foreach(source IN LISTS NATIVE_TEST_SOURCES)
  file(STRINGS ${source} starts REGEX "std::(thread|jthread|async)")
  if(starts)
    message(FATAL_ERROR "${source} starts threads: move it to tests/threads/ so that "
                        "ThreadSanitizer runs it")
  endif()
endforeach()

# lumivector-chart, which writes the four charts' pictures with the Cairo painter.
if(TARGET lumi_cairo AND LUMI_TESTS STREQUAL "all")
  find_package(CLI11 CONFIG QUIET)
  add_executable(lumivector-chart ${CMAKE_SOURCE_DIR}/chartwriter/ChartWriterMain.cpp
                                  ${CMAKE_SOURCE_DIR}/chartwriter/ChartOptions.cpp
                                  ${CMAKE_SOURCE_DIR}/chartwriter/ChartFeed.cpp)
  target_link_libraries(lumivector-chart PRIVATE lumi_cairo)
  if(TARGET CLI11::CLI11)
    target_link_libraries(lumivector-chart PRIVATE CLI11::CLI11)
  endif()
  lumi_own_target(lumivector-chart)

  # The Cairo painter's own tests (a window-free surface; fonts through fontconfig), in the plain
  # build: the sanitizer builds leave the system's font libraries out.
  if(NOT LUMI_SANITIZE)
    file(GLOB CAIRO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/cairo/*.cpp)
    add_executable(native_cairo_tests ${CAIRO_TEST_SOURCES})
    lumi_test_target(native_cairo_tests)
    target_link_libraries(native_cairo_tests PRIVATE lumi_cairo GTest::gtest_main)
    gtest_discover_tests(native_cairo_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
  endif()

  # The comparison of the module's and the Cairo painter's pictures (tests/scripts/chart-parity.sh).
  add_executable(lumi_chart_compare ${CMAKE_SOURCE_DIR}/tests/scripts/support/ChartCompare.cpp)
  target_link_libraries(lumi_chart_compare PRIVATE lumi_cairo)
  lumi_own_target(lumi_chart_compare)
endif()

function(lumi_native_tests target label)
  add_executable(${target} ${ARGN})
  lumi_test_target(${target})
  target_link_libraries(${target} PRIVATE lumi_portable lumi_lv2_turtle lumi_test_support GTest::gtest_main
                                          Threads::Threads)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label})
  # GoogleTest's headers parsed once for both test executables.
  if(TARGET native_threads AND NOT target STREQUAL "native_threads")
    target_precompile_headers(${target} REUSE_FROM native_threads)
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector>)
  endif()
endfunction()

lumi_native_tests(native_threads threads ${NATIVE_THREAD_TEST_SOURCES})
if(LUMI_TESTS STREQUAL "all")
  lumi_native_tests(native_tests unit ${NATIVE_TEST_SOURCES})
endif()

find_package(benchmark QUIET)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(benchmark_FOUND AND BENCH_SOURCES AND NOT LUMI_SANITIZE AND LUMI_TESTS STREQUAL "all")
  add_executable(lumi_bench ${BENCH_SOURCES})
  lumi_own_target(lumi_bench)
  target_link_libraries(lumi_bench PRIVATE lumi_portable lumi_test_support benchmark::benchmark_main Threads::Threads)
  if(TARGET lumi_cairo)
    target_sources(lumi_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench/cairo/CairoChartBench.cpp)
    target_link_libraries(lumi_bench PRIVATE lumi_cairo)
  endif()
endif()

option(LUMI_FUZZ "Build the libFuzzer targets (clang, with LUMI_SANITIZE=address,undefined)" OFF)
if(LUMI_FUZZ)
  include(cmake/Fuzz.cmake)
endif()

# lumivector-report: the phase report as a Linux program over the platform-free pipeline
# (report/), with libsndfile's decoders, Cairo's pictures and POSIX files (report/native/).
if(PkgConfig_FOUND AND LUMI_TESTS STREQUAL "all")
  pkg_check_modules(LUMI_SNDFILE IMPORTED_TARGET sndfile>=1.1)
endif()
if(LUMI_SNDFILE_FOUND AND TARGET lumi_cairo)
  file(GLOB LUMI_NATIVE_REPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/report/native/*.cpp)
  add_executable(lumivector-report ${LUMI_NATIVE_REPORT_SOURCES})
  lumi_own_target(lumivector-report)
  target_link_libraries(lumivector-report PRIVATE lumi_cairo PkgConfig::LUMI_SNDFILE Threads::Threads)
endif()
if(TARGET lumivector-report AND NOT LUMI_SANITIZE)
  # The program as users run it: bad files, old sets, GNU parallel and the merge, the formats.
  file(GLOB REPORT_SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/report/*.sh)
  list(FILTER REPORT_SCRIPT_TESTS EXCLUDE REGEX "/common\\.sh$")
  foreach(script IN LISTS REPORT_SCRIPT_TESTS)
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME report_${name} COMMAND bash ${script} $<TARGET_FILE:lumivector-report>)
    set_tests_properties(report_${name} PROPERTIES LABELS unit TIMEOUT 300)
  endforeach()
endif()
