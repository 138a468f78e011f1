# Windows build (MinGW-w64 i686): the module, the host library and application, and the Windows
# tests. Natively on Windows the tests run as they are; in a cross build they run only through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine, see cmake/mingw-i686.cmake) and are left out without one.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)  # tests find the DLL beside them
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(LUMI_RUN_WINDOWS_TESTS OFF)
  message(STATUS "No emulator for the Windows programs: the Windows tests are built, not registered")
else()
  set(LUMI_RUN_WINDOWS_TESTS ON)
endif()

# GdipAddPathArc is imported by ordinal 1: an import library of our own from a .def file, made by
# the toolchain's dlltool (MinGW) or lib (MSVC).
set(GDIPLUS_ORD_DEF ${CMAKE_SOURCE_DIR}/resources/gdiplus_ord.def)
if(MSVC)
  set(GDIPLUS_ORD ${CMAKE_BINARY_DIR}/gdiplus_ord.lib)
  set(make_import_lib ${CMAKE_AR} /nologo /machine:x86 /def:${GDIPLUS_ORD_DEF} /out:${GDIPLUS_ORD})
else()
  if(NOT CMAKE_DLLTOOL)
    find_program(CMAKE_DLLTOOL NAMES ${_CMAKE_TOOLCHAIN_PREFIX}dlltool dlltool REQUIRED)
  endif()
  set(GDIPLUS_ORD ${CMAKE_BINARY_DIR}/libgdiplus_ord.a)
  set(make_import_lib ${CMAKE_DLLTOOL} -d ${GDIPLUS_ORD_DEF} -l ${GDIPLUS_ORD})
endif()
add_custom_command(OUTPUT ${GDIPLUS_ORD} COMMAND ${make_import_lib} DEPENDS ${GDIPLUS_ORD_DEF})
add_custom_target(gdiplus_ord DEPENDS ${GDIPLUS_ORD})
add_library(gdiplus_by_ordinal STATIC IMPORTED)
set_target_properties(gdiplus_by_ordinal PROPERTIES IMPORTED_LOCATION ${GDIPLUS_ORD})
add_dependencies(gdiplus_by_ordinal gdiplus_ord)
set(LUMI_WIN_LIBS gdiplus_by_ordinal gdiplus gdi32 user32)

# The effect interface base, also linked into tests that exercise its defaults directly.
add_library(lumiabi STATIC ${CMAKE_SOURCE_DIR}/abi/ZREffect.cpp)
target_include_directories(lumiabi PUBLIC ${CMAKE_SOURCE_DIR})
lumi_own_target(lumiabi)

