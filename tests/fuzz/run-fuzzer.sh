#!/usr/bin/env bash
# Runs one fuzz program for a number of seconds, starting from its seed
# corpus. Inputs it finds go to a work folder (the committed seeds stay as
# they are); an input that crashes or breaks a property is saved there under
# artifacts/ and the run fails.
#
#   run-fuzzer.sh <program> <seed-folder> <work-folder> <seconds>
set -euo pipefail
program=$1
seeds=$2
work=$3
seconds=$4
mkdir -p "$work/corpus" "$work/artifacts"
exec "$program" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" "$seeds"
