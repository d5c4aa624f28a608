#!/bin/sh
# The HTML report of quorvel-sim fleet in a real browser (headless Chromium):
# the page the browser built holds the table, each machine's row with the
# same words as the JSON report, and its log; a screenshot of it is taken.
# Usage: fleet_html_test.sh QUORVEL_SIM SOURCE_DIR [SCREENSHOT.png]
set -eu
sim=$1
src=$2
shot=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "fleet_html_test: $*" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to read the page"
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "no chromium: scripts/setup.sh installs it"

cp -r "$src/media" "$work/medium"
for program in I386/MvInsDrv.exe I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/Kbprobe.exe I386/DVD/HasDrive.exe \
    Lib/Pickup.exe Lib/Pickup.ini; do
  printf 'MZ' > "$work/medium/$program"
done
grep -rl '^\[Setup\]' "$work/medium/I386" | while read -r ini; do printf 'MZ' > "${ini%.ini}.exe"; done
cp -r "$src/docs/profiles" "$work/machines"

# Named from the work folder, so that the page's title reads "on medium".
case "$sim" in /*) ;; *) sim="$PWD/$sim" ;; esac
case "$shot" in /*|"") ;; *) shot="$PWD/$shot" ;; esac
cd "$work"
"$sim" fleet --medium medium --machines machines --install --format html --out fleet.html || fail "the HTML fleet failed"
"$sim" fleet --medium medium --machines machines --install --format json --out fleet.json || fail "the JSON fleet failed"
grep -qiE '<script|https?://' "$work/fleet.html" && fail "the page has a script or a link out"

# A fresh profile, nothing fetched, nothing synchronised; the sandbox needs a user other than root.
set -- --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/browser" --window-size=1500,820
[ "$(id -u)" -eq 0 ] && set -- "$@" --no-sandbox
"$browser" "$@" --dump-dom "file://$work/fleet.html" > "$work/dom.html" 2> "$work/browser.err" ||
  fail "chromium could not show the page: $(tail -5 "$work/browser.err")"
python3 - "$work/dom.html" "$work/fleet.json" <<'EOF2' || fail "the page the browser built is wrong: see above"
import json, sys
from html.parser import HTMLParser

class Rows(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.row, self.cell, self.depth, self.logs = [], None, None, 0, set()
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "table" and attrs.get("class") == "fleet": self.depth += 1
        if self.depth and tag == "tr": self.row = []
        if self.depth and self.row is not None and tag in ("td", "th"): self.cell = ""
        if tag == "section" and attrs.get("class") == "log": self.logs.add(attrs.get("id"))
    def handle_endtag(self, tag):
        if tag == "table" and self.depth: self.depth -= 1
        if self.row is not None and tag in ("td", "th") and self.cell is not None:
            self.row.append(self.cell.strip()); self.cell = None
        if tag == "tr" and self.row is not None:
            self.rows.append(self.row); self.row = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data

page = Rows()
page.feed(open(sys.argv[1], encoding="utf-8").read())
report = json.load(open(sys.argv[2]))
header, body = page.rows[0], page.rows[1:]
items = [i["number"] for i in report["items"]]
assert header[:6] == ["machine (log)", "model", "OS", "bits", "lang", "gate"], header[:6]
assert [h.rsplit("#", 1)[-1] for h in header[6:6 + len(items)]] == [str(n) for n in items], header
assert len(body) == len(report["machines"]), (len(body), len(report["machines"]))
for row, machine in zip(body, report["machines"]):
    run = machine["run"]
    assert row[0] == machine["name"] and row[1] == run["model"], (row[:2], machine["name"])
    assert row[5] == ("pass" if run["gate"] == "pass" else "refused"), (machine["name"], row[5])
    words = {c["number"]: c["word"] for c in run["cells"]}
    assert row[6:6 + len(items)] == [words.get(n, ".") for n in items], (machine["name"], row[6:6 + len(items)])
    assert row[6 + len(items)] == str(run["restarts"]), (machine["name"], row[6 + len(items):])
    assert "log-%d" % machine["index"] in page.logs, machine["name"]
assert any("ticked" in row or "done" in row for row in body), "no offered item anywhere"
EOF2

[ -n "$shot" ] || shot="$work/fleet.png"
"$browser" "$@" --screenshot="$shot" "file://$work/fleet.html" > /dev/null 2> "$work/browser.err" ||
  fail "chromium could not take the screenshot: $(tail -5 "$work/browser.err")"
python3 -c 'import sys; b=open(sys.argv[1],"rb").read(); assert b[:8]==b"\x89PNG\r\n\x1a\n" and len(b) > 20000, len(b)' "$shot" ||
  fail "no screenshot of the page in $shot"
echo "fleet_html_test: passed"
