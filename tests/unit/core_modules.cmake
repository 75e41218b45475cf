# Built-in commands of the core modules (app, window, webview, path, event and
# the modules this shell does not offer), the drop events pages hear,
# the reload after a crashed web process, where downloads are saved and what
# their notice says, which paths may be revealed and which addresses the local
# scheme serves.
add_executable(core_modules_test
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/app_module_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/crash_reload_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/download_notice_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/download_path_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/event_module_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/file_drop_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/local_origin_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/path_module_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/reveal_path_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/core_modules/window_module_test.cc")
target_link_libraries(core_modules_test PRIVATE
  orvane_config shellkit_core shellkit_test_fakes GTest::gtest_main)
orvane_add_unit_tests(core_modules_test)
