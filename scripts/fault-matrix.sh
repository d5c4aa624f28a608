#!/usr/bin/env bash
# The whole fault matrix and every power-loss cut point of the sample medium's
# rehearsals (CI runs a deterministic stride of the matrix), on the native
# tree under the sanitizers. The matrix is shared among SHARDS test programs
# run side by side (default: one per core); each program's output goes to
# build/fault-matrix-<i>.log and is shown at the end. The power-loss table goes
# to build/power-loss.txt. Every run of both fails when a row shows DONE for an
# item that was not installed (the table's last column then says which).
# About 50 minutes of one core for the matrix (about 7,000 runs, most of the
# time spent in the program's start-ups, which every run makes again), so about
# 25 minutes on two free cores; more on a loaded machine (measured in the
# ThreadSanitizer tree; the AddressSanitizer tree was not timed).
# Usage: scripts/fault-matrix.sh [SHARDS]
set -euo pipefail
cd "$(dirname "$0")/.."
shards=${1:-$(nproc 2>/dev/null || echo 2)}
if ! [[ "$shards" =~ ^[1-9][0-9]*$ ]]; then
  echo "fault-matrix: SHARDS must be a whole number above 0, not '$shards'" >&2
  exit 2
fi
scripts/build.sh native-asan
rm -f build/power-loss.txt
cd build/native-asan/tests
pids=()
for ((i = 0; i < shards; i++)); do
  filter='FaultMatrixTest.*'
  # The power-loss cuts go with the first share: they take far less time.
  [ "$i" -eq 0 ] && filter+=':PowerLossTest.*'
  QUORVEL_FAULT_STRIDE=1 QUORVEL_FAULT_SHARD="$i/$shards" QUORVEL_POWER_STRIDE=1 \
    QUORVEL_POWER_TABLE=../../power-loss.txt \
    ./quorvel_tests --gtest_filter="$filter" >"../../fault-matrix-$i.log" 2>&1 &
  pids+=($!)
done
status=0
for ((i = 0; i < shards; i++)); do
  wait "${pids[$i]}" || status=1
done
for ((i = 0; i < shards; i++)); do
  echo "fault-matrix: share $i/$shards"
  cat "../../fault-matrix-$i.log"
done
exit "$status"
