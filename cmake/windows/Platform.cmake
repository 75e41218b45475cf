# Settings of the Windows build (64-bit, mingw-w64 from Debian or MSVC).

# Windows calls take UTF-16: the W functions, never the ANSI code page.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                        _WIN32_WINNT=0x0A00 NTDDI_VERSION=0x0A000007)

# Programs and the DLLs they load side by side in one folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

if(MINGW)
  # One self-contained program: libstdc++, libgcc and winpthreads linked in
  # statically instead of three runtime DLLs shipped beside it. GCC 12's
  # static libstdc++ defines std::type_info::operator== a second time (the
  # C++23 inline copy clashes with the library's), which only
  # --allow-multiple-definition lets through. The Linux build links the same
  # sources without it, so a duplicate definition in our own code still
  # fails there.
  add_link_options(-static -Wl,--allow-multiple-definition)
endif()
