#!/usr/bin/env bash
# The fleet's benchmarks: quorvel-sim fleet on many machines at once against
# the same machines run one after another (--jobs 1: the sum of the single
# runs), divided by the number of jobs. The machines are independent, so the
# limit is the cores; the goal is to come within 1.25 x of that.
# Usage: bench/fleet.sh QUORVEL_SIM MEDIUM_GENERATOR WORK_DIR SOURCE_DIR [JOBS]
set -euo pipefail
sim=$1
generator=$2
work=$3
src=$4
jobs=${5:-$(nproc)}
mkdir -p "$work"

# The sample medium with its programs (the simulated machine runs them by name).
medium="$work/sample-medium"
rm -rf "$medium"
cp -r "$src/media" "$medium"
for program in I386/MvInsDrv.exe I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/Kbprobe.exe I386/DVD/HasDrive.exe \
    Lib/Pickup.exe Lib/Pickup.ini; do
  printf 'MZ' > "$medium/$program"
done
grep -rl '^\[Setup\]' "$medium/I386" | while read -r ini; do printf 'MZ' > "${ini%.ini}.exe"; done

"$generator" --out "$work/m2000" --items 2000 --devices 500 --uninstall-keys 2000 >/dev/null

seconds() { date +%s.%N; }

# One fleet timed with all jobs and with one; prints the line with the goal.
measure() {
  local label=$1 machines=$2
  shift 2
  local start end parallel sequential
  start=$(seconds)
  "$sim" fleet "$@" --jobs "$jobs" --out "$work/fleet.txt" || [ $? -eq 1 ]
  end=$(seconds)
  parallel=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  start=$(seconds)
  "$sim" fleet "$@" --jobs 1 --out "$work/fleet-1.txt" || [ $? -eq 1 ]
  end=$(seconds)
  sequential=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  cmp -s "$work/fleet.txt" "$work/fleet-1.txt" || echo "  (the two reports differ: see $work/fleet.txt and $work/fleet-1.txt)"
  awk -v l="$label" -v n="$machines" -v p="$parallel" -v s="$sequential" -v j="$jobs" 'BEGIN {
    r = p / (s / j)
    printf "  %-58s %9.2f s\n", l ", wall time with " j " jobs", p
    printf "  %-58s %9.2f s    (%.1f ms a machine)\n", "the single runs one after another (--jobs 1)", s, 1000 * s / n
    printf "  %-58s %9.2f x    goal: at most 1.25 x: %s\n", "wall time / (single runs / " j ")", r, (r <= 1.25 ? "met" : "NOT MET")
  }'
}

echo "quorvel-sim fleet ($jobs jobs; a machine is two processes, evaluate and the window's first start)"
# 3 models x 10 Windows (2000 and XP SP3 32-bit only) x 20 languages = 600 machines.
measure "600 machines of a matrix on the sample medium" 600 --medium "$medium" --matrix \
  base="$src/docs/profiles/m540-win7-x64.ini" model=M-540,M-560,D-900 os=2000,xp,xp-sp2,vista,7,8 bits=32,64 \
  lang=0409,0407,040c,0410,0c0a,0413,0416,0419,0411,0412,0804,0404,0809,0405,0406,0408,040b,040e,0414,0415
# 8 Windows x 25 languages = 200 machines.
measure "200 machines on the generated 2,000-item medium" 200 --medium "$work/m2000/medium" --matrix \
  base="$work/m2000/machine.ini" model=M-540 os=xp-sp2,vista,7,8 bits=32,64 \
  lang=0409,0407,040c,0410,0c0a,0413,0416,0419,0411,0412,0804,0404,0809,0405,0406,0408,040b,040e,0414,0415,041d,041f,0816,0c04,1009
