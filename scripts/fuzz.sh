#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, with clang's libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer) in build/fuzz and runs each for SECONDS
# (default 60), starting from its seed corpus in fuzz/corpus/<target>. What a
# run learns is kept in build/fuzz/corpus/<target>; an input that crashes a
# target is written to build/fuzz/crashes/ and the script fails.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
# libFuzzer reads a time limit of 0 as none: such a run would never end.
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
fi
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup.sh
# The whole core is compiled again for the fuzz tree: ccache, when present,
# keeps that to the files that changed.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S fuzz -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini_reader reg_import machine_profile catalog_loader version_compare match_hwid
                                     medium_command_line report_logs)
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/crashes
failed=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  echo "fuzz: $t for ${seconds} s"
  # -timeout: an input that takes this long counts as a hang, which the
  # program must not have either.
  # -detect_leaks=0: a leak check after an input costs more than the input;
  # what the targets look for is a crash, a hang or undefined behaviour.
  if ! "build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 -print_final_stats=1 \
       -artifact_prefix="build/fuzz/crashes/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" \
       >"build/fuzz/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "build/fuzz/$t.log"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "build/fuzz/$t.log" | sed "s/^/fuzz: $t /"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]} (inputs in build/fuzz/crashes/)" >&2
  exit 1
fi
echo "fuzz: no crash"
