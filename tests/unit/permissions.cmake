# The product's permission rule and opener scope, checked through the router.
add_executable(permissions_test
  "${CMAKE_CURRENT_LIST_DIR}/permissions/opener_scope_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/permissions/permission_sweep_test.cc")
target_link_libraries(permissions_test PRIVATE
  orvane_config shellkit_core shellkit_test_fakes GTest::gtest_main)
orvane_add_unit_tests(permissions_test)
