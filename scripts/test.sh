#!/usr/bin/env bash
# Every test: set up (build tools, Wine), build both trees, run the native tests
# (under AddressSanitizer and UndefinedBehaviorSanitizer), check the shape of
# the Windows program, and run the Windows-layer tests and the window's tests
# under Wine. QUORVEL_TEST_THREADS=1 adds the native tests under
# ThreadSanitizer and QUORVEL_FUZZ_SECONDS=N a short run of each fuzz target:
# each needs a build tree of its own, which takes long on a small machine.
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

if [ "${QUORVEL_TEST_THREADS:-0}" = 1 ]; then
  echo "test: native under ThreadSanitizer"
  scripts/build.sh native-tsan
  (cd build/native-tsan && ctest --output-on-failure --no-tests=error -j "$jobs")
  lap "ThreadSanitizer tests"
fi

if [ -n "${QUORVEL_FUZZ_SECONDS:-}" ]; then
  echo "test: fuzzing"
  scripts/fuzz.sh "$QUORVEL_FUZZ_SECONDS"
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
