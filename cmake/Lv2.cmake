# The LV2 bundle (LUMI_TESTS=lv2, scripts/build.sh lv2): build/lv2/lumivector.lv2 with the
# plug-in's binary, its Turtle (generated from the setting records by lumivector-ttl) and, where
# lv2/ui builds one, the UI; the test hosts and benchmarks that load the bundle.
set(LUMI_LV2_BUNDLE ${CMAKE_BINARY_DIR}/lumivector.lv2)

# Only LV2's descriptor leaves a binary: hidden symbols, a version script, nothing undefined.
function(lumi_lv2_binary target exports)
  set_target_properties(${target} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                                             LIBRARY_OUTPUT_DIRECTORY ${LUMI_LV2_BUNDLE})
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports} -Wl,--no-undefined -Wl,-z,relro,-z,now)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

file(GLOB LV2_PLUGIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lv2/plugin/*.cpp)
add_library(lumivector_lv2 MODULE ${LV2_PLUGIN_SOURCES})
target_link_libraries(lumivector_lv2 PRIVATE lumi_lv2_common lumi_portable Threads::Threads)
lumi_own_target(lumivector_lv2)
set_target_properties(lumivector_lv2 PROPERTIES OUTPUT_NAME lumivector)
lumi_lv2_binary(lumivector_lv2 ${CMAKE_SOURCE_DIR}/lv2/plugin/exports.map)

# The UI, where its room has one (it defines the target lumivector_ui).
if(EXISTS ${CMAKE_SOURCE_DIR}/lv2/ui/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/lv2/ui ${CMAKE_BINARY_DIR}/lv2-ui)
endif()
set(ttl_options "")
set(ttl_outputs ${LUMI_LV2_BUNDLE}/manifest.ttl ${LUMI_LV2_BUNDLE}/lumivector.ttl)
if(TARGET lumivector_ui)
  set(ttl_options --ui)
  list(APPEND ttl_outputs ${LUMI_LV2_BUNDLE}/lumivector_ui.ttl)
endif()

add_executable(lumivector_ttl ${CMAKE_SOURCE_DIR}/lv2/ttl/TurtleMain.cpp)
target_link_libraries(lumivector_ttl PRIVATE lumi_lv2_turtle)
lumi_own_target(lumivector_ttl)
set_target_properties(lumivector_ttl PROPERTIES OUTPUT_NAME lumivector-ttl)
add_custom_command(OUTPUT ${ttl_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMI_LV2_BUNDLE}
  COMMAND lumivector_ttl ${LUMI_LV2_BUNDLE} ${ttl_options}
  DEPENDS lumivector_ttl
  COMMENT "Writing the bundle's Turtle from the setting records")
add_custom_target(lumivector_bundle ALL DEPENDS ${ttl_outputs} lumivector_lv2)
if(TARGET lumivector_ui)
  add_dependencies(lumivector_bundle lumivector_ui)
endif()

# Test hosts and benchmarks: tests/lv2, bench/lv2.
include(${CMAKE_SOURCE_DIR}/tests/lv2/Lv2Tests.cmake)

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(lv2_run_bench ${CMAKE_SOURCE_DIR}/bench/lv2/RunBench.cpp)
  target_link_libraries(lv2_run_bench PRIVATE lumi_lv2_host benchmark::benchmark)
  lumi_own_target(lv2_run_bench)
endif()
