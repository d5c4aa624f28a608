#!/bin/sh
# quorvel-sim evaluate end to end: the sample medium (with the driver tool the
# build tree's medium carries) on the documented M-540 profile, and the exit
# code and message of a bad profile and a bad medium.
# Usage: evaluate_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "evaluate_test: $*" >&2; exit 1; }

cp -r "$src/media" "$work/medium"
mkdir -p "$work/medium/I386"
printf 'MZ' > "$work/medium/I386/MvInsDrv.exe"
# The sample installers, built beside the INI files that say what they do.
grep -rl '^\[Setup\]' "$work/medium/I386" | while read -r ini; do printf 'MZ' > "${ini%.ini}.exe"; done

"$sim" evaluate --medium "$work/medium" --machine "$src/docs/profiles/m540-win7-x64.ini" --root "$work/root" \
  ShowItemVersionStatus > "$work/out.json" || fail "evaluate failed"
for expected in '"model": "M-540"' '"osVersion": "WNT_6.1_PROFESSIONAL"' '"osTag": "WIN7"' \
    '"languageTag": "ENG"' '"is64": true' '"gate": "pass"' '"title": "Realtek HD Audio Driver"' \
    '"id": "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269"' '"status": "Ini newer"' '"Version status : Ini newer"'; do
  grep -qF "$expected" "$work/out.json" || fail "missing $expected"
done
if command -v python3 >/dev/null 2>&1; then
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert [i["number"] for i in d["items"]] == [1,2,3,5,6,7,8,10,11,13,14,15,17]' \
    "$work/out.json" || fail "not valid JSON or wrong items"
fi
# Each item says whether the window lists it, and why not.
python3 - "$work/out.json" <<'PY' || fail "offered items: see above"
import json, sys
items = {i["number"]: i for i in json.load(open(sys.argv[1]))["items"]}
assert items[2]["offered"] is True and items[2]["notOffered"] is None, items[2]
assert items[14]["offered"] is False and items[14]["notOffered"] == "its hardware is not present", items[14]
PY
# On a machine the gate refuses, no item is offered, and each says why.
"$sim" evaluate --medium "$work/medium" --machine "$src/docs/profiles/x100-win7-x64.ini" --root "$work/refused" \
  > "$work/refused.json" || fail "evaluate on a refused machine: exit code $?"
python3 - "$work/refused.json" <<'PY' || fail "refused machine: see above"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["gate"] != "pass" and d["items"], d["gate"]
why = "the program refused the machine: " + d["gate"]
assert all(i["offered"] is False and i["notOffered"] == why for i in d["items"]), d["items"][0]
PY

# catalog applies the OS and language rules, and names what they leave out.
"$sim" catalog --medium "$work/medium" --root "$work/catalog" --model M-560 --bits 32 --lang 0407 --os WNT_5.1_XP \
  > "$work/catalog.txt" || fail "catalog: exit code $?"
python3 - "$work/catalog.txt" <<'PY' || fail "catalog: see above"
import sys
text = open(sys.argv[1]).read()
listed, _, left = text.partition("[not offered on this OS or in this language]")
assert "Item_6 " not in listed and "Item_6 " in left, text
assert "OS_Version VISTA, WIN7, WIN8 does not name the OS tag XP" in left, left
assert "Item_1 " in listed and "not looked at: the machine's hardware" in listed, listed
PY


# The sample medium starts without a box on a machine it serves; an item of a
# type the program does not know is loaded and reported in a box with its
# place in the loaded list.
if command -v python3 >/dev/null 2>&1; then
  "$sim" evaluate --medium "$work/medium" --machine "$src/docs/profiles/m540-win7-x64.ini" --root "$work/plain" \
    > "$work/plain.json" || fail "evaluate without switches failed"
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["messageBoxes"] == [], d["messageBoxes"]' \
    "$work/plain.json" || fail "the sample medium shows a box at start"
  cp -r "$work/medium" "$work/tool"
  sed -i 's/^Item_Quantity=17$/Item_Quantity=18/' "$work/tool/Lib/Omnirun.ini"
  printf '\n[Item_18]\nType=TOOL\nCatalog=Utility\nTitle_ENG=Support Notes\nFileSize=1\n' >> "$work/tool/Lib/Omnirun.ini"
  "$sim" evaluate --medium "$work/tool" --machine "$src/docs/profiles/m540-win7-x64.ini" --root "$work/tool-root" \
    > "$work/tool.json" || fail "evaluate of a medium with a TOOL item failed"
  python3 - "$work/tool.json" <<'EOF' || fail "the TOOL item: see above"
import json, sys
d = json.load(open(sys.argv[1]))
numbers = [i["number"] for i in d["items"]]
assert 18 in numbers, numbers
assert d["messageBoxes"] == ["#2 : Wrong item type, #item : %d" % (numbers.index(18) + 1)], d["messageBoxes"]
EOF
fi
# The logs land where Windows keeps them.
[ -s "$work/root/C/Windows/MvCDProc.log" ] || fail "no main log"

# The recorded writes are the whole log but its mark (written when the log
# was created), and a line written in pieces is more than one of them.
"$sim" evaluate --medium "$work/medium" --machine "$src/docs/profiles/m540-win7-x64.ini" --root "$work/recorded" \
  --record-log-writes "$work/writes.txt" > /dev/null || fail "evaluate --record-log-writes failed"
log="$work/recorded/C/Windows/MvCDProc.log"
written=$(awk '{ s += $1 } END { print s + 0 }' "$work/writes.txt")
[ "$written" -eq $(($(wc -c < "$log") - 2)) ] || fail "recorded writes of $written bytes for a log of $(wc -c < "$log")"
lines=$(tr -cd '\n' < "$log" | wc -c)
[ "$(wc -l < "$work/writes.txt")" -gt "$lines" ] || fail "no line written in pieces among $lines lines"

printf '[OS]\nWow46=1\n' > "$work/bad.ini"
if "$sim" evaluate --medium "$work/medium" --machine "$work/bad.ini" --root "$work/root" 2> "$work/err"; then
  fail "a bad profile was accepted"
else
  [ $? -eq 2 ] || fail "a bad profile did not give exit code 2"
fi
grep -qF '[OS] Wow46: unknown key' "$work/err" || fail "bad profile message: $(cat "$work/err")"

if "$sim" evaluate --medium "$work/nowhere" --machine "$src/docs/profiles/m540-win7-x64.ini" --root "$work/root" 2> "$work/err"; then
  fail "a missing medium was accepted"
else
  [ $? -eq 2 ] || fail "a missing medium did not give exit code 2"
fi
grep -qF 'is not a folder' "$work/err" || fail "bad medium message: $(cat "$work/err")"
echo "evaluate_test: passed"
