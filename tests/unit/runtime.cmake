# The engine-neutral core of the running application: the page bridge's
# native end and the app runtime over a fake backend.
add_executable(runtime_test
  "${CMAKE_CURRENT_LIST_DIR}/runtime/app_runtime_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/runtime/bridge_endpoint_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/runtime/page_markup_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/runtime/runtime_policies_test.cc")
target_link_libraries(runtime_test PRIVATE shellkit_core shellkit_test_fakes GTest::gtest_main)
orvane_add_unit_tests(runtime_test)
