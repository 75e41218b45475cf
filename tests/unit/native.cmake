# Start routine, routing, injector, greet and the framework pieces they use.
add_executable(native_test
  ${CMAKE_CURRENT_LIST_DIR}/native/command_handler_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/config_support_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/env_router_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/page_load_injector_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/startup_values_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/framework_pieces_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/ipc_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/native/runtime_round_trip_test.cc)
target_link_libraries(native_test PRIVATE orvane_lib shellkit_test_fakes GTest::gtest_main)
orvane_add_unit_tests(native_test)
