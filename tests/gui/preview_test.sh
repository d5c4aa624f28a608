#!/usr/bin/env bash
# scripts/preview.sh on the built sample medium, checked from what it wrote:
# the window of the expected class and size with rows in it, the splash, the
# views when asked for, and no box at the start-up of a machine the medium
# serves.
#
# Usage: preview_test.sh NAME CLASS WIDTHxHEIGHT [VIEWS] -- PREVIEW_OPTIONS...
#   VIEWS  how many view pictures --all-views must give (0: not asked for)
# Needs what preview.sh needs. The pictures stay in QUORVEL_PREVIEW_OUT/NAME
# (default build/windows/preview/NAME).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
name=$1 class=$2 size=$3 views=$4
shift 5
out=${QUORVEL_PREVIEW_OUT:-$root/build/windows/preview}/$name
fail() { echo "FAIL (preview $name): $*" >&2; cat "$out/preview.txt" >&2 2>/dev/null || true; exit 1; }
"$root/scripts/preview.sh" --medium "$root/build/windows/medium" --out "$out" "$@" || fail "preview.sh ended with $?"
grep -q "^the $class window lists [1-9][0-9]* rows" "$out/preview.txt" || fail "no populated $class window"
[ "$(/usr/bin/identify -format '%wx%h' "$out/window.png")" = "$size" ] || fail "window.png is not $size"
[ -f "$out/splash.png" ] || grep -q "the splash went by" "$out/preview.txt" || fail "nothing said of the splash"
[ ! -s "$out/boxes.txt" ] || fail "the start-up showed a box: $(head -n 1 "$out/boxes.txt")"
if [ "$views" -gt 0 ]; then
  got=$(ls "$out"/view-*-screen.png 2>/dev/null | wc -l)
  [ "$got" -eq "$views" ] || fail "$got view pictures, not $views"
fi
echo "ok (preview $name): $(head -n 1 "$out/preview.txt")"
