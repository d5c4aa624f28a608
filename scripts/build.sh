#!/usr/bin/env bash
# Builds the native tree (tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and quorvel-sim) and the Windows tree (Quorvel.exe and the Windows-layer tests,
# cross-compiled; the tests run under Wine, see scripts/test.sh). native-tsan
# builds the native tests again under ThreadSanitizer.
# Usage: scripts/build.sh [native|native-asan|native-tsan|windows]...   (default: native, native-asan, windows)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native native-asan windows)

for t in "${targets[@]}"; do
  case "$t" in
    native)
      cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF >/dev/null ;;
    native-asan)
      cmake -S . -B build/native-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_TESTS=ON >/dev/null ;;
    native-tsan)
      cmake -S . -B build/native-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_TSAN=ON -DQUORVEL_TESTS=ON >/dev/null ;;
    windows)
      cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=ON \
        -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake >/dev/null ;;
    *) echo "build: unknown tree '$t'" >&2; exit 2 ;;
  esac
  echo "build: $t"
  cmake --build "build/$t" -j "$jobs"
done
