# GoogleTest: the installed package where the target platform has one (Debian's libgtest-dev
# natively, MSYS2's gtest on Windows), else built from a source tree: LUMI_GTEST_SOURCE,
# by default Debian's /usr/src/googletest (the mingw-w64 cross build takes that way).
find_package(GTest QUIET)
if(NOT TARGET GTest::gtest_main)
  set(LUMI_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources, when no package is found")
  if(NOT EXISTS ${LUMI_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest not found: install it (Debian: libgtest-dev or googletest; MSYS2: "
                        "mingw-w64-i686-gtest) or set LUMI_GTEST_SOURCE to its source tree")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${LUMI_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main)
    # Its headers are not ours: their warnings must not fail the build.
    get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    set_target_properties(${lib} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
    target_link_libraries(${lib} PRIVATE lumi_sanitize)
    if(NOT MSVC)
      target_compile_options(${lib} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>) # as our test code
    endif()
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
  message(STATUS "GoogleTest: built from ${LUMI_GTEST_SOURCE}")
else()
  message(STATUS "GoogleTest: package ${GTest_DIR}")
endif()
include(GoogleTest)