# The graph control: linked into the module, and into the graph tests for white-box checks.
file(GLOB GRAPH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/graph/*.cpp)
add_library(lumigraph STATIC ${GRAPH_SOURCES})
target_link_libraries(lumigraph PUBLIC lumi_portable ${LUMI_WIN_LIBS})
lumi_own_target(lumigraph)

# The effect's chart set-up: linked into the module, and into the tests and benchmarks that draw
# the effect's own charts.
add_library(lumi_effect_charts STATIC ${CMAKE_SOURCE_DIR}/effect/ChartSetup.cpp)
target_link_libraries(lumi_effect_charts PUBLIC lumigraph)
lumi_own_target(lumi_effect_charts)

file(GLOB EFFECT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/effect/*.cpp)
list(REMOVE_ITEM EFFECT_SOURCES ${CMAKE_SOURCE_DIR}/effect/ChartSetup.cpp)
add_library(Lumivector SHARED ${EFFECT_SOURCES}
  ${CMAKE_SOURCE_DIR}/resources/Lumivector.rc ${CMAKE_SOURCE_DIR}/resources/Lumivector.def)
set_target_properties(Lumivector PROPERTIES PREFIX "" OUTPUT_NAME Lumivector)
target_include_directories(Lumivector PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(Lumivector PRIVATE lumiabi lumi_effect_charts lumigraph lumi_portable ${LUMI_WIN_LIBS})
lumi_own_target(Lumivector)

# The host side: loads the module by path and calls it as a host does.
# The scope host's library (its platform-free files are in lumi_portable).
file(GLOB HOSTLIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scopehost/hostlib/*.cpp)
list(TRANSFORM LUMI_PLATFORM_FREE_FILES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE portable_paths)
list(REMOVE_ITEM HOSTLIB_SOURCES ${portable_paths})
add_library(hostlib STATIC ${HOSTLIB_SOURCES})
target_include_directories(hostlib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hostlib PUBLIC lumi_portable ${LUMI_WIN_LIBS} winmm ole32)
lumi_own_target(hostlib)

# The scope host program: its runs as a library (the tests drive its message pump), and main.
file(GLOB HOST_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scopehost/app/*.cpp)
list(REMOVE_ITEM HOST_APP_SOURCES ${CMAKE_SOURCE_DIR}/scopehost/app/HostMain.cpp ${portable_paths})
add_library(scopehost_app STATIC ${HOST_APP_SOURCES})
target_link_libraries(scopehost_app PUBLIC hostlib lumigraph)
lumi_own_target(scopehost_app)
add_executable(lumivector-host ${CMAKE_SOURCE_DIR}/scopehost/app/HostMain.cpp)
target_link_libraries(lumivector-host PRIVATE scopehost_app)
lumi_own_target(lumivector-host)
add_dependencies(lumivector-host Lumivector)

# The Windows tests' shared fixtures and helpers, one library.
file(GLOB WINE_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/common/*.cpp)
add_library(lumi_wine_test_support STATIC ${WINE_COMMON_SOURCES})
target_include_directories(lumi_wine_test_support PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(lumi_wine_test_support PUBLIC scopehost_app lumiabi lumi_effect_charts lumigraph lumi_portable lumi_test_support
                                                    GTest::gtest ${LUMI_WIN_LIBS})
lumi_test_target(lumi_wine_test_support)

# One test executable per folder under tests/wine (common/ is the library above); all of them are
# Windows programs, label "windows".
add_custom_target(lumi_windows_tests)
set(LUMI_WINDOWS_TEST_PCH "")
file(GLOB WINE_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*)
foreach(dir ${WINE_TEST_DIRS})
  get_filename_component(group ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR group STREQUAL "common")
    continue()
  endif()
  file(GLOB group_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT group_sources)
    continue()
  endif()
  add_executable(wine_${group} ${group_sources})
  target_link_libraries(wine_${group} PRIVATE lumi_wine_test_support GTest::gtest_main)
  lumi_test_target(wine_${group})
  add_dependencies(wine_${group} Lumivector lumivector-host)
  # GoogleTest's and Windows' headers parsed once for all the test executables.
  if(NOT LUMI_WINDOWS_TEST_PCH)
    target_precompile_headers(wine_${group} PRIVATE <windows.h> <gtest/gtest.h> <string> <vector>)
    set(LUMI_WINDOWS_TEST_PCH wine_${group})
  else()
    target_precompile_headers(wine_${group} REUSE_FROM ${LUMI_WINDOWS_TEST_PCH})
  endif()
  add_dependencies(lumi_windows_tests wine_${group})
  if(LUMI_RUN_WINDOWS_TESTS)
    if(CMAKE_CROSSCOMPILING)
      add_test(NAME wine_${group}
               COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/in-prefix.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                       $<TARGET_FILE:wine_${group}>
               WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    else()
      add_test(NAME wine_${group} COMMAND wine_${group} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    endif()
    set_tests_properties(wine_${group} PROPERTIES TIMEOUT 300 LABELS windows)
  endif()
endforeach()
# The soak bounds every process call's time: beside the other tests it would time the machine.
if(LUMI_RUN_WINDOWS_TESTS)
  set_tests_properties(wine_soak PROPERTIES RUN_SERIAL TRUE)
endif()

# The two user commands from the shell, each in a Wine prefix of its own (exit 77: skipped).
if(LUMI_RUN_WINDOWS_TESTS)
  file(GLOB SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.sh)
  foreach(script ${SCRIPT_TESTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME script_${name} COMMAND bash ${script})
    set_tests_properties(script_${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS windows)
  endforeach()
endif()

# The module must import only system DLLs and export exactly the three undecorated names
# (read with the toolchain's objdump; a POSIX shell runs the check).
find_program(LUMI_SH sh)
if(CMAKE_OBJDUMP AND LUMI_SH)
  add_test(NAME module_exports_and_imports
    COMMAND ${LUMI_SH} ${CMAKE_SOURCE_DIR}/tests/check-module.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:Lumivector>)
  set_tests_properties(module_exports_and_imports PROPERTIES LABELS windows)
endif()

# Benchmarks under Wine (not tests: scripts/bench.sh runs them). One executable per source.
file(GLOB WINE_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/wine/*.cpp)
foreach(source IN LISTS WINE_BENCH_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "Bench$" "" name ${name})
  string(TOLOWER ${name} name)
  add_executable(${name}_bench ${source})
  target_include_directories(${name}_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_bench PRIVATE hostlib lumi_effect_charts lumigraph lumi_portable lumi_test_support ${LUMI_WIN_LIBS})
  lumi_own_target(${name}_bench)
  add_dependencies(${name}_bench Lumivector)
endforeach()
