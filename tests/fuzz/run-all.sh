#!/usr/bin/env bash
# Runs every fuzz program of the "fuzz" preset, one after another, for
# SECONDS each (default 600), and prints each one's executions, coverage and
# outcome. Logs go to build-fuzz/fuzz-logs/<target>.log.
#
#   bash tests/fuzz/run-all.sh [seconds] [target...]
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(url_parser url_pattern ipc_body download_name posix_path bridge_message)
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
logs=build-fuzz/fuzz-logs
mkdir -p "$logs"
failed=0
for target in "${targets[@]}"; do
  log="$logs/$target.log"
  if bash tests/fuzz/run-fuzzer.sh "build-fuzz/tests/fuzz/fuzz_$target" \
      "tests/fuzz/corpus/$target" "build-fuzz/tests/fuzz/work/$target" \
      "$seconds" >"$log" 2>&1; then
    outcome=passed
  else
    outcome=FAILED
    failed=1
  fi
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  execs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
  echo "fuzz_$target: $outcome; executions ${execs:-?}; last status: ${last:-none}"
done
exit "$failed"
