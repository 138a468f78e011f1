# The LV2 bundle's tests (CTest label lv2), run by scripts/test.sh's "lv2 hosts" stage: the
# validator, lv2apply on files made by sox, Ardour headless, and the native audio-thread host
# (plain, counting allocations, locks and system calls; and under ThreadSanitizer).
add_library(lumi_lv2_host STATIC ${CMAKE_SOURCE_DIR}/tests/support/Lv2PluginHost.cpp)
target_link_libraries(lumi_lv2_host PUBLIC lumi_lv2_common lumi_test_support Threads::Threads ${CMAKE_DL_LIBS})
lumi_own_target(lumi_lv2_host)

add_executable(lv2_rt_check ${CMAKE_SOURCE_DIR}/tests/lv2/RtHost.cpp)
target_link_libraries(lv2_rt_check PRIVATE lumi_lv2_host)
target_link_options(lv2_rt_check PRIVATE -Wl,--export-dynamic)
lumi_own_target(lv2_rt_check)
add_test(NAME lv2_rt_check COMMAND lv2_rt_check ${LUMI_LV2_BUNDLE}/lumivector.so)

# The same plug-in and host built with ThreadSanitizer: the binary's own sources again, instrumented.
set(tsan_flags -fsanitize=thread -fno-omit-frame-pointer)
file(GLOB tsan_portable ${CMAKE_SOURCE_DIR}/effect/dsp/*.cpp)
add_library(lumivector_tsan MODULE ${LV2_PLUGIN_SOURCES} ${LV2_COMMON_SOURCES} ${tsan_portable}
                                   ${CMAKE_SOURCE_DIR}/abi/SettingRecords.cpp
                                   ${CMAKE_SOURCE_DIR}/effect/settings/SettingsRules.cpp)
target_include_directories(lumivector_tsan PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(lumivector_tsan PRIVATE ${tsan_flags})
target_link_options(lumivector_tsan PRIVATE -fsanitize=thread)
target_link_libraries(lumivector_tsan PRIVATE Threads::Threads)
lumi_own_target(lumivector_tsan)
set_target_properties(lumivector_tsan PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tsan)

add_executable(lv2_rt_check_tsan ${CMAKE_SOURCE_DIR}/tests/lv2/RtHost.cpp ${CMAKE_SOURCE_DIR}/tests/support/Lv2PluginHost.cpp)
target_include_directories(lv2_rt_check_tsan PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(lv2_rt_check_tsan PRIVATE LUMI_RT_SANITIZED)
target_compile_options(lv2_rt_check_tsan PRIVATE ${tsan_flags})
target_link_options(lv2_rt_check_tsan PRIVATE -fsanitize=thread)
target_link_libraries(lv2_rt_check_tsan PRIVATE Threads::Threads ${CMAKE_DL_LIBS})
lumi_own_target(lv2_rt_check_tsan)
add_test(NAME lv2_rt_check_tsan COMMAND lv2_rt_check_tsan ${CMAKE_BINARY_DIR}/tsan/lumivector_tsan.so)
set_tests_properties(lv2_rt_check_tsan PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 exitcode=66")

set_tests_properties(lv2_rt_check lv2_rt_check_tsan PROPERTIES LABELS lv2)

add_executable(lv2_audio_files ${CMAKE_SOURCE_DIR}/tests/lv2/AudioFiles.cpp)
lumi_own_target(lv2_audio_files)
set_target_properties(lv2_audio_files PROPERTIES OUTPUT_NAME lv2-audio-files)

add_test(NAME lv2_validate COMMAND bash ${CMAKE_SOURCE_DIR}/tests/lv2/validate.sh ${LUMI_LV2_BUNDLE})
add_test(NAME lv2_apply COMMAND bash ${CMAKE_SOURCE_DIR}/tests/lv2/apply.sh ${LUMI_LV2_BUNDLE}
                                     $<TARGET_FILE:lv2_audio_files>)
set_tests_properties(lv2_validate lv2_apply PROPERTIES LABELS lv2)

add_test(NAME lv2_ardour COMMAND bash ${CMAKE_SOURCE_DIR}/tests/lv2/ardour.sh ${LUMI_LV2_BUNDLE})
set_tests_properties(lv2_ardour PROPERTIES LABELS lv2 TIMEOUT 300)
add_test(NAME lv2_exports COMMAND bash ${CMAKE_SOURCE_DIR}/tests/lv2/exports.sh ${LUMI_LV2_BUNDLE})
set_tests_properties(lv2_exports PROPERTIES LABELS lv2)
