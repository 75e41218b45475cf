# The window's size and state kept between runs: the record, the decision at
# start and at close, the atomic file, and the runtime reading and writing it.
add_executable(window_state_test
  "${CMAKE_CURRENT_LIST_DIR}/window_state/window_state_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/window_state/window_state_file_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/window_state/runtime_window_state_test.cc")
target_link_libraries(window_state_test PRIVATE shellkit_core shellkit_test_fakes GTest::gtest_main)
orvane_add_unit_tests(window_state_test)
