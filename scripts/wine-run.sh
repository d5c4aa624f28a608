#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in the project's test prefix
# (made by scripts/setup-wine.sh). CMake uses it as the emulator of the Windows
# tree, so ctest runs the test programs through it.
# A prefix prepared as a served machine (scripts/prepare-wine-machine.sh) names
# its baseboard model in quorvel-board-name; its programs then run with that
# board name (tests/wine/tools/with-board-name.sh, which needs root).
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${QUORVEL_WINEPREFIX:-$root/build/wine-prefix}
# Wine's own err:/fixme: lines would mix with the program's output.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -f "$WINEPREFIX/quorvel-board-name" ]; then
  exec "$root/tests/wine/tools/with-board-name.sh" "$(head -n 1 "$WINEPREFIX/quorvel-board-name")" wine "$@"
fi
exec wine "$@"
