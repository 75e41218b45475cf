# Our Windows path operations against Node's path.win32: a program prints
# our answers for each input and a Node test compares them with
# path.win32's. The operations are text only, so this runs in the Linux
# build; the Windows build runs them through the bridge's path commands.
add_executable(win32_path_answers "${CMAKE_CURRENT_LIST_DIR}/win32_path/win32_path_answers.cc")
target_link_libraries(win32_path_answers PRIVATE shellkit_core)
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME win32_path.same_as_node
           COMMAND "${NODE_EXECUTABLE}" --test --test-reporter=spec
                   "${CMAKE_CURRENT_LIST_DIR}/win32_path/same-as-node.test.mjs"
           WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
  set_tests_properties(win32_path.same_as_node PROPERTIES
    ENVIRONMENT "WIN32_PATH_ANSWERS=$<TARGET_FILE:win32_path_answers>"
    LABELS unit)
endif()
