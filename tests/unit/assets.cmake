# Embedded local content, page scripts and window icon, and the shellkit
# asset loader that serves them.
# Builds natively only: it checks digests with GLib.
if(WIN32)
  return()
endif()
pkg_check_modules(OV_ASSETS_TEST_GLIB REQUIRED IMPORTED_TARGET glib-2.0)

add_executable(assets_test "${CMAKE_CURRENT_LIST_DIR}/assets_test.cc")
target_link_libraries(assets_test PRIVATE
  orvane_local_content
  orvane_page_scripts
  orvane_window_icon
  shellkit_assets
  PkgConfig::OV_ASSETS_TEST_GLIB
  GTest::gtest_main)
target_compile_definitions(assets_test PRIVATE
  OV_TEST_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
  OV_TEST_PRODUCT_ORIGIN="${ORVANE_PRODUCT_ORIGIN}")
orvane_add_unit_tests(assets_test)
