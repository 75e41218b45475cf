#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: C++ unit
# tests, page-script tests in Chromium and end-to-end tests of the real
# program under Xvfb; then the Windows build of everything but the engine
# backend, its tests under wine; then the C++ unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for
# 30 s under the same sanitizers. A compiler warning in our code fails the
# build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
npm ci --no-audit --no-fund
bash scripts/build.sh -DORVANE_WARNINGS_AS_ERRORS=ON
ctest --preset default
windows_start=$SECONDS
cmake --preset windows -DORVANE_WARNINGS_AS_ERRORS=ON
cmake --build --preset windows
ctest --preset windows
echo "The Windows build and its tests took $((SECONDS - windows_start)) s"
cmake --preset asan -DORVANE_WARNINGS_AS_ERRORS=ON
cmake --build --preset asan
ctest --preset asan
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
