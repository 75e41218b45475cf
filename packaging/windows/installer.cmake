# The per-user Windows installer (NSIS): `cmake --build --preset windows
# --target windows_installer` writes <build>/@ORVANE_COMMAND@-<version>-setup.exe.
find_program(MAKENSIS makensis REQUIRED)
# Cached so that the installer's test, in another folder, names the same file.
set(ORVANE_INSTALLER_FILE "${CMAKE_BINARY_DIR}/${ORVANE_COMMAND}-${PROJECT_VERSION}-setup.exe"
    CACHE INTERNAL "The Windows installer the build writes")
set(ORVANE_PROGRAM_FILE "$<TARGET_FILE:orvane-shell>")
configure_file("${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in"
               "${CMAKE_BINARY_DIR}/windows-installer/installer.nsi.in" @ONLY)
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/windows-installer/installer.nsi"
     INPUT "${CMAKE_BINARY_DIR}/windows-installer/installer.nsi.in")
add_custom_command(
  OUTPUT "${ORVANE_INSTALLER_FILE}"
  COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8 "${CMAKE_BINARY_DIR}/windows-installer/installer.nsi"
  DEPENDS orvane-shell "${CMAKE_BINARY_DIR}/windows-installer/installer.nsi"
          "${ORVANE_WINDOWS_ICON}" "${WEBVIEW2_LOADER_DLL}"
  COMMENT "Windows installer ${ORVANE_INSTALLER_FILE}"
  VERBATIM)
add_custom_target(windows_installer ALL DEPENDS "${ORVANE_INSTALLER_FILE}")
