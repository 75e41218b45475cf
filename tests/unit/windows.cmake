# What the program takes from Windows itself (the Windows build only).
if(NOT WIN32)
  return()
endif()
add_executable(windows_platform_test "${CMAKE_CURRENT_LIST_DIR}/windows/windows_platform_test.cc")
target_link_libraries(windows_platform_test PRIVATE shellkit_core GTest::gtest_main)
orvane_add_unit_tests(windows_platform_test)
