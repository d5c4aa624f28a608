#!/usr/bin/env bash
# Copies a Wine prefix (the set-up one, for a machine of its own). Other tests
# may use the source meanwhile, and a file that goes while it is copied fails
# the copy: it is tried again, and the last attempt's error is shown.
# Usage: scripts/copy-wine-prefix.sh SOURCE DESTINATION
set -euo pipefail
usage="usage: copy-wine-prefix.sh SOURCE DESTINATION"
source=${1:?$usage}
destination=${2:?$usage}
[ -f "$source/system.reg" ] || { echo "copy-wine-prefix: no prefix in $source (scripts/setup-wine.sh)" >&2; exit 2; }
for attempt in 1 2 3 4 5; do
  if errors=$(cp -a "$source" "$destination" 2>&1); then exit 0; fi
  rm -rf "$destination"
  [ "$attempt" -lt 5 ] && sleep 2
done
printf 'copy-wine-prefix: cannot copy %s to %s:\n%s\n' "$source" "$destination" "$(printf '%s\n' "$errors" | tail -n 3)" >&2
exit 2
