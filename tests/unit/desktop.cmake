# What the window decides by itself as a desktop application: closing with
# unsaved work, its own keys, loading again when the network returns.
add_executable(desktop_test
  "${CMAKE_CURRENT_LIST_DIR}/desktop/close_policy_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/desktop/file_accept_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/desktop/network_return_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/desktop/shell_keys_test.cc")
target_link_libraries(desktop_test PRIVATE shellkit_core GTest::gtest_main)
orvane_add_unit_tests(desktop_test)
