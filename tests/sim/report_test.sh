#!/bin/sh
# quorvel-sim report on the logs of rehearsals: every item's verdict, the step
# a restart came after, the restart lists and the restart count agree with
# what the rehearsal's JSON says; then the three rehearsals' main logs appended
# into one, as a machine keeps them over months, and the HTML is one page
# with nothing fetched from elsewhere.
# Usage: report_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "report_test: $*" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to read the JSON"

# The medium with stand-ins for its programs (the simulated machine runs them
# by their names, not their contents).
sh "$src/scripts/stand-in-medium.sh" "$src/media" "$work/medium"

# The profiles, with exit codes the report must find in the shell's log: the
# Bluetooth installer, which never takes effect, ends with 1603 each time, and
# the fingerprint reader's with 3010 (done, restart needed).
cp -r "$src/docs/profiles" "$work/profiles"
python3 - "$work/profiles/m540-rehearsal-win7-x64.ini" <<'EOF2'
import sys
path = sys.argv[1]
text = open(path).read()
for section, line in (("[Program:\\I386\\Bluetooth\\Setup.exe]", "ExitBefore=1603"),
                      ("[Program:\\I386\\Fingerprint\\Setup.exe]", "Exit=3010")):
    assert section in text, section
    text = text.replace(section, section + "\n" + line)
open(path, "w").write(text)
EOF2

rehearse() {  # name profile [options...]
  name=$1; profile=$2; shift 2
  "$sim" install --medium "$work/medium" --machine "$work/profiles/$profile.ini" --root "$work/$name" "$@" \
    > "$work/$name.json" || fail "rehearsal $name failed"
  "$sim" report --format json "$work/$name" > "$work/$name.report.json" || fail "report of $name failed"
  "$sim" report "$work/$name" > "$work/$name.report.txt" || fail "text report of $name failed"
}
rehearse win7 m540-rehearsal-win7-x64
rehearse xp m560-rehearsal-xp-x86 --answer-reboot yes
rehearse win7-some m540-rehearsal-win7-x64 --untick 14,8

python3 - "$work" <<'EOF2' || fail "a report disagrees with its rehearsal: see above"
import json, sys
work = sys.argv[1]
for name in ("win7", "xp", "win7-some"):
    rehearsal = json.load(open(f"{work}/{name}.json"))
    report = json.load(open(f"{work}/{name}.report.json"))
    runs, starts = rehearsal["runs"], report["starts"]
    assert len(starts) == len(runs), (name, len(starts), len(runs))
    # Restarts prepared with a resume key (the last restart question's Yes is not one).
    restarts = sum(1 for r in runs if r["restartList"] is not None)
    assert len(report["installations"]) == 1, (name, report["installations"])
    inst = report["installations"][0]
    assert inst["restarts"] == restarts, (name, inst["restarts"], restarts)
    assert report["unknownLines"] == 0, (name, report["unknown"])
    for i, (run, start) in enumerate(zip(runs, starts)):
        where = f"{name} start {i + 1}"
        assert start["resumed"] == run["resumed"], where
        assert start["waitingList"] == run["waitingList"], (where, start["waitingList"], run["waitingList"])
        if run["resumed"] and run["contFlag"]:
            assert start["contFlag"] == run["contFlag"], (where, start["contFlag"], run["contFlag"])
        assert (start["end"] == "restart") == (run["restartList"] is not None), (where, start["end"], run["end"])
        if run["restartList"] is not None:
            assert start["restartList"] == run["restartList"], (where, start["restartList"], run["restartList"])
        assert start["gate"] == ("passed" if run["gate"] == "pass" else start["gate"]), where
        # Ticked: the list read back in a resumed start; in the first, the rows the user left ticked.
        if run["resumed"]:
            assert "@".join(start["ticked"]) == run["waitingList"], (where, start["ticked"])
        else:
            checked = sorted(str(r["number"]) for r in run["rows"] if r["checked"])
            assert sorted(start["ticked"]) == checked, (where, start["ticked"], checked)
        # The boxes the log tells of: the wrong items' and the two questions.
        shown = " | ".join(start["messageBoxes"])
        for box in run["messageBoxes"]:
            if box["text"].startswith("#2 : Wrong item type"):
                assert '"%s"' % box["text"] in shown, (where, box, shown)
            elif box["text"].endswith("?") and box["answer"] in ("yes", "no"):
                word = box["answer"].capitalize()
                assert ("answered " + word) in shown, (where, box, shown)
        # Every row the worker ended, with the report's verdict for it.
        verdicts = {item["number"]: item for item in start["items"]}
        for row in run["rows"]:
            outcome = row["outcome"]
            if outcome not in ("done", "failed", "reboot"):
                assert row["number"] not in verdicts or verdicts[row["number"]]["verdict"] == "UNFINISHED", \
                    (where, row, verdicts.get(row["number"]))
                continue
            item = verdicts.get(row["number"])
            assert item is not None, (where, "no item for row", row)
            assert item["title"] == row["title"], (where, item["title"], row["title"])
            if outcome == "done":
                assert item["verdict"] == "DONE" and not item["restartAfter"], (where, row, item["verdict"])
            elif outcome == "failed":
                assert item["verdict"] == "FAILED" and item["attempts"] == 5, (where, row, item["verdict"])
                assert item["snapshot"] == f"MvCD_Item_{row['number']}.jpg", (where, item["snapshot"])
                installs = [s for s in item["steps"] if s["kind"] == "install"]
                assert [s["attempt"] for s in installs] == [1, 2, 3, 4, 5], (where, installs)
                assert all(s["verification"] == "mismatch" for s in installs), where
            else:
                # REBOOT: a restart between the steps, or after the finished item.
                flag = run["rebootFlag"]
                after = {0: "finished item", 1: "pre-check", 2: "uninstall", 3: "install"}[flag]
                assert item["restartAfter"] == after, (where, item["restartAfter"], after)
                assert item["verdict"] == ("DONE" if flag == 0 else "RESTART"), (where, item["verdict"])
        # No item the rehearsal did not end appears as ended.
        ended = {row["number"] for row in run["rows"] if row["outcome"] in ("done", "failed", "reboot")}
        for number, item in verdicts.items():
            assert number in ended, (where, "extra item", number, item["verdict"])
        # The steps that ran have the starter's time and the exit code the
        # shell's log has for them: what the profile makes each program end with.
        have_shell = any(f["name"] == "MvShell.log" for f in report["files"])
        for item in start["items"]:
            for step in item["steps"]:
                if not step["ran"]:
                    continue
                assert step["durationMs"] is not None, (where, step)
                if not have_shell:
                    assert step["exitCode"] is None and "missing" in step["exitNote"], (where, step)
                    continue
                want = 0
                if name.startswith("win7") and step["kind"] == "install":
                    want = {"Bluetooth Driver": 1603, "Fingerprint Reader Driver": 3010}.get(item["title"], 0)
                assert step["exitCode"] == want, (where, item["title"], step["kind"], step["exitCode"], want)
    last = starts[-1]
    answer = "Yes" if name == "xp" else "No"
    assert last["finalQuestion"] == f"restart now? answered {answer}", (name, last["finalQuestion"])
    assert report["uac"].startswith("restored"), (name, report["uac"])
    # A resumed start says what brought it back: the stub on Windows 7, Pickup on XP.
    tool = "Pickup.exe" if name == "xp" else "VuDidIvi.exe"
    for start in starts[1:]:
        assert tool in start["startedBy"], (name, start["startedBy"])
