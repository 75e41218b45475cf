# The Windows program: a GUI program (no console window of its own) with
# the icon, the manifest (per-monitor DPI awareness, UTF-8 code page) and
# the version in its resources.
set(ORVANE_WINDOWS_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/windows/${ORVANE_COMMAND}.manifest")
configure_file("${CMAKE_CURRENT_LIST_DIR}/program.manifest.in" "${ORVANE_WINDOWS_MANIFEST}" @ONLY)
set(ORVANE_WINDOWS_ICON "${CMAKE_CURRENT_BINARY_DIR}/windows/${ORVANE_COMMAND}.ico")
add_custom_command(
  OUTPUT "${ORVANE_WINDOWS_ICON}"
  COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/make-windows-icon.py"
          "${CMAKE_CURRENT_SOURCE_DIR}/icons-3dshape/icon.ico" "${ORVANE_WINDOWS_ICON}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/make-windows-icon.py"
          "${CMAKE_CURRENT_SOURCE_DIR}/icons-3dshape/icon.ico"
  COMMENT "Windows icon of the program"
  VERBATIM)
configure_file("${CMAKE_CURRENT_LIST_DIR}/program.rc.in"
               "${CMAKE_CURRENT_BINARY_DIR}/windows/program.rc" @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/windows/program.rc" PROPERTIES
  OBJECT_DEPENDS "${ORVANE_WINDOWS_ICON};${ORVANE_WINDOWS_MANIFEST}")

add_executable(orvane-shell WIN32 src/main.cc "${CMAKE_CURRENT_BINARY_DIR}/windows/program.rc")
target_link_libraries(orvane-shell PRIVATE orvane_lib shellkit_win)

# The per-user installer of this program.
include("${PROJECT_SOURCE_DIR}/packaging/windows/installer.cmake")
