#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: C++ unit
# tests, page-script tests in Chromium and end-to-end tests of the real
# program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
npm ci --no-audit --no-fund
bash scripts/build.sh
ctest --preset default
