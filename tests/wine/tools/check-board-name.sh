#!/usr/bin/env bash
# Checks with-board-name.sh against Wine's WMI: inside, Win32_BaseBoard's
# Product is the chosen model; outside, it is not.
# Usage: check-board-name.sh WINE_RUNNER   (the Windows tree's emulator)
set -euo pipefail
runner=${1:?usage: check-board-name.sh WINE_RUNNER}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT

product() {
  "$@" wmic baseboard get product >"$out" 2>/dev/null </dev/null
  iconv -f UTF-16 -t UTF-8 "$out" | tr -d '\r' | sed -n '2s/[[:space:]]*$//p'
}

model="Quorvel Board 7"
inside=$(product "$here/with-board-name.sh" "$model" "$runner")
outside=$(product "$runner")
echo "inside: '$inside', outside: '$outside'"
[ "$inside" = "$model" ] && [ "$outside" != "$model" ]
