#!/usr/bin/env bash
# The main job: set up, build both programs, then show what the bundled sample
# medium offers on a simulated Windows 7 Professional 64-bit English machine,
# how the program starts on the M-540 machine of docs/profiles, and a rehearsed
# installation with its restarts on two rehearsal profiles.
# Extra arguments go to quorvel-sim catalog (for example --model D-900 --bits 32).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh native windows
echo "built: build/windows/src/shell/win32/Quorvel.exe"
root=build/sample-machine
mkdir -p "$root"
build/native/tools/quorvel-sim/quorvel-sim catalog --medium media --root "$root" "$@"

# The Windows build assembles the medium with its programs (I386\MvInsDrv.exe
# among them); without it the catalog alone is used.
medium=build/windows/medium
[ -d "$medium" ] || medium=media
echo
echo "evaluate: $medium on docs/profiles/m540-win7-x64.ini"
mkdir -p build/sample-m540
build/native/tools/quorvel-sim/quorvel-sim evaluate --medium "$medium" \
  --machine docs/profiles/m540-win7-x64.ini --root build/sample-m540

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
  build/native/tools/quorvel-sim/quorvel-sim install --medium "$medium" \
    --machine "docs/profiles/$profile.ini" --root "build/sample-$profile" --answer-reboot "$answer"
done
