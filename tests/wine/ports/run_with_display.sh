#!/bin/sh
# Runs a cross-built test program under Wine on a virtual X display of its own
# (Xvfb), in a private copy of the test prefix with a wineserver of its own:
# a server that once drew on a display keeps talking to it, so the shared
# server of the other tests must never see this display, which ends with
# this script. QUORVEL_REQUIRE_DISPLAY makes the tests fail instead of
# skipping should the display be missing after all.
# Usage: run_with_display.sh PROGRAM.exe [ARGUMENTS...]
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
source_prefix=${QUORVEL_WINEPREFIX:-${WINEPREFIX:-$root/build/wine-prefix}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/copy-wine-prefix.sh" "$source_prefix" "$work/prefix"
export QUORVEL_WINEPREFIX="$work/prefix" WINEPREFIX="$work/prefix" QUORVEL_REQUIRE_DISPLAY=1
# The server must end inside the display's lifetime, so xvfb-run runs it all.
xvfb-run -a -s '-screen 0 1366x768x24' sh -c '
  status=0
  "$0" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  exit $status' "$root/scripts/wine-run.sh" "$@"
