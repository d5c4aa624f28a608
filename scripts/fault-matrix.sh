#!/usr/bin/env bash
# The whole fault matrix and every power-loss cut point of the sample medium's
# rehearsals (CI runs a deterministic stride of the matrix), on the native
# tree under the sanitizers. The power-loss table goes to build/power-loss.txt.
# Hours, not minutes: about 2.5 hours on two cores.
# Usage: scripts/fault-matrix.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh native-asan
rm -f build/power-loss.txt
cd build/native-asan/tests
QUORVEL_FAULT_STRIDE=1 QUORVEL_POWER_STRIDE=1 QUORVEL_POWER_TABLE=../../power-loss.txt \
  ./quorvel_tests --gtest_filter='FaultMatrixTest.*:PowerLossTest.*'
