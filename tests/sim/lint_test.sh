#!/bin/sh
# quorvel-sim lint on the sample medium as the build assembles it (the medium's
# own programs and the sample installers as empty stand-ins, made by
# scripts/stand-in-medium.sh): every finding there must be a real one, so a
# catalog author who starts from the sample starts from a clean medium.
# Usage: lint_test.sh QUORVEL-SIM SOURCE-DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$src/scripts/stand-in-medium.sh" "$src/media" "$work/medium"
status=0
"$sim" lint --medium "$work/medium" > "$work/lint.txt" || status=$?
cat "$work/lint.txt"
# One finding the sample has on purpose: its item 12 was retired without
# renumbering the items after it (a resumed installation's list holds item
# numbers), and lint notes the gap below Item_Quantity. Any other finding fails
# the test.
unexpected=$(grep -E '^(error|warning):' "$work/lint.txt" |
  grep -v -x -F 'warning: Lib\Omnirun.ini [Item_12]: missing below Item_Quantity' || true)
if [ -n "$unexpected" ]; then
  echo "lint_test: findings on the sample medium that should not be there:" >&2
  echo "$unexpected" >&2
  exit 1
fi
errors=$(grep -c '^error:' "$work/lint.txt" || true)
# Exit code 1 exactly when there are errors.
if [ "$errors" -gt 0 ] && [ "$status" -ne 1 ]; then echo "lint_test: errors but exit code $status" >&2; exit 1; fi
if [ "$errors" -eq 0 ] && [ "$status" -ne 0 ]; then echo "lint_test: no error but exit code $status" >&2; exit 1; fi
echo "lint_test: the sample medium has only the findings expected"
