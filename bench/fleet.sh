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

# Wall, user and system seconds of one fleet (its processes included).
timed() {
  local out=$1
  shift
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$sim" fleet "$@" --out "$out" || [ $? -eq 1 ]
  tail -1 "$work/time.txt"
}

# One fleet timed with all jobs and with one; prints the lines with the goal.
# The CPU time of both says what the fleet itself adds; the wall time also
# what the rest of the machine takes from the cores meanwhile.
measure() {
  local label=$1 machines=$2 parallel sequential
  shift 2
  parallel=$(timed "$work/fleet.txt" "$@" --jobs "$jobs")
  sequential=$(timed "$work/fleet-1.txt" "$@" --jobs 1)
  cmp -s "$work/fleet.txt" "$work/fleet-1.txt" || echo "  (the two reports differ: see $work/fleet.txt and $work/fleet-1.txt)"
  awk -v l="$label" -v n="$machines" -v p="$parallel" -v s="$sequential" -v j="$jobs" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    split(p, pp, " "); split(s, ss, " ")
    r = pp[1] / (ss[1] / j)
    printf "  %-58s %9.2f s\n", l ", wall time with " j " jobs", pp[1]
    printf "  %-58s %9.2f s    (%.1f ms a machine)\n", "the single runs one after another (--jobs 1)", ss[1], 1000 * ss[1] / n
    printf "  %-58s %9.2f x    goal: at most 1.25 x: %s\n", "wall time / (single runs / " j ")", r, (r <= 1.25 ? "met" : "NOT MET")
    printf "  %-58s %9.2f x    (CPU %.2f s / %.2f s; load average %s after)\n", "CPU time, " j " jobs / one job", \
           (pp[2] + pp[3]) / (ss[2] + ss[3]), pp[2] + pp[3], ss[2] + ss[3], load
  }'
}

# What the machine itself gives: as many starts of a program that does
# nothing as a fleet starts machines, all jobs at a time against one at a
# time. Where this is far above 1, starting processes does not spread over
# the cores here, and a fleet of small machines cannot either.
process_starts() {
  local n=$1 p=$2
  /usr/bin/time -f "%e" -o "$work/time.txt" sh -c "seq $n | xargs -P $p -n 1 true"
  tail -1 "$work/time.txt"
}
starts_parallel=$(process_starts 600 "$jobs")
starts_sequential=$(process_starts 600 1)

echo "quorvel-sim fleet ($jobs jobs; a machine is one process: evaluate, then the window's first start)"
awk -v p="$starts_parallel" -v s="$starts_sequential" -v j="$jobs" 'BEGIN {
  printf "  %-58s %9.2f x    (%.2f s / %.2f s; the machine'"'"'s own limit)\n", "600 starts of true, " j " at a time / (one at a time / " j ")", p / (s / j), p, s
}'
# 3 models x 10 Windows (2000 and XP SP3 32-bit only) x 20 languages = 600 machines.
measure "600 machines of a matrix on the sample medium" 600 --medium "$medium" --matrix \
  base="$src/docs/profiles/m540-win7-x64.ini" model=M-540,M-560,D-900 os=2000,xp,xp-sp2,vista,7,8 bits=32,64 \
  lang=0409,0407,040c,0410,0c0a,0413,0416,0419,0411,0412,0804,0404,0809,0405,0406,0408,040b,040e,0414,0415
# 8 Windows x 25 languages = 200 machines.
measure "200 machines on the generated 2,000-item medium" 200 --medium "$work/m2000/medium" --matrix \
  base="$work/m2000/machine.ini" model=M-540 os=xp-sp2,vista,7,8 bits=32,64 \
  lang=0409,0407,040c,0410,0c0a,0413,0416,0419,0411,0412,0804,0404,0809,0405,0406,0408,040b,040e,0414,0415,041d,041f,0816,0c04,1009
