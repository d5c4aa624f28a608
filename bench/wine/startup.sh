#!/usr/bin/env bash
# Quorvel.exe's start-up under Wine, from its start to its populated window,
# on the sample medium and a machine prepared as an M-540
# (scripts/prepare-wine-machine.sh), against startup_baseline.exe: a trivial
# dialog program of the same toolchain that starts a trivial child program
# four times, as the start-up starts four programs, then shows a filled list.
# Both are timed by startup_timer.exe in the same session, in turns, after a
# start of each that is not counted; prints "quorvel_ms baseline_ms" (the
# medians of RUNS starts).
# Usage: bench/wine/startup.sh [RUNS]   (root, Xvfb, the Windows tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/windows
runs=${1:-7}
if [ "${QUORVEL_STARTUP_INSIDE:-}" != 1 ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-startup.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cp -a "$build/medium" "$work/medium"
  "$root/scripts/copy-wine-prefix.sh" "${QUORVEL_WINEPREFIX:-$root/build/wine-prefix}" "$work/prefix"
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" QUORVEL_STARTUP_INSIDE=1 work runs
  # Not exec'd: the copy of the prefix goes when this ends.
  status=0
  "$root/tests/wine/tools/with-board-name.sh" M-540 xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
    status=0
    "$0" || status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    exit $status' "$0" || status=$?
  exit "$status"
fi
wineserver -p >/dev/null 2>&1 </dev/null
"$root/scripts/prepare-wine-machine.sh" "$WINEPREFIX" >/dev/null
rm -f "$WINEPREFIX/quorvel-board-name"  # the namespace gives the board name
timer=$build/bench/wine/startup_timer.exe
baseline=$(winepath -w "$build/bench/wine/startup_baseline.exe" 2>/dev/null)
child=$(winepath -w "$build/bench/wine/startup_child.exe" 2>/dev/null)
medium=$(winepath -w "$work/medium" 2>/dev/null)
time_quorvel() { wine "$timer" "$medium" "$medium\\Quorvel.exe" </dev/null 2>/dev/null | tr -d '\r'; }
time_baseline() { wine "$timer" "$medium" "$baseline" "$child" </dev/null 2>/dev/null | tr -d '\r'; }
time_quorvel >/dev/null || { echo "startup: Quorvel.exe did not show its populated window" >&2; exit 1; }
time_baseline >/dev/null || { echo "startup: the baseline did not show its window" >&2; exit 1; }
: > "$work/quorvel" && : > "$work/baseline"
for _ in $(seq 1 "$runs"); do
  time_quorvel >> "$work/quorvel" || { echo "startup: a start of Quorvel.exe failed" >&2; exit 1; }
  time_baseline >> "$work/baseline" || { echo "startup: a start of the baseline failed" >&2; exit 1; }
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "$(median "$work/quorvel") $(median "$work/baseline")"
