#!/usr/bin/env bash
# Runs a command (usually a Wine program) on a machine whose baseboard model is
# MODEL: Wine's WMI takes Win32_BaseBoard's Product from
# /sys/class/dmi/id/board_name, so the command runs in a private mount
# namespace where /sys/class is replaced by a copy that has that file. Wine
# 8 reports the product only when board_vendor is there too (with board_name
# alone WMI still says "Base Board"), so the copy has both; the vendor is
# "Morvant" unless --vendor names another. The
# other classes of the real /sys/class stay visible in the copy; nothing
# outside the namespace changes, and the mounts end with the command. Needs
# root (unshare --mount).
#
# Usage: with-board-name.sh [--vendor VENDOR] MODEL COMMAND [ARGUMENTS...]
# Example: tests/wine/tools/with-board-name.sh M-540 scripts/wine-run.sh build/windows/medium/Quorvel.exe
#
# A wineserver that is already running serves the program as before: WMI runs
# inside the program's own process, which sees the namespace's /sys/class.
set -euo pipefail

usage() {
  echo "usage: with-board-name.sh [--vendor VENDOR] MODEL COMMAND [ARGUMENTS...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage

# Start again inside a new mount namespace (unshare and env keep the process
# id, which tells the second start that it is inside).
if [ "${QUORVEL_BOARD_NAMESPACE:-}" != "$$" ]; then
  exec unshare --mount --propagation private env QUORVEL_BOARD_NAMESPACE="$$" "$0" "$@"
fi

vendor=Morvant
if [ "$1" = --vendor ]; then
  [ $# -ge 4 ] || usage
  vendor=$2
  shift 2
fi
model=$1
shift
case "$model$vendor" in
  *$'\n'*) echo "with-board-name.sh: model and vendor must be one line each" >&2; exit 2 ;;
esac

# The copy lives in a tmpfs of this namespace; the folder it is mounted on is
# all that touches the disk.
copy=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-sys-class.XXXXXX")
mount -t tmpfs -o size=1m,mode=755 quorvel-sys-class "$copy"
for entry in /sys/class/*; do
  name=${entry##*/}
  [ "$name" = dmi ] && continue
  mkdir "$copy/$name"
  mount --bind "$entry" "$copy/$name"
done
mkdir -p "$copy/dmi/id"
printf '%s\n' "$model" > "$copy/dmi/id/board_name"
printf '%s\n' "$vendor" > "$copy/dmi/id/board_vendor"
mount --rbind "$copy" /sys/class

set +e
"$@"
status=$?
set -e
umount -R /sys/class 2>/dev/null || umount -l /sys/class
umount -R "$copy" 2>/dev/null || umount -l "$copy"
rmdir "$copy"
exit "$status"
