#!/usr/bin/env bash
# Every test: set up, build both trees, run the native tests (under the
# sanitizers) and check the shape of the Windows program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh native-asan windows

echo "test: native"
(cd build/native-asan && ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)")

echo "test: Windows program shape"
sh tests/win32/check_pe.sh build/windows/src/shell/win32/Quorvel.exe
echo "test: all passed"
