#!/bin/sh
# Runs the WMI tests with a baseboard of our choosing: Wine reads the model from
# /sys/class/dmi/id, so the tests run in a private mount namespace where
# /sys/class holds only a made-up dmi/id (name with a trailing blank, which WMI
# passes on, and the vendor Wine 8 also needs). Needs root; exits 77 (skipped)
# when a private mount cannot be made.
# Usage: fake_board_test.sh TESTS.exe
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
tests=${1:?usage: fake_board_test.sh TESTS.exe}
model='NB-7720 Morvant '
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/dmi/id"
printf '%s\n' "$model" >"$fake/dmi/id/board_name"
printf 'Quorvel Test\n' >"$fake/dmi/id/board_vendor"
if ! unshare -m sh -c "mount --bind '$fake' /sys/class" 2>/dev/null; then
  echo "fake_board_test: cannot make a private mount here (needs root): skipped"
  exit 77
fi
export QUORVEL_FAKED_BOARD_NAME="$model"
exec unshare -m sh -c 'mount --bind "$0" /sys/class && exec "$1" "$2" --gtest_filter=Win32WmiTest.*' \
  "$fake" "$root/scripts/wine-run.sh" "$tests"
