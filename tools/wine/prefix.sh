#!/usr/bin/env bash
# Makes or removes the wine prefix one test run of the Windows build uses:
#   prefix.sh create <prefix folder>   a fresh prefix, ready when this returns
#   prefix.sh remove <prefix folder>   ends its wineserver and deletes it
set -euo pipefail
action="$1"
prefix="$2"
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# A 64-bit prefix: the programs are 64-bit, and no 32-bit part is set up.
export WINEARCH=win64
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
case "$action" in
  create)
    if [ -d "$prefix" ]; then
      wineserver -k 2>/dev/null || true
      rm -rf "$prefix"
    fi
    mkdir -p "$prefix"
    wineboot --init
    # wineboot returns before the prefix's services settle; wait for them.
    wineserver --wait
    ;;
  remove)
    wineserver -k 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
    rm -rf "$prefix"
    ;;
  *)
    echo "usage: prefix.sh create|remove <prefix folder>" >&2
    exit 2
    ;;
esac
