#!/usr/bin/env bash
# The main job: set up, build both programs, then install the bundled sample
# medium with the real Quorvel.exe under Wine on a machine prepared as an
# M-540 with Windows 7, through its real restarts, and print what happened.
# After it, the same medium on simulated machines: what it offers on a
# Windows 7 Professional 64-bit English machine, how the program starts on the
# M-540 of docs/profiles, rehearsed installations with their restarts, and at
# the end a fleet of all the documented profiles (build/fleet.html, and a table).
# Extra arguments go to quorvel-sim catalog (for example --model D-900 --bits 32).
# Needs root (set-up, and the board name the Wine machine reports).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/setup-wine.sh
scripts/build.sh native windows
echo "built: build/windows/src/shell/win32/Quorvel.exe and its medium build/windows/medium"

# The real program. The restarts end every program of the Wine machine; the
# resume stub brings Quorvel.exe back each time, and it goes on by itself.
session=build/wine-session
echo
echo "install on Wine: Quorvel.exe from build/windows/medium on an M-540 with Windows 7 (Install pressed,"
echo "every question answered as a user would, the last restart question answered No)"
session_status=0
scripts/wine-session.sh --work "$session" --update-installed --answer-reboot no || session_status=$?
echo
echo "rows, each with the last status it showed:"
sed 's/^/  /' "$session/outcome.txt"
echo "what the session saw:     $session/session.txt"
echo "the program's main log:   $session/prefix/drive_c/windows/MvCDProc.log (UTF-16; as UTF-8: $session/MvCDProc.log.txt)"
echo "the installers' log:      $session/prefix/drive_c/windows/MvSetup.log"
echo "screenshots:              $session/shots/ ($(ls "$session/shots" | tr '\n' ' '))"
[ "$session_status" -eq 0 ] || { echo "run-sample: the session on Wine did not end as expected" >&2; exit 1; }

medium=build/windows/medium
sim=build/native/tools/quorvel-sim/quorvel-sim
echo
echo "catalog: media on a simulated machine"
root=build/sample-machine
mkdir -p "$root"
"$sim" catalog --medium media --root "$root" "$@"

echo
echo "evaluate: $medium on docs/profiles/m540-win7-x64.ini"
mkdir -p build/sample-m540
"$sim" evaluate --medium "$medium" --machine docs/profiles/m540-win7-x64.ini --root build/sample-m540

# A rehearsed installation with its restarts: the M-540 with Windows 7 64-bit
# comes back through the resume stub after each restart, the M-560 with
# Windows XP through the medium's Pickup.exe.
# On XP the restart question is answered yes: the logon after it shows
# Pickup.exe finding nothing left to resume.
for rehearsal in "m540-rehearsal-win7-x64 no" "m560-rehearsal-xp-x86 yes"; do
  read -r profile answer <<< "$rehearsal"
  echo
  echo "install: $medium on docs/profiles/$profile.ini"
  rm -rf "build/sample-$profile"
  mkdir -p "build/sample-$profile"
  "$sim" install --medium "$medium" --machine "docs/profiles/$profile.ini" --root "build/sample-$profile" \
    --answer-reboot "$answer"
done

# The support engineer's report of the Wine session's logs and of the Windows 7
# rehearsal's: what was offered, installed and failed, each step, the restarts.
for logs in "$session/prefix/drive_c/windows $session/report.html Wine-session" \
            "build/sample-m540-rehearsal-win7-x64 build/sample-m540-rehearsal-win7-x64/report.html rehearsal"; do
  read -r folder page what <<< "$logs"
  echo
  echo "report: the $what logs in $folder (as one HTML page: $page)"
  "$sim" report --format html --out "$page" "$folder"
  "$sim" report "$folder"
done

# Every documented profile at once: what each machine is offered and how its
# rehearsed installation ends, as an HTML page and, last, as a table.
echo
echo "fleet: $medium on every profile of docs/profiles, installation rehearsed (the page: build/fleet.html)"
"$sim" fleet --medium "$medium" --machines docs/profiles --install --format html --out build/fleet.html
"$sim" fleet --medium "$medium" --machines docs/profiles --install
