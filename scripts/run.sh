#!/usr/bin/env bash
# Installs what is missing, builds and starts the shell. The ORVANE_*
# variables of the calling environment choose the deployment and variant.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target orvane-shell
exec build/native/orvane-shell
