#!/usr/bin/env bash
# Configures and builds everything into build/. Arguments go to the configure
# step, for example -DORVANE_WARNINGS_AS_ERRORS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default "$@"
cmake --build --preset default
