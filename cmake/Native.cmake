# Native Linux build: the platform-free code, its unit tests and benchmarks.
file(GLOB NATIVE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
if(NATIVE_TEST_SOURCES)
  add_executable(native_tests ${NATIVE_TEST_SOURCES})
  target_link_libraries(native_tests PRIVATE lumicore GTest::gtest_main pthread)
  gtest_discover_tests(native_tests DISCOVERY_MODE PRE_TEST)
endif()

find_package(benchmark QUIET)
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(benchmark_FOUND AND BENCH_SOURCES AND NOT LUMI_SANITIZE)
  add_executable(lumi_bench ${BENCH_SOURCES})
  target_link_libraries(lumi_bench PRIVATE lumicore benchmark::benchmark_main pthread)
endif()

if(LUMI_FUZZ)
  include(cmake/Fuzz.cmake)
endif()
