# The UI binary, lumivector_ui.so: an X11 UI drawn with Cairo, exporting only lv2ui_descriptor.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUMI_UI_DEPS REQUIRED IMPORTED_TARGET cairo cairo-xlib x11 lv2)

file(GLOB LUMI_UI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lv2/ui/*.cpp)
# The window-free part (panel logic, picture intake), shared with the tests and the benchmark.
set(LUMI_UI_CORE_SOURCES ${LUMI_UI_SOURCES})
list(FILTER LUMI_UI_CORE_SOURCES EXCLUDE REGEX "/UiEntry\\.cpp$")
add_library(lumi_ui_core STATIC ${LUMI_UI_CORE_SOURCES})
set_target_properties(lumi_ui_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(lumi_ui_core PUBLIC lumi_cairo lumi_portable PkgConfig::LUMI_UI_DEPS)
lumi_own_target(lumi_ui_core)

add_library(lumivector_ui MODULE ${CMAKE_SOURCE_DIR}/lv2/ui/UiEntry.cpp)
set_target_properties(lumivector_ui PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(lumivector_ui PRIVATE lumi_ui_core)
target_link_options(lumivector_ui PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/lv2/ui/exports.map
                    -Wl,--no-undefined -Wl,--as-needed)
lumi_own_target(lumivector_ui)

# A small host that loads the UI binary as hosts do, for its tests and benchmarks.
add_executable(lumivector_ui_harness ${CMAKE_SOURCE_DIR}/tests/lv2/UiHarness.cpp)
target_link_libraries(lumivector_ui_harness PRIVATE PkgConfig::LUMI_UI_DEPS ${CMAKE_DL_LIBS})
target_include_directories(lumivector_ui_harness PRIVATE ${CMAKE_SOURCE_DIR})
lumi_own_target(lumivector_ui_harness)

# The UI's own unit tests: the panel as the user works it, the atom messages as they arrive.
file(GLOB LUMI_UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/lv2/*Test.cpp)
add_executable(lv2_ui_tests ${LUMI_UI_TEST_SOURCES})
lumi_test_target(lv2_ui_tests)
target_link_libraries(lv2_ui_tests PRIVATE lumi_ui_core GTest::gtest_main)
gtest_discover_tests(lv2_ui_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS lv2)

# The tools of the test in jalv: a JACK client playing a test signal, and the window grab and
# chart comparison.
pkg_check_modules(LUMI_JACK IMPORTED_TARGET jack)
if(LUMI_JACK_FOUND)
  add_executable(lumivector_signal_player ${CMAKE_SOURCE_DIR}/tests/lv2/SignalPlayer.cpp)
  target_link_libraries(lumivector_signal_player PRIVATE lumi_portable PkgConfig::LUMI_JACK)
  lumi_own_target(lumivector_signal_player)
endif()
add_executable(lumivector_chart_check ${CMAKE_SOURCE_DIR}/tests/lv2/ChartCheck.cpp)
target_link_libraries(lumivector_chart_check PRIVATE PkgConfig::LUMI_UI_DEPS)
target_include_directories(lumivector_chart_check PRIVATE ${CMAKE_SOURCE_DIR})
lumi_own_target(lumivector_chart_check)

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(lv2_ui_bench ${CMAKE_SOURCE_DIR}/bench/lv2/UiFrameBench.cpp)
  target_link_libraries(lv2_ui_bench PRIVATE lumi_ui_core benchmark::benchmark_main)
  lumi_own_target(lv2_ui_bench)
endif()
