#!/bin/sh
# The report's HTML page as a browser shows it: a rehearsal's report opened in
# headless Chromium, with nothing allowed to reach the network, and its
# screenshot taken (the README shows it: docs/report-html.png).
# Usage: report_screenshot_test.sh QUORVEL_SIM SOURCE_DIR OUT.png
set -eu
sim=$1
src=$2
out=$3
fail() { echo "report_screenshot_test: $*" >&2; exit 1; }
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "chromium is needed (Debian package chromium, scripts/setup.sh)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sh "$src/scripts/stand-in-medium.sh" "$src/media" "$work/medium"
"$sim" install --medium "$work/medium" --machine "$src/docs/profiles/m540-rehearsal-win7-x64.ini" --root "$work/root" \
  > /dev/null || fail "the rehearsal failed"
"$sim" report --format html --out "$work/report.html" "$work/root" || fail "the report failed"

sandbox=
[ "$(id -u)" -ne 0 ] || sandbox=--no-sandbox  # Chromium refuses to run as root with its sandbox
rm -f "$out"
# shellcheck disable=SC2086
"$browser" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" $sandbox --hide-scrollbars \
  --window-size=1100,1400 --screenshot="$out" "file://$work/report.html" > "$work/browser.log" 2>&1 ||
  { cat "$work/browser.log" >&2; fail "chromium failed"; }
[ -s "$out" ] || { cat "$work/browser.log" >&2; fail "chromium wrote no screenshot"; }
[ "$(head -c 8 "$out" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the screenshot is not a PNG"
# A blank page compresses to a few kilobytes; the report's text and tables do not.
[ "$(wc -c < "$out")" -gt 40000 ] || fail "the screenshot looks empty ($(wc -c < "$out") bytes)"
echo "report_screenshot_test: ok ($out)"
