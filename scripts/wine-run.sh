#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in the project's test prefix
# (made by scripts/setup-wine.sh). CMake uses it as the emulator of the Windows
# tree, so ctest runs the test programs through it.
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${QUORVEL_WINEPREFIX:-$root/build/wine-prefix}
# Wine's own err:/fixme: lines would mix with the program's output.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
