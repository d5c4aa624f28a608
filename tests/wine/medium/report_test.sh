#!/usr/bin/env bash
# MvReport.exe under Wine on a Windows folder of logs writes the same report
# as the native quorvel-sim report on the same folder: the text and the JSON
# (but for the files' paths, which each system writes its own way), and the
# HTML page beside the logs. The logs are a rehearsal's of the built medium on
# the Windows 7 profile.
# Usage: report_test.sh MVREPORT.exe MEDIUM QUORVEL_SIM SOURCE_DIR
set -euo pipefail
mvreport=$1
medium=$2
sim=$3
src=$4
fail() { echo "report_test: $*" >&2; exit 1; }
[ -x "$sim" ] || fail "the native quorvel-sim is needed beside the Windows tree: $sim (scripts/build.sh native-asan)"
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to compare the JSON"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$sim" install --medium "$medium" --machine "$src/docs/profiles/m540-rehearsal-win7-x64.ini" --root "$work/root" \
  > "$work/rehearsal.json" || fail "the rehearsal failed"
# What a support engineer copies from the customer's machine: the Windows folder's files.
mkdir -p "$work/Windows"
find "$work/root/C/Windows" -maxdepth 1 -type f -exec cp {} "$work/Windows/" \;
[ -f "$work/Windows/MvCDProc.log" ] || fail "the rehearsal left no main log"

# Wine shows the Linux root as drive Z:.
windows=$(printf 'Z:%s' "$work/Windows" | tr / '\\')
"$src/scripts/wine-run.sh" "$mvreport" "$windows" --out "$windows\\wine.txt" || fail "MvReport.exe failed"
"$src/scripts/wine-run.sh" "$mvreport" "$windows" --format json --out "$windows\\wine.json" ||
  fail "MvReport.exe --format json failed"
[ -s "$work/Windows/MvReport.html" ] || fail "MvReport.exe wrote no MvReport.html beside the logs"
mv "$work/Windows/wine.txt" "$work/Windows/wine.json" "$work/Windows/MvReport.html" "$work/"

"$sim" report "$work/Windows" > "$work/native.txt" || fail "quorvel-sim report failed"
"$sim" report --format json "$work/Windows" > "$work/native.json" || fail "quorvel-sim report --format json failed"
"$sim" report --format html "$work/Windows" > "$work/native.html" || fail "quorvel-sim report --format html failed"
diff -u "$work/native.txt" "$work/wine.txt" || fail "the text reports differ"
cmp -s "$work/native.html" "$work/MvReport.html" || fail "the HTML pages differ"
grep -q 'data:image/jpeg;base64,' "$work/MvReport.html" || fail "the page has no embedded snapshot"
python3 - "$work/native.json" "$work/wine.json" <<'PY' || fail "the JSON reports differ: see above"
import json, sys
native, wine = (json.load(open(p)) for p in sys.argv[1:])
for report in (native, wine):
    for f in report["files"]:
        f.pop("path")
assert native == wine, "the reports differ"
assert wine["installations"][0]["failed"] == 1, wine["installations"]
PY
echo "report_test: ok"
