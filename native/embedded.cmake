# Files the program carries inside itself, turned into C++ at build time by
# ov_embed (tools/). Included from native/CMakeLists.txt.
#
#   orvane_local_content  the start page (../src) as a shellkit asset table
#   orvane_page_scripts   the three page scripts of scripts/ as text
#   orvane_window_icon    the 32 x 32 RGBA window icon
#
# "__OV_PRODUCT_ORIGIN__" in the start page and in the page scripts becomes
# ORVANE_PRODUCT_ORIGIN here; "__OV_PRODUCT_VARIANT__" stays for run time.

set(_ov_generated "${CMAKE_CURRENT_BINARY_DIR}/embedded")
set(_ov_origin "__OV_PRODUCT_ORIGIN__=${ORVANE_PRODUCT_ORIGIN}")

get_filename_component(ORVANE_LOCAL_CONTENT_DIR
  "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
set(ORVANE_LOCAL_CONTENT_FILES
  index.html
  main.js
  styles.css
  assets/javascript.svg
  assets/shell.svg
  assets/shell-icon-square.svg
  assets/orvane-square.png
  assets/orvane-mark.svg
)
ov_embed_files("${_ov_generated}/local_content.cc"
  MODE assets
  HEADER native/local_content.h
  NAMESPACE orvane
  FUNCTION LocalContent
  ROOT "${ORVANE_LOCAL_CONTENT_DIR}"
  DIGEST_OF /main.js
  SUBSTITUTE "${_ov_origin}"
  ITEMS ${ORVANE_LOCAL_CONTENT_FILES})
add_library(orvane_local_content STATIC
  "${CMAKE_CURRENT_LIST_DIR}/local_content.h"
  "${_ov_generated}/local_content.cc")
target_include_directories(orvane_local_content PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(orvane_local_content PUBLIC shellkit_assets)

set(_ov_scripts "${CMAKE_CURRENT_LIST_DIR}/scripts")
ov_embed_files("${_ov_generated}/page_scripts.cc"
  MODE text
  HEADER native/page_scripts.h
  NAMESPACE orvane
  SUBSTITUTE "${_ov_origin}"
  ITEMS
    "SingleTabGuardScript=${_ov_scripts}/single-tab-guard.js"
    "LauncherTrimScript=${_ov_scripts}/launcher-trim.js"
    "IconNudgeScript=${_ov_scripts}/icon-nudge.js")
add_library(orvane_page_scripts STATIC
  "${CMAKE_CURRENT_LIST_DIR}/page_scripts.h"
  "${_ov_generated}/page_scripts.cc")
target_include_directories(orvane_page_scripts PUBLIC "${PROJECT_SOURCE_DIR}")

ov_embed_files("${_ov_generated}/window_icon.cc"
  MODE bytes
  HEADER native/window_icon.h
  NAMESPACE orvane
  ITEMS
    "WindowIconRgba=${CMAKE_CURRENT_LIST_DIR}/icons-3dshape/window-icon-32x32.rgba")
add_library(orvane_window_icon STATIC
  "${CMAKE_CURRENT_LIST_DIR}/window_icon.h"
  "${_ov_generated}/window_icon.cc")
target_include_directories(orvane_window_icon PUBLIC "${PROJECT_SOURCE_DIR}")

unset(_ov_generated)
unset(_ov_origin)
unset(_ov_scripts)
