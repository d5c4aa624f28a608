#!/bin/sh
# quorvel-sim fleet end to end on the sample medium and the documented
# profiles, with a bad profile among them: the table's cells against single
# evaluate and install runs of the same machines, the baseline difference
# between two media that differ in three known ways, and four shares merged
# against one run.
# Usage: fleet_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "fleet_test: $*" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to read the JSON"

# The sample medium with its programs (the simulated machine runs them by
# their names), as install_test.sh prepares it.
cp -r "$src/media" "$work/medium"
for program in I386/MvInsDrv.exe I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/Kbprobe.exe I386/DVD/HasDrive.exe \
    Lib/Pickup.exe Lib/Pickup.ini; do
  printf 'MZ' > "$work/medium/$program"
done
grep -rl '^\[Setup\]' "$work/medium/I386" | while read -r ini; do printf 'MZ' > "${ini%.ini}.exe"; done

# The documented profiles (with the files they import), and one that cannot be read.
cp -r "$src/docs/profiles" "$work/machines"
printf '[OS]\nWow46=1\n' > "$work/machines/bad.ini"

# --- the table against single runs, a bad profile among good ones ----------
status=0
"$sim" fleet --medium "$work/medium" --machines "$work/machines" --install --jobs 3 --format json \
  --out "$work/fleet.json" 2> "$work/fleet.err" || status=$?
