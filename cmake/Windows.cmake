# Windows build (mingw-w64 i686): the module, the host library and application, and the Wine tests.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)  # tests find the DLL beside them
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_compile_definitions(NOMINMAX _WIN32_WINNT=0x0601)

# GdipAddPathArc is imported by ordinal 1.
set(GDIPLUS_ORD ${CMAKE_BINARY_DIR}/libgdiplus_ord.a)
add_custom_command(OUTPUT ${GDIPLUS_ORD}
  COMMAND i686-w64-mingw32-dlltool -d ${CMAKE_SOURCE_DIR}/resources/gdiplus_ord.def -l ${GDIPLUS_ORD}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/gdiplus_ord.def)
add_custom_target(gdiplus_ord DEPENDS ${GDIPLUS_ORD})
add_library(gdiplus_by_ordinal STATIC IMPORTED)
set_target_properties(gdiplus_by_ordinal PROPERTIES IMPORTED_LOCATION ${GDIPLUS_ORD})
add_dependencies(gdiplus_by_ordinal gdiplus_ord)
set(LUMI_WIN_LIBS gdiplus_by_ordinal gdiplus gdi32 user32)

# The effect interface base, also linked into tests that exercise its defaults directly.
add_library(lumiabi STATIC ${CMAKE_SOURCE_DIR}/host/ZREffect.cpp)
target_include_directories(lumiabi PUBLIC ${CMAKE_SOURCE_DIR})

# The graph control: linked into the module, and into the graph tests for white-box checks.
file(GLOB GRAPH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/graph/*.cpp)
if(GRAPH_SOURCES)
  add_library(lumigraph STATIC ${GRAPH_SOURCES})
  target_link_libraries(lumigraph PUBLIC lumicore ${LUMI_WIN_LIBS})
else()
  add_library(lumigraph INTERFACE)
  target_link_libraries(lumigraph INTERFACE lumicore ${LUMI_WIN_LIBS})
endif()

file(GLOB EFFECT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/effect/*.cpp)
add_library(Lumivector SHARED
  ${CMAKE_SOURCE_DIR}/host/ModuleEntry.cpp ${EFFECT_SOURCES}
  ${CMAKE_SOURCE_DIR}/resources/Lumivector.rc ${CMAKE_SOURCE_DIR}/resources/Lumivector.def)
set_target_properties(Lumivector PROPERTIES PREFIX "" OUTPUT_NAME Lumivector)
target_include_directories(Lumivector PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(Lumivector PRIVATE lumiabi lumigraph lumicore ${LUMI_WIN_LIBS})

# The host side: loads the module by path and calls it as a host does.
file(GLOB HOSTLIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/hostlib/*.cpp)
add_library(hostlib STATIC ${HOSTLIB_SOURCES})
target_include_directories(hostlib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hostlib PUBLIC lumicore ${LUMI_WIN_LIBS} winmm)

file(GLOB HOST_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/host/*.cpp)
add_executable(lumivector-host ${HOST_APP_SOURCES})
target_link_libraries(lumivector-host PRIVATE hostlib)
add_dependencies(lumivector-host Lumivector)

# One test executable per folder under tests/wine (common/ holds shared helpers).
file(GLOB WINE_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/common/*.cpp)
file(GLOB WINE_TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/wine/*)
foreach(dir ${WINE_TEST_DIRS})
  get_filename_component(group ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR group STREQUAL "common")
    continue()
  endif()
  file(GLOB group_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT group_sources)
    continue()
  endif()
  add_executable(wine_${group} ${group_sources} ${WINE_COMMON_SOURCES})
  target_include_directories(wine_${group} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
  target_link_libraries(wine_${group} PRIVATE hostlib lumiabi lumigraph lumicore GTest::gtest_main ${LUMI_WIN_LIBS})
  add_dependencies(wine_${group} Lumivector lumivector-host)
  add_test(NAME wine_${group} COMMAND wine_${group} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(wine_${group} PROPERTIES TIMEOUT 300)
endforeach()

# The two user commands from the shell, each in a Wine prefix of its own (exit 77: skipped).
file(GLOB SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.sh)
foreach(script ${SCRIPT_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME script_${name} COMMAND bash ${script})
  set_tests_properties(script_${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()

# The module must import only system DLLs and export exactly the three undecorated names.
add_test(NAME module_exports_and_imports
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/check-module.sh $<TARGET_FILE:Lumivector>)

# Frame benchmark under Wine (not a test: run scripts/bench.sh).
file(GLOB WINE_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/wine/*.cpp)
if(WINE_BENCH_SOURCES)
  add_executable(frame_bench ${WINE_BENCH_SOURCES})
  target_include_directories(frame_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(frame_bench PRIVATE lumigraph lumicore ${LUMI_WIN_LIBS})
endif()
