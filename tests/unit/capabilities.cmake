# What the engine may give which pages: the product's table and the policy.
add_executable(capabilities_test
  "${CMAKE_CURRENT_LIST_DIR}/capabilities/capability_table_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/capabilities/capability_policy_test.cc")
target_link_libraries(capabilities_test PRIVATE orvane_config shellkit_core GTest::gtest_main)
orvane_add_unit_tests(capabilities_test)
