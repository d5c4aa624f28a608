#!/usr/bin/env bash
# The sample installers on a machine the sample medium serves: a private copy
# of the test prefix is prepared as an M-540 (scripts/prepare-wine-machine.sh),
# the test program checks the probing, runs every offered item's installer as
# the worker does, the uninstallers and the check programs; then the machine is
# prepared again and must offer the same as at first.
# Usage: sample_machine_test.sh QUORVEL_SAMPLE_MACHINE_TESTS.exe
set -euo pipefail
tests=${1:?usage: sample_machine_test.sh QUORVEL_SAMPLE_MACHINE_TESTS.exe}
# shellcheck source=../ports/private_prefix.sh
source "$(dirname "$0")/../ports/private_prefix.sh"
# One wineserver for all the programs of the test (ended by private_prefix.sh).
wineserver -p

start=$(date +%s)
"$root/scripts/prepare-wine-machine.sh" "$WINEPREFIX"
echo "prepared in $(( $(date +%s) - start )) s"
run "$tests"

start=$(date +%s)
"$root/scripts/prepare-wine-machine.sh" "$WINEPREFIX"
echo "prepared again in $(( $(date +%s) - start )) s"
run "$tests" --gtest_filter='*TheProgramsProbingSeesAServedMachine*'
echo "sample_machine_test: ok"
