#!/usr/bin/env bash
# Makes the README's pictures of the window with scripts/preview.sh: the sample
# medium (build/windows/medium) on the machine of docs/profiles/m540-win7-x64.ini
# in each of the five layouts, and in three more languages, into docs/screens/.
# Usage: scripts/readme-screenshots.sh   (root, Xvfb and the Windows tree, as preview.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
medium=$root/build/windows/medium
profile=$root/docs/profiles/m540-win7-x64.ini
screens=$root/docs/screens
work=$root/build/readme-screenshots
[ -f "$medium/Quorvel.exe" ] || { echo "readme-screenshots: build the Windows tree first (scripts/build.sh windows)" >&2; exit 2; }
rm -rf "$work"
mkdir -p "$work" "$screens"

# name, then preview's options
shots=(
  "large-96dpi --screen 1366x768 --dpi 96"
  "small-96dpi --screen 1280x800 --dpi 96"
  "large-120dpi --screen 1366x768 --dpi 120"
  "small-120dpi --screen 1280x800 --dpi 120"
  "large-144dpi --screen 1366x768 --dpi 144"
  "german --screen 1366x768 --dpi 96 --lang 0407"
  "japanese --screen 1280x800 --dpi 96 --lang 0411"
  "traditional-chinese --screen 1366x768 --dpi 96 --lang 0404"
)
# They run side by side: each has its own machine and screen.
pids=()
for shot in "${shots[@]}"; do
  read -r name options <<< "$shot"
  # shellcheck disable=SC2086
  "$root/scripts/preview.sh" --medium "$medium" --profile "$profile" $options --out "$work/$name" \
    > "$work/$name.txt" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!shots[@]}"; do
  read -r name _ <<< "${shots[$i]}"
  if wait "${pids[$i]}" && [ -f "$work/$name/window.png" ]; then
    cp "$work/$name/window.png" "$screens/$name.png"
    echo "readme-screenshots: docs/screens/$name.png"
  else
    echo "readme-screenshots: $name failed:" >&2
    sed 's/^/  /' "$work/$name.txt" >&2
    status=1
  fi
done
exit "$status"
