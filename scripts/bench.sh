#!/usr/bin/env bash
# Measures Quorvel: builds the release tree (build/native) and the Windows
# tree's catalog loading comparison, runs the benchmarks, times a whole
# `quorvel-sim evaluate` on a generated 2,000-item medium against its own log
# writes, times quorvel-sim fleet on 600 and 200 machines against their single
# runs (QUORVEL_FLEET_JOBS: its jobs, default the cores), and compares the
# catalog loaders under Wine. Every figure is printed
# with its goal; the whole report goes to build/bench-results.txt and the
# benchmarks' own figures to build/bench-results.json.
# Usage: scripts/bench.sh [--benchmark_... options of quorvel-bench]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF >/dev/null
cmake --build build/native -j "$jobs" --target quorvel-bench quorvel-sim quorvel-medium-generator >/dev/null

report=build/bench-results.txt
work=build/bench-work
rm -rf "$work"
mkdir -p "$work"
exec > >(tee "$report") 2>&1

echo "Quorvel benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) CPUs"
echo "Times are CPU time of the measuring process (the machine may be shared)."
echo
build/native/bench/quorvel-bench --benchmark_out=build/bench-results.json --benchmark_out_format=json \
  --benchmark_color=false "$@"

# --- quorvel-sim evaluate as a whole process ----------------------------------
echo
echo "quorvel-sim evaluate as a whole process (2,000 items, 500 devices, 2,000 uninstall keys)"
build/native/tools/medium-generator/quorvel-medium-generator --out "$work/m2000" \
  --items 2000 --devices 500 --uninstall-keys 2000 >/dev/null
best_process=""
for run in 1 2 3 4 5; do
  rm -rf "$work/root"
  TIMEFORMAT='%3U %3S'
  cpu=$( { time build/native/tools/quorvel-sim/quorvel-sim evaluate --medium "$work/m2000/medium" \
             --machine "$work/m2000/machine.ini" --root "$work/root" >/dev/null; } 2>&1 | tail -1)
  ms=$(awk -v u="${cpu% *}" -v s="${cpu#* }" 'BEGIN { printf "%.1f", (u + s) * 1000 }')
  if [ -z "$best_process" ] || awk -v a="$ms" -v b="$best_process" 'BEGIN { exit !(a < b) }'; then
    best_process=$ms
  fi
done
# One more run, untimed, notes the length of every write to the main log: a
# line written in pieces (a timed start, then what the check found) is one
# open-append-close write per piece, which the log's lines alone do not show.
rm -rf "$work/root"
build/native/tools/quorvel-sim/quorvel-sim evaluate --medium "$work/m2000/medium" --machine "$work/m2000/machine.ini" \
  --root "$work/root" --record-log-writes "$work/log-writes.txt" >/dev/null
log="$work/root/C/Windows/MvCDProc.log"
read -r writes floor < <(build/native/bench/quorvel-bench --writes-alone-of "$log" "$work/log-writes.txt")
read -r lines line_floor < <(build/native/bench/quorvel-bench --writes-alone-of "$log")
awk -v p="$best_process" -v f="$floor" -v n="$writes" -v lf="$line_floor" -v l="$lines" 'BEGIN {
  r = p / f
  printf "  %-58s %9.2f ms\n", "quorvel-sim evaluate (best of 5)", p
  printf "  %-58s %9.2f ms   (%d writes)\n", "its main log writes made alone (best of 5)", f, n
  printf "  %-58s %9.2f ms   (%d lines)\n", "one write per line of its main log, alone (best of 5)", lf, l
  printf "  %-58s %9.2f x    goal: at most 1.5 x: %s\n", "whole process / its writes alone", r, (r <= 1.5 ? "met" : "NOT MET")
  printf "  %-58s %9.2f x\n", "whole process / one write per line alone", p / lf
}'

