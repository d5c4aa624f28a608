#!/bin/sh
# Copies a medium and puts an empty stand-in wherever a program is missing
# that the Windows build would put there: the medium's own programs (the
# starters and the shell through which every item's program runs, the device
# tool, the hotfix check, the resume program of Windows 2000 and XP), the
# sample installers beside their INI files, and the programs and check
# programs the catalog names on the medium. quorvel-sim
# can then rehearse the copy without the Windows build: on the simulated
# machine a program is a file, and what it does comes from the machine
# profile (its [Program:...] sections) or, for the medium's own programs,
# from the simulated machine itself. Programs already there are kept.
# Usage: scripts/stand-in-medium.sh [SOURCE] DEST   (SOURCE: the sample, media/)
set -eu
if [ $# -eq 1 ]; then
  source=$(dirname "$0")/../media
  dest=$1
elif [ $# -eq 2 ]; then
  source=$1
  dest=$2
else
  echo "usage: $0 [SOURCE] DEST" >&2
  exit 2
fi
[ -f "$source/Lib/Omnirun.ini" ] || { echo "$0: $source has no Lib/Omnirun.ini" >&2; exit 2; }
[ ! -e "$dest" ] || { echo "$0: $dest exists already" >&2; exit 2; }
cp -RL "$source" "$dest"  # a medium reached through a link is copied, not linked

# The catalog as UTF-8 text (it may be saved as UTF-16 with a byte-order mark).
catalog=$dest/Lib/Omnirun.ini
case $(od -An -tx1 -N2 "$catalog" | tr -d ' ') in
  fffe | feff) text=$(iconv -f UTF-16 -t UTF-8 "$catalog") ;;
  *) text=$(cat "$catalog") ;;
esac

stand_in() {  # a path on the medium, with \ or /
  path=$(printf '%s' "$1" | tr '\\' '/' | sed 's|^/*||')
  [ -n "$path" ] || return 0
  [ -e "$dest/$path" ] && return 0
  mkdir -p "$(dirname "$dest/$path")"
  : > "$dest/$path"
}

for program in I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/MvInsDrv.exe I386/Kbprobe.exe \
    Lib/Pickup.exe; do
  stand_in "$program"
done
# The sample installers: the Windows build puts one beside each INI file that
# describes one (docs/medium-programs.md).
grep -rl -i '^\[Setup\]' "$dest/I386" 2>/dev/null | while read -r ini; do
  [ -e "${ini%.*}.exe" ] || : > "${ini%.*}.exe"
done
# Commands on the medium begin with \ and end their program at %%; a command
# of the system (MsiExec.exe, a path on C:) is not the medium's.
printf '%s\n' "$text" | tr -d '\r' |
  sed -n -E 's/^[[:space:]]*(Slient_Install_Cmd|Slient_Uninstall_Cmd|PreCheck|PostCheck|MoreCheckIfRun)[[:space:]]*=[[:space:]]*(\\[^;%]*).*/\2/Ip' |
  sed 's/[[:space:]]*$//' | grep -v -i -e 'msiexec\.exe' -e 'c:' |
  while read -r program; do stand_in "$program"; done
