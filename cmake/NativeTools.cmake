# In a cross build the build-time tools (tools/) must run on the build
# machine: they are configured and built as a project of their own with the
# build machine's compiler, and ov_embed names that program.
include(ExternalProject)

set(_native_tools "${CMAKE_BINARY_DIR}/native-tools")
set(_native_embed "${_native_tools}/ov_embed${CMAKE_HOST_EXECUTABLE_SUFFIX}")
ExternalProject_Add(ov_embed_native
  SOURCE_DIR "${PROJECT_SOURCE_DIR}/tools"
  BINARY_DIR "${_native_tools}"
  # No toolchain file and the host's own compilers; the compiler launcher
  # (ccache, say) carries over.
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  INSTALL_COMMAND ""
  # Edits of the tool's sources rebuild it.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${_native_embed}")

add_executable(ov_embed IMPORTED GLOBAL)
set_target_properties(ov_embed PROPERTIES IMPORTED_LOCATION "${_native_embed}")
add_dependencies(ov_embed ov_embed_native)
include("${PROJECT_SOURCE_DIR}/tools/EmbedFiles.cmake")
