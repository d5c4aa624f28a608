#!/bin/sh
# quorvel-sim lint on the sample medium as the build assembles it (the medium's
# own programs and the sample installers beside their INI files, as empty
# stand-ins): a catalog author's checks must find no error there.
# Usage: lint_test.sh QUORVEL-SIM SOURCE-DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/media" "$work/medium"
for program in I386/MvInsDrv.exe I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/Kbprobe.exe \
    I386/DVD/HasDrive.exe Lib/Pickup.exe Lib/Pickup.ini; do
  printf 'MZ' > "$work/medium/$program"
done
grep -rl '^\[Setup\]' "$work/medium/I386" | while read -r ini; do printf 'MZ' > "${ini%.ini}.exe"; done
"$sim" lint --medium "$work/medium"
