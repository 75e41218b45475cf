# Unit tests of the URL parser, the address-pattern matcher and wildcards.
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_package(nlohmann_json 3 REQUIRED)
endif()

add_executable(url_test
  "${CMAKE_CURRENT_LIST_DIR}/url_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/url_conformance_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/url_pattern_test.cc"
  "${CMAKE_CURRENT_LIST_DIR}/url_wildcard_test.cc"
)
target_link_libraries(url_test PRIVATE
  shellkit_url GTest::gtest_main nlohmann_json::nlohmann_json)
# The web platform's URL and IDNA test data, kept in the repository.
target_compile_definitions(url_test PRIVATE
  ORVANE_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data/wpt")
orvane_add_unit_tests(url_test)
