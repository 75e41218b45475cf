#!/usr/bin/env bash
# Builds the Windows program and its installer from Debian: installs what is
# missing, fetches the WebView2 SDK (scripts/fetch-webview2-sdk.sh, through
# the configure step), cross-builds with mingw-w64 into build-windows/ and
# runs the Windows tests under wine. Prints where the installer is.
# Arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset windows "$@"
cmake --build --preset windows
ctest --preset windows
ls build-windows/*-setup.exe