[ "$status" -eq 1 ] || fail "a fleet with a bad profile ended with $status, not 1"
grep -qF "bad ($work/machines/bad.ini): did not run: " "$work/fleet.err" || fail "the bad profile not named: $(cat "$work/fleet.err")"
grep -qF '[OS] Wow46: unknown key' "$work/fleet.err" || fail "the bad profile's fault not said: $(cat "$work/fleet.err")"
mkdir -p "$work/single"
for ini in "$work"/machines/*.ini; do
  name=$(basename "$ini" .ini)
  [ "$name" = bad ] && continue
  "$sim" evaluate --medium "$work/medium" --machine "$ini" --root "$work/single/$name/e" > "$work/single/$name.evaluate.json" 2>/dev/null ||
    fail "evaluate $name failed"
  # install ends with 1 when the installation did not run to its end (a refused machine): its report says so.
  status=0
  "$sim" install --medium "$work/medium" --machine "$ini" --root "$work/single/$name/i" > "$work/single/$name.install.json" \
    2>/dev/null || status=$?
  [ "$status" -le 1 ] || fail "install $name failed ($status)"
done
python3 - "$work/fleet.json" "$work/single" <<'EOF2' || fail "the fleet's cells differ from single runs: see above"
import json, os, sys
fleet = json.load(open(sys.argv[1]))
single = sys.argv[2]
machines = {m["name"]: m for m in fleet["machines"]}
assert [m["index"] for m in fleet["machines"]] == list(range(len(machines))), "machines out of order"
bad = machines.pop("bad")
assert not bad["run"]["ran"] and "[OS] Wow46: unknown key" in bad["run"]["error"], bad["run"]
assert len(machines) == 6, sorted(machines)
for name, m in machines.items():
    run = m["run"]
    assert run["ran"], (name, run["error"])
    e = json.load(open(os.path.join(single, name + ".evaluate.json")))
    i = json.load(open(os.path.join(single, name + ".install.json")))
    assert run["gate"] == e["gate"] and run["model"] == e["model"] and run["osVersion"] == e["osVersion"], name
    assert run["is64"] == e["is64"] and run["language"] == e["languageTag"], name
    cells = {c["number"]: c for c in run["cells"]}
    if e["gate"] != "pass":
        assert not cells, (name, "a refused machine shows cells")
        continue
    assert run["log"].count("Item Name : ") > 0, (name, "no main log in the report")
    first = {row["number"]: row for row in i["runs"][0]["rows"]}
    ends = [r["end"] for r in i["runs"]]
    end = ("quit" if i["complete"] else i["incomplete"]) if "complete" in i else ends[-1]
    assert run["restarts"] == ends.count("restart") and run["installEnd"] == end, (name, run["restarts"], ends)
    outcome = {}
    for r in i["runs"]:
        for row in r["rows"]:
            if row["outcome"] not in ("offered", "installed"):
                outcome[row["number"]] = row["outcome"]
    # Each ticked item's state at the end, where the report gives it, is how it ended.
    for item in i.get("final", {}).get("items", []):
        outcome[item["number"]] = item["outcome"] if item["outcome"] not in ("offered", "installed") else ""
    loaded = {item["number"]: item for item in e["items"]}
    for number, cell in cells.items():
        item = loaded.get(number)
        if item is None:
            assert cell["state"] == "hidden" and cell["reason"] in ("model", "word size", "title"), (name, number, cell)
            continue
        versions = ",".join(dict.fromkeys(v["version"] for v in item["versions"]))
        assert cell["version"] == versions, (name, number, cell["version"], versions)
        if item["type"] == "DRIVER":
            assert cell["versionStatus"] == ", ".join(v["status"] for v in item["versions"]), (name, number, cell)
        assert cell["outcome"] == outcome.get(number, ""), (name, number, cell["outcome"], outcome.get(number))
        if number in first:
            assert cell["state"] == ("ticked" if first[number]["checked"] else "listed"), (name, number, cell)
            continue
        assert cell["state"] in ("installed", "hidden"), (name, number, cell)
        reason = cell["reason"]
        if reason == "OS": assert not item["osAppropriate"], (name, number)
        elif reason == "language": assert not item["languageAppropriate"], (name, number)
        elif reason in ("hardware absent", "rule", "check program"): assert not item["deviceExist"], (name, number, reason)
        elif reason == "type": assert item["type"] == "WRONG_ITEM", (name, number)
        elif cell["state"] == "installed": assert not item["iniNewer"], (name, number)
        else: raise AssertionError((name, number, cell))
        if reason == "hardware absent": assert not any(h["exist"] for h in item["hwids"]), (name, number)
    assert set(cells) >= set(loaded), (name, "an item the program loaded has no cell")
# What the documented machines are known to show.
m540 = {c["number"]: c for c in machines["m540-rehearsal-win7-x64"]["run"]["cells"]}
assert m540[14]["outcome"] == "failed" and m540[2]["outcome"] == "reboot", (m540[14], m540[2])
assert machines["x100-win7-x64"]["run"]["gate"].startswith("This program does not support"), machines["x100-win7-x64"]
xp = {c["number"]: c for c in machines["m560-xp-x86"]["run"]["cells"]}
assert xp[5]["reason"] == "word size" and xp[9]["reason"] == "model" and xp[6]["reason"] == "OS", (xp[5], xp[9], xp[6])
plain = {c["number"]: c for c in machines["m540-win7-x64"]["run"]["cells"]}
assert plain[8]["reason"] == "check program" and plain[1]["state"] == "installed", (plain[8], plain[1])
EOF2

# The text table says the same, machine by machine.
"$sim" fleet --medium "$work/medium" --machines "$work/machines" --install --jobs 3 > "$work/fleet.txt" 2>/dev/null && \
  fail "the text fleet with a bad profile ended with 0"
grep -q '^bad  .*ERROR' "$work/fleet.txt" || fail "the text table does not show the bad profile: $(cat "$work/fleet.txt")"
grep -q '^x100-win7-x64  .*refused' "$work/fleet.txt" || fail "the text table does not show the refused machine"
grep -qF 'bad: did not run: quorvel-sim evaluate:' "$work/fleet.txt" || fail "the text table's notes miss the bad profile"

# --- four shares merged give the table of one run ---------------------------
rm "$work/machines/bad.ini"
"$sim" fleet --medium "$work/medium" --machines "$work/machines" --install --format markdown > "$work/whole.md" ||
  fail "the whole fleet failed"
for i in 1 2 3 4; do
  "$sim" fleet --medium "$work/medium" --machines "$work/machines" --install --jobs 2 --shard "$i/4" --format json \
    --out "$work/share$i.json" || fail "share $i/4 failed"
done
python3 -c 'import json,sys; n=[len(json.load(open(f))["machines"]) for f in sys.argv[1:]]; assert n == [2,2,1,1], n' \
  "$work"/share*.json || fail "the shares do not take every 4th machine"
"$sim" fleet merge --format markdown "$work/share3.json" "$work/share1.json" "$work/share4.json" "$work/share2.json" \
  > "$work/merged.md" || fail "merge failed"
diff "$work/whole.md" "$work/merged.md" > "$work/merge.diff" || fail "merged shares differ from one run: $(cat "$work/merge.diff")"
status=0
"$sim" fleet merge "$work/share1.json" "$work/share2.json" > /dev/null 2> "$work/merge.err" || status=$?
[ "$status" -eq 1 ] && grep -qF '2 of the fleet'"'"'s 6 machines are in none of the shares' "$work/merge.err" ||
  fail "a merge without two shares did not say so ($status): $(cat "$work/merge.err")"
status=0
"$sim" fleet merge "$work/share1.json" "$work/share1.json" > /dev/null 2> "$work/merge.err" || status=$?
[ "$status" -eq 2 ] && grep -qF 'is in' "$work/merge.err" || fail "a share merged twice was not refused: $(cat "$work/merge.err")"

# --- the baseline: a new medium that differs from the sample in three known ways
cp -r "$work/medium" "$work/new"
python3 - "$work/new/Lib/Omnirun.ini" <<'EOF2' || fail "cannot make the new medium"
import sys
path = sys.argv[1]
text = open(path, encoding="ascii").read()
# 1. the Ethernet driver is newer
old = text
text = text.replace("7.55.1214.2011", "7.60.101.2012")
assert text != old
# 2. the touchpad utility is for German Windows only
old = text
text = text.replace("Title_ENG=Morvant Touchpad Utility\n", "Title_ENG=Morvant Touchpad Utility\nLanguage_ID=0407\n")
assert text != old
# 3. a new application for every machine
text = text.replace("Item_Quantity=17", "Item_Quantity=18")
text += ("\n[Item_18]\nType=OPTIONAL_APPLICATION\nCatalog=Utility\nTitle_ENG=Morvant Display Tuner\nDisplayVersion=1.0.0\n"
         "Slient_Install_Cmd=\\I386\\Tuner\\Setup.exe\nVersion=1.0.0\nVersion_Path=SOFTWARE\\Morvant\\Tuner\\\n")
open(path, "w", encoding="ascii").write(text)
EOF2
"$sim" fleet --medium "$work/new" --baseline "$work/medium" --machines "$work/machines" --format json \
  --out "$work/changes.json" || fail "the baseline fleet failed"
python3 - "$work/changes.json" <<'EOF2' || fail "the baseline difference is wrong: see above"
import json, sys
d = json.load(open(sys.argv[1]))
changes = {m["name"]: {c["number"]: c["what"] for c in m["changes"]["items"]} for m in d["machines"]}
gates = {m["name"]: m["changes"]["gate"] for m in d["machines"]}
assert not any(gates.values()), gates
# The English Windows 7 notebook sees all three.
assert changes["m540-win7-x64"] == {3: "version changed", 13: "no longer offered", 18: "newly offered"}, changes["m540-win7-x64"]
# The German XP notebook has the old Ethernet driver, so the new one is offered; the touchpad
# utility was never for XP.
assert changes["m560-xp-x86"] == {3: "newly offered, version changed", 18: "newly offered"}, changes["m560-xp-x86"]
# The desktop has no Ethernet driver of the medium's; the refused machine sees nothing at all.
assert changes["d900-win8-x64"] == {13: "no longer offered", 18: "newly offered"}, changes["d900-win8-x64"]
assert changes["x100-win7-x64"] == {}, changes["x100-win7-x64"]
for name, items in changes.items():
    assert set(items) <= {3, 13, 18}, (name, items)
EOF2
"$sim" fleet --medium "$work/new" --baseline "$work/medium" --machines "$work/machines" > "$work/changes.txt" ||
  fail "the baseline text fleet failed"
grep -qF '#18 Morvant Display Tuner: newly offered (absent -> ticked)' "$work/changes.txt" || fail "text changes: $(cat "$work/changes.txt")"
grep -qF 'machine without a change' "$work/changes.txt" || fail "text changes do not count the unchanged: $(cat "$work/changes.txt")"
# A medium without its device tool: every machine's drivers show absent, and the fleet says why.
mkdir "$work/one"
cp "$src/docs/profiles/m540-win7-x64.ini" "$src/docs/profiles/m540-win7-x64.reg" "$work/one/"
"$sim" fleet --medium "$src/media" --machines "$work/one" > "$work/bare.txt" 2> "$work/bare.err" ||
  fail "the fleet on media/ failed: $(cat "$work/bare.err")"
grep -qF "warning (1 machine): the medium has no I386\\MvInsDrv.exe" "$work/bare.err" ||
  fail "no warning of the missing device tool on standard error: $(cat "$work/bare.err")"
grep -qF "the medium has no I386\\MvInsDrv.exe" "$work/bare.txt" || fail "no warning of the missing device tool in the table"
echo "fleet_test: passed"