# --- quorvel-sim install as a whole process ------------------------------------
# Generated media of 200, 2,000 and 20,000 items, each with an empty installer
# per item and the starter and shell on the medium, on a machine whose profile
# describes no installer: every ticked row runs and fails its five attempts,
# so the worker, the verification and the log do all their work.
echo
echo "quorvel-sim install as a whole process (N items, N/4 devices, N uninstall keys; every ticked row fails)"
sim=build/native/tools/quorvel-sim/quorvel-sim
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
declare -A install_ms floor_ms install_kb evaluate_kb
for n in 200 2000 20000; do
  out="$work/i$n"
  build/native/tools/medium-generator/quorvel-medium-generator --out "$out" --items "$n" --devices $((n / 4)) \
    --uninstall-keys "$n" >/dev/null
  (cd "$out/medium/I386" && : > MvStart.exe && : > MvStar64.exe && : > MvShell.exe &&
     seq 1 "$n" | sed 's/^/Item/' | xargs mkdir -p && seq 1 "$n" | sed 's|^\(.*\)$|Item\1/Setup.exe|' | xargs touch)
  best=""
  for run in 1 2 3; do
    rm -rf "$work/iroot"
    TIMEFORMAT='%3U %3S'
    cpu=$( { time "$sim" install --medium "$out/medium" --machine "$out/machine.ini" --root "$work/iroot" >/dev/null; } 2>&1 | tail -1)
    ms=$(awk -v u="${cpu% *}" -v s="${cpu#* }" 'BEGIN { printf "%.1f", (u + s) * 1000 }')
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$ms; fi
  done
  install_ms[$n]=$best
  rm -rf "$work/iroot"
  install_kb[$n]=$(peak_kb "$sim" install --medium "$out/medium" --machine "$out/machine.ini" --root "$work/iroot" \
                     --record-log-writes "$work/i$n-writes.txt")
  read -r _ main_floor_ms < <(build/native/bench/quorvel-bench --writes-alone-of "$work/iroot/C/Windows/MvCDProc.log" \
                                "$work/i$n-writes.txt")
  # The medium's starter and shell (and any other program of the medium) log
  # every start and end of a program they run, one open-append-close per line
  # as the real ones do: writes the run cannot do without, counted in its floor
  # as one write per line of each log.
  program_floor_ms=0
  for program_log in "$work"/iroot/C/Windows/*.log; do
    case "$(basename "$program_log")" in MvCDProc.log | WritesAlone.log) continue ;; esac
    if read -r _ ms < <(build/native/bench/quorvel-bench --writes-alone-of "$program_log" 2>/dev/null); then
      program_floor_ms=$(awk -v a="$program_floor_ms" -v b="$ms" 'BEGIN { print a + b }')
    fi
  done
  floor_ms[$n]=$(awk -v a="$main_floor_ms" -v b="$program_floor_ms" 'BEGIN { print a + b }')
  rm -rf "$work/iroot"
  evaluate_kb[$n]=$(peak_kb "$sim" evaluate --medium "$out/medium" --machine "$out/machine.ini" --root "$work/iroot")
  rm -rf "$work/iroot" "$out"
  awk -v n="$n" -v p="${install_ms[$n]}" -v f="${floor_ms[$n]}" -v mf="$main_floor_ms" -v pf="$program_floor_ms" \
      -v ik="${install_kb[$n]}" -v ek="${evaluate_kb[$n]}" 'BEGIN {
    printf "  %-58s %9.1f ms\n", sprintf("%d items: quorvel-sim install (best of 3)", n), p
    printf "  %-58s %9.1f ms\n", sprintf("%d items: its main log writes made alone (best of 5)", n), mf
    printf "  %-58s %9.1f ms\n", sprintf("%d items: the program logs, one write a line, alone (best of 5)", n), pf
    goal = (n >= 2000) ? sprintf("goal: at most 2 x: %s", (p / f <= 2 ? "met" : "NOT MET")) : "(no goal at this size)"
    printf "  %-58s %9.2f x    %s\n", sprintf("%d items: whole run / all its log writes alone", n), p / f, goal
    printf "  %-58s %9.2f x\n", sprintf("%d items: whole run / its main log writes alone", n), p / mf
    printf "  %-58s %9.1f MiB / %.1f MiB = %.2f x    goal: at most 3 x: %s\n", sprintf("%d items: peak memory, install / evaluate", n),
           ik / 1024, ek / 1024, ik / ek, (ik / ek <= 3 ? "met" : "NOT MET")
  }'
done
awk -v a="${install_ms[200]}" -v b="${install_ms[2000]}" -v c="${install_ms[20000]}" \
    -v ka="${install_kb[200]}" -v kb="${install_kb[2000]}" -v kc="${install_kb[20000]}" 'BEGIN {
  printf "  %-58s %9.1f x    goal: at most 12 x: %s\n", "time, 2,000 items / 200 items", b / a, (b / a <= 12 ? "met" : "NOT MET")
  printf "  %-58s %9.1f x    goal: at most 12 x: %s\n", "time, 20,000 items / 2,000 items", c / b, (c / b <= 12 ? "met" : "NOT MET")
  printf "  %-58s %9.1f x    goal: at most 12 x: %s\n", "peak memory, 20,000 items / 2,000 items", kc / kb, (kc / kb <= 12 ? "met" : "NOT MET")
}'

# --- quorvel-sim fleet: many machines at once against their single runs --------
echo
echo "load average before the fleet: $(cut -d' ' -f1-3 /proc/loadavg) (the machines share the cores with everything else)"
bench/fleet.sh build/native/tools/quorvel-sim/quorvel-sim build/native/tools/medium-generator/quorvel-medium-generator \
  "$work/fleet" "$PWD" "${QUORVEL_FLEET_JOBS:-$jobs}"

# --- the catalog loaders under Wine --------------------------------------------
echo
echo "Catalog loading under Wine (the 2,000-item catalog, one pass: emulated 32-bit code is slow)"
if scripts/setup-wine.sh >/dev/null 2>&1 &&
   { [ -f build/windows/CMakeCache.txt ] || cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=ON \
       -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake >/dev/null; } &&
   cmake --build build/windows -j "$jobs" --target catalog_loading_comparison >/dev/null; then
  catalog="Z:$(realpath "$work/m2000/medium/Lib/Omnirun.ini" | tr / '\\')"
  if result=$(scripts/wine-run.sh build/windows/bench/wine/catalog_loading_comparison.exe "$catalog" 1 | tr -d '\r'); then
    echo "$result" | awk '{ v[$1] = $2 } END {
      printf "  %-58s %9.2f ms\n", "GetAllItem, the catalog parsed once", v["parse_once_ms"]
      printf "  %-58s %9.2f ms   (%d calls)\n", "one GetPrivateProfileStringW call per key", v["per_key_ms"], v["per_key_calls"]
      printf "  %-58s %9.1f x    goal: at least 20 x: %s\n", "per-key loader / parse-once loader", v["ratio"], (v["ratio"] >= 20 ? "met" : "NOT MET")
    }'
  else
    echo "  the comparison failed under Wine"
  fi
else
  echo "  not measured: Wine or the Windows tree could not be set up (scripts/setup-wine.sh)"
fi

# --- Quorvel.exe's start-up under Wine -----------------------------------------
echo
echo "Quorvel.exe's start-up under Wine to its populated window (M-540, the sample medium; median of 7 starts)"
if [ "$(id -u)" = 0 ] && command -v Xvfb >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1 &&
   [ -f build/windows/CMakeCache.txt ] && cmake --build build/windows -j "$jobs" >/dev/null 2>&1 &&
   [ -d build/windows/medium ]; then
  if startup=$(bench/wine/startup.sh 7 2>&1 | tail -1) && [[ $startup =~ ^[0-9.]+\ [0-9.]+$ ]]; then
    awk -v q="${startup% *}" -v b="${startup#* }" 'BEGIN {
      printf "  %-58s %9.0f ms\n", "Quorvel.exe, start to populated window", q
      printf "  %-58s %9.0f ms\n", "trivial dialog program starting a trivial child 4 times", b
      printf "  %-58s %9.0f ms   goal: under 500 ms: %s\n", "Quorvel.exe own share (the difference)", q - b, (q - b < 500 ? "met" : "NOT MET")
    }'
  else
    echo "  not measured: the start-up benchmark failed: $startup"
  fi
else
  echo "  not measured: needs root, Xvfb and the Windows tree (scripts/setup-wine.sh && scripts/build.sh windows)"
fi
echo
echo "Written to $report"