print("rehearsal reports agree")
EOF2

# The summary comes first in the text, and names the failed item with its reason.
head -n 3 "$work/win7.report.txt" | grep -q '^Installation 1: ' || fail "the text does not start with the summary"
grep -q '^  failed: Item_14 Bluetooth Driver: after 5 install attempts' "$work/win7.report.txt" ||
  fail "the text summary does not name the failed item: $(head -n 6 "$work/win7.report.txt")"

# Three installations in one main log: the XP one and the second Windows 7
# one appended after the first, without their byte-order marks, as the
# program appends to an existing log.
mkdir -p "$work/three"
cat "$work/win7/C/Windows/MvCDProc.log" > "$work/three/MvCDProc.log"
tail -c +3 "$work/xp/C/Windows/MvCDProc.log" >> "$work/three/MvCDProc.log"
tail -c +3 "$work/win7-some/C/Windows/MvCDProc.log" >> "$work/three/MvCDProc.log"
"$sim" report --format json "$work/three" > "$work/three.json" || fail "report of three installations failed"
python3 - "$work" <<'EOF2' || fail "the report of three installations is wrong: see above"
import json, sys
work = sys.argv[1]
three = json.load(open(f"{work}/three.json"))
parts = [json.load(open(f"{work}/{n}.report.json")) for n in ("win7", "xp", "win7-some")]
assert len(three["installations"]) == 3, three["installations"]
assert len(three["starts"]) == sum(len(p["starts"]) for p in parts), len(three["starts"])
for got, part in zip(three["installations"], parts):
    want = part["installations"][0]
    for key in ("starts", "offered", "installed", "failed", "restarts", "end"):
        assert got[key] == want[key], (key, got[key], want[key])
assert three["unknownLines"] == 0, three["unknown"]
print("three installations apart")
EOF2

# The HTML page: one file, the snapshot inside it, nothing from the network.
"$sim" report --format html --out "$work/win7.html" "$work/win7" || fail "HTML report failed"
grep -q 'src="data:image/jpeg;base64,' "$work/win7.html" || fail "the HTML has no embedded snapshot"
if grep -Eiq '(src|href)="(https?:)?//' "$work/win7.html"; then fail "the HTML fetches something from elsewhere"; fi
grep -q 'Item_14 Bluetooth Driver' "$work/win7.html" || fail "the HTML does not name the failed item"

# Bad use: exit code 2 and a message; a folder without logs: exit code 1.
if "$sim" report --format pdf "$work/win7" 2>/dev/null; then fail "--format pdf was accepted"; fi
mkdir -p "$work/empty"
status=0; "$sim" report "$work/empty" 2>"$work/empty.err" || status=$?
[ "$status" -eq 1 ] || fail "a folder without logs gave exit code $status"
grep -q 'no log files found' "$work/empty.err" || fail "a folder without logs: $(cat "$work/empty.err")"
echo "report_test: ok"
