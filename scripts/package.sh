#!/usr/bin/env bash
# Installs what is missing, builds the program and makes the Debian package
# build/<package>_<version>-<release>_<arch>.deb; prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target orvane-shell
cd build
cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
