#!/usr/bin/env bash
# Starts the shell offline against the imitation launcher: installs what is
# missing, builds the program, serves demo/ on loopback and opens the window
# on its home page. ORVANE_PRODUCT_VARIANT=kestrune selects the legacy
# variant; DEMO_PORT chooses the port (default 8848).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target orvane-shell

port="${DEMO_PORT:-8848}"
node demo/serve.mjs --port "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  if node -e "fetch('http://127.0.0.1:$port/p/home').then(r => process.exit(r.ok ? 0 : 1), () => process.exit(1))"; then
    break
  fi
  sleep 0.2
done
ORVANE_ENV=local ORVANE_LOCAL_URL="http://127.0.0.1:$port/p/home" build/native/orvane-shell
