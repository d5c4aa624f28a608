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
run() {
  if [ -f "$WINEPREFIX/quorvel-board-name" ]; then
    "$root/tests/wine/tools/with-board-name.sh" "$(head -n 1 "$WINEPREFIX/quorvel-board-name")" wine "$@"
  else
    wine "$@"
  fi
}
if [ -t 1 ] && [ -t 2 ]; then
  run "$@"
  exit
fi
# Wine may start the prefix's desktop process or a service for the program;
# they inherit its output and can outlive it by many minutes, and a reader of
# that output through a pipe (ctest) would wait for them. So the program
# writes to files here, passed on whole once it has ended.
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
status=0
run "$@" >"$output/out" 2>"$output/err" || status=$?
cat "$output/out"
cat "$output/err" >&2
exit "$status"
