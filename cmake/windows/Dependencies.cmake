# Libraries of other projects for the Windows build, each from Debian:
#   nlohmann_json::nlohmann_json  the headers of nlohmann-json3-dev;
#   orvane_brotli_decoder         the decoder compiled from Debian's brotli
#                                 source (scripts/fetch-windows-sources.sh);
#   orvane_icu                    Windows' own icu.dll (C API only) through an
#                                 import library made from icu.def, with
#                                 Debian's ICU headers.
# Headers are copied into the build folder so that no folder of the build
# machine's own libraries is on the cross compiler's include path.

set(ORVANE_WINDOWS_SOURCES "${PROJECT_SOURCE_DIR}/third_party/sources" CACHE PATH
    "Folder scripts/fetch-windows-sources.sh unpacks Debian's source packages into")
set(_third_party "${CMAKE_BINARY_DIR}/third_party")

# nlohmann-json: header-only; the exact Debian file is pinned by checksum.
set(_json_headers /usr/include/nlohmann)
set(_json_sha256 bbf96a24a8d59ef79467761e2a803537e1476909bb7d6baed23094a1833c088c)
file(SHA256 "${_json_headers}/json.hpp" _json_found_sha256)
if(NOT _json_found_sha256 STREQUAL _json_sha256)
  message(FATAL_ERROR "${_json_headers}/json.hpp is not nlohmann-json 3.11.2 of Debian 12 "
                      "(install nlohmann-json3-dev with scripts/install-deps.sh)")
endif()
file(COPY "${_json_headers}" DESTINATION "${_third_party}/json/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_third_party}/json/include")

# brotli decoder, the same source version as the Linux build's libbrotlidec.
set(_brotli "${ORVANE_WINDOWS_SOURCES}/brotli-1.0.9/c")
if(NOT EXISTS "${_brotli}/dec/decode.c")
  message(FATAL_ERROR "No brotli source in ${ORVANE_WINDOWS_SOURCES}: "
                      "run scripts/fetch-windows-sources.sh")
endif()
add_library(orvane_brotli_decoder STATIC
  "${_brotli}/common/constants.c"
  "${_brotli}/common/context.c"
  "${_brotli}/common/dictionary.c"
  "${_brotli}/common/platform.c"
  "${_brotli}/common/transform.c"
  "${_brotli}/dec/bit_reader.c"
  "${_brotli}/dec/decode.c"
  "${_brotli}/dec/huffman.c"
  "${_brotli}/dec/state.c")
# Another project's code: built as its authors build it, without our warnings.
set_target_properties(orvane_brotli_decoder PROPERTIES COMPILE_OPTIONS "")
target_include_directories(orvane_brotli_decoder SYSTEM PUBLIC "${_brotli}/include")

# ICU: Windows 10 1903 and later carry ICU as icu.dll, with the C API only
# and its functions under their plain names.
file(COPY /usr/include/unicode DESTINATION "${_third_party}/icu/include")
set(_icu_import_library "${_third_party}/icu/lib/libicu.dll.a")
find_program(ORVANE_DLLTOOL NAMES ${CMAKE_DLLTOOL} x86_64-w64-mingw32-dlltool REQUIRED)
add_custom_command(
  OUTPUT "${_icu_import_library}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${_third_party}/icu/lib"
  COMMAND "${ORVANE_DLLTOOL}" --dllname icu.dll
          --input-def "${CMAKE_CURRENT_LIST_DIR}/icu.def"
          --output-lib "${_icu_import_library}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/icu.def"
  COMMENT "Import library of Windows' icu.dll"
  VERBATIM)
add_custom_target(orvane_icu_import_library DEPENDS "${_icu_import_library}")
add_library(orvane_icu INTERFACE)
add_dependencies(orvane_icu orvane_icu_import_library)
target_include_directories(orvane_icu SYSTEM INTERFACE "${_third_party}/icu/include")
# icu.dll's names carry no version suffix, and it has no C++ classes: hiding
# ICU's C++ API makes any use of it a compile error here.
target_compile_definitions(orvane_icu INTERFACE U_DISABLE_RENAMING=1 U_SHOW_CPLUSPLUS_API=0)
target_link_libraries(orvane_icu INTERFACE "${_icu_import_library}")
