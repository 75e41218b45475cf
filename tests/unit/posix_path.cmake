# Our POSIX path operations against Node's path.posix on the fuzz seed
# corpus: a program prints our answers for each input and a Node test
# compares them with path.posix's.
add_executable(posix_path_answers "${CMAKE_CURRENT_LIST_DIR}/posix_path/posix_path_answers.cc")
target_link_libraries(posix_path_answers PRIVATE shellkit_core)
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME posix_path.same_as_node
           COMMAND "${NODE_EXECUTABLE}" --test --test-reporter=spec
                   "${CMAKE_CURRENT_LIST_DIR}/posix_path/same-as-node.test.mjs"
           WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
  set_tests_properties(posix_path.same_as_node PROPERTIES
    ENVIRONMENT "POSIX_PATH_ANSWERS=$<TARGET_FILE:posix_path_answers>"
    LABELS unit)
endif()
