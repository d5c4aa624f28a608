#!/usr/bin/env bash
# Every test: set up (build tools, Wine), build both trees, run the native tests
# (under AddressSanitizer and UndefinedBehaviorSanitizer), check the shape of
# the Windows program, and run the Windows-layer tests and the window's tests
# under Wine; also the native tests again under ThreadSanitizer and a short
# run of each fuzz target, each in a build tree of its own. On two free cores
# the two add about 11 minutes, most of it building the two trees.
# QUORVEL_TEST_THREADS=0 leaves the ThreadSanitizer run out;
# QUORVEL_FUZZ_SECONDS=N runs each fuzz target N seconds (default 20), 0 none.
set -euo pipefail
cd "$(dirname "$0")/.."

start=$(date +%s)
jobs=$(nproc 2>/dev/null || echo 2)
lap() { echo "test: $1 done after $(($(date +%s) - start)) s"; }

scripts/setup.sh
scripts/setup-wine.sh
lap "setup"
scripts/build.sh native-asan windows
lap "build"

echo "test: native"
(cd build/native-asan && ctest --output-on-failure --no-tests=error -j "$jobs")
lap "native tests"

if [ "${QUORVEL_TEST_THREADS:-1}" != 0 ]; then
  echo "test: native under ThreadSanitizer"
  scripts/build.sh native-tsan
  # Left out here (they run under the other sanitizers above): the power-loss
  # and fault-matrix rehearsals, which install the sample medium hundreds of
  # times on one thread (the simulated machine runs its threads in turn), and
  # the tests that walk very large pictures or key and item chains. They took
  # three quarters of this run's time; no thread of the program's own runs in them.
  (cd build/native-tsan && ctest --output-on-failure --no-tests=error -j "$jobs" \
     -E '^(PowerLossTest|FaultMatrixTest|SkinPicturesTest)\.|^ItemTest\.LongChainsAreFreedWithoutRecursion$|^SimRegistryTest\.AKeyAHundredThousandLevelsDeepIsLoadedRemovedAndFreed$')
  lap "ThreadSanitizer tests"
fi

fuzz_seconds=${QUORVEL_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ]; then
  echo "test: fuzzing"
  scripts/fuzz.sh "$fuzz_seconds"
  lap "fuzzing"
fi

echo "test: Windows program shape"
sh tests/win32/check_pe.sh build/windows/src/shell/win32/Quorvel.exe

echo "test: Windows layer under Wine"
# One wineserver for the whole run: without it every test program waits for a
# server to start and, at its end, for the server to linger and go.
export WINEPREFIX=${QUORVEL_WINEPREFIX:-$PWD/build/wine-prefix}
stop_wineserver() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
trap stop_wineserver EXIT
# The server outlives this script's output: it must not hold the output open,
# or whatever reads it (CI, a pipe) waits for the server.
wineserver -p >/dev/null 2>&1 </dev/null
# The first program of a session starts the prefix's services, which inherit
# its output and stay; started here, they hold /dev/null and not the pipe ctest
# reads a test program's output from (ctest would wait for them until timeout).
scripts/wine-run.sh cmd.exe /c exit >/dev/null 2>&1 </dev/null
(cd build/windows && ctest --output-on-failure --no-tests=error -j "$jobs")
stop_wineserver
trap - EXIT
lap "Wine tests"
echo "test: all passed"
