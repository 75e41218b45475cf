# Fake windows, platform and application for tests of built-in commands and
# of anything else that talks to the backend interfaces.
add_library(shellkit_test_fakes INTERFACE)
target_include_directories(shellkit_test_fakes INTERFACE "${PROJECT_SOURCE_DIR}")
target_link_libraries(shellkit_test_fakes INTERFACE shellkit_core)
