#!/usr/bin/env bash
# Runs a Windows program under wine: run.sh <program.exe> [arguments...]
# The Windows build's test programs start through this script (it is the
# cross build's emulator), in the prefix WINEPREFIX names; the test run makes
# and removes that prefix with tools/wine/prefix.sh. It refuses to fall back
# on the user's own ~/.wine.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the prefix of this run (tools/wine/prefix.sh create)}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# No desktop integration and no Mono or Gecko installers in a throwaway prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=d;mshtml=d}"
wine_loader=/usr/lib/wine/wine64
if [ ! -x "$wine_loader" ]; then
  wine_loader=wine
fi
exec "$wine_loader" "$@"
