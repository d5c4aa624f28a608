#!/bin/sh
# quorvel-sim install end to end: the sample medium rehearsed on the Windows 7
# 64-bit and the Windows XP rehearsal profiles, and the exit code and message
# of bad options.
# Usage: install_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to read the JSON"

# The sample medium's interface texts: every key in every language's section.
python3 - "$src/media/Lib/Language.ini" <<'EOF' || fail "Language.ini: see above"
import sys
raw = open(sys.argv[1], "rb").read()
assert raw[:2] == b"\xff\xfe", "no UTF-16LE byte-order mark"
sections, current = {}, None
for line in raw[2:].decode("utf-16-le").split("\r\n"):
    if line.startswith("["):
        current = sections.setdefault(line.strip("[]"), {})
    elif "=" in line and current is not None:
        key, value = line.split("=", 1)
        current[key] = value
keys = ("INSTALLING DONE FAILED NOTSUITABLE INSTALLNOW CHOOSEONE REBOOT WRONGTYPE CANCELINSTALL APNAME TITLE "
        "DESCRIPTION NAME VERSION STATUS SIZE1 SIZE2 SELECT1 SELECT2 SELECT3 SELECT3S INSTALL CANCEL CATALOG_1 "
        "CATALOG_2 CATALOG_3 CATALOG_4 CATALOG_5 CATALOG_6 SELECTALL DRIVER APPLICATION NOITEMS NORESUME").split()
tags = "ARA CHT GER ENG FRN ITN JPN KOR RUS CHS POR SPA".split()
assert sorted(sections) == sorted(tags), sorted(sections)
for tag in tags:
    missing = [k for k in keys if not sections[tag].get(k)]
    assert not missing, (tag, missing)
EOF

# The medium with its own programs where the build's medium has them (the
# simulated machine runs them by their names, not their contents): the tools,
# the engine packages (tools/medium/packages), and the sample installer beside
# each INI file that says what it does.
sh "$src/scripts/stand-in-medium.sh" "$src/media" "$work/medium"

"$sim" install --medium "$work/medium" --machine "$src/docs/profiles/m540-rehearsal-win7-x64.ini" \
  --root "$work/win7" > "$work/win7.json" || fail "install on Windows 7 failed"
python3 - "$work/win7.json" <<'EOF' || fail "Windows 7 rehearsal: see above"
import json, sys
d = json.load(open(sys.argv[1]))
runs = d["runs"]
ends = [r["end"] for r in runs]
assert ends.count("restart") >= 2 and ends[-1] == "quit", ends
assert not runs[0]["resumed"] and all(r["resumed"] for r in runs[1:]), [r["resumed"] for r in runs]
for before, after in zip(runs, runs[1:]):
    assert after["waitingList"] == before["restartList"], (before["restartList"], after["waitingList"])
    assert after["contFlag"] == before["rebootFlag"], (before["rebootFlag"], after["contFlag"])
# The first start asks before installing; the last one asks to restart.
install = [b for b in runs[0]["messageBoxes"] if b["text"].endswith("Start now?")]
assert [b["answer"] for b in install] == ["yes"], runs[0]["messageBoxes"]
assert not any(b["text"].endswith("Start now?") for run in runs[1:] for b in run["messageBoxes"])
assert runs[-1]["messageBoxes"][-1] == {"text": "Restart the computer now?", "answer": "no"}, runs[-1]["messageBoxes"]
# Every row ticked at the start ends done, except the Bluetooth driver, which
# never verifies, and the audio driver, which restarts the machine after itself
# and keeps showing so.
ticked = {row["number"] for row in runs[0]["rows"] if row["checked"]}
outcome = {}
for run in runs:
    for row in run["rows"]:
        if row["outcome"] not in ("offered", "installed"):
            outcome[row["number"]] = row["outcome"]
assert set(outcome) == ticked and len(ticked) >= 5, (ticked, outcome)
assert outcome.pop(14) == "failed" and outcome.pop(2) == "reboot", outcome
assert set(outcome.values()) == {"done"}, outcome
assert not any(row["outcome"] == "installing" for run in runs for row in run["rows"])
# The restarts come back through the resume stub in the user's Run key.
stub = [p for p in d["programs"] if p["run"] is None and p["path"].lower().endswith("vudidivi.exe")]
assert len(stub) == ends.count("restart"), d["programs"]
# The failing driver's installer ran five times, then the desktop was kept.
bluetooth = [p for p in d["programs"] if p["path"].lower().endswith("\\bluetooth\\setup.exe")]
assert len(bluetooth) == 5, bluetooth
f = d["final"]
assert f["omnirunKey"] is False and f["runValue"] is False and f["pickupRunValue"] is False, f
assert f["stubFile"] is False and f["showDesktopFile"] is False, f
assert f["enableLUA"] == 1 and f["savedEnableLUA"] is None and not f["savedEnableLUAMissing"], f
assert [s.lower() for s in f["snapshots"]] == ["c:\\windows\\mvcd_item_14.jpg"], f
EOF
# One main log for all the starts.
[ -s "$work/win7/C/Windows/MvCDProc.log" ] || fail "no main log"

"$sim" install --medium "$work/medium" --machine "$src/docs/profiles/m560-rehearsal-xp-x86.ini" \
  --root "$work/xp" --answer-reboot yes > "$work/xp.json" || fail "install on Windows XP failed"
python3 - "$work/xp.json" <<'EOF' || fail "Windows XP rehearsal: see above"
import json, sys
d = json.load(open(sys.argv[1]))
runs = d["runs"]
ends = [r["end"] for r in runs]
assert ends.count("restart") >= 2, ends
# German texts; the final question answered yes restarts the machine once more.
last = runs[-1]["messageBoxes"][-1]
assert last == {"text": "Computer jetzt neu starten?", "answer": "yes"}, runs[-1]["messageBoxes"]
pickup = [p for p in d["programs"] if p["run"] is None and p["path"].lower().endswith("\\omnirun\\pickup.exe")]
assert len(pickup) == ends.count("restart"), d["programs"]
assert not any(p["path"].lower().endswith("vudidivi.exe") for p in d["programs"]), d["programs"]
# Pickup.exe finds nothing left after the last restart and removes its Run value.
assert d["final"]["omnirunKey"] is False and d["final"]["pickupRunValue"] is False, d["final"]
EOF

# Bad options end with exit code 2 and say what is wrong.
bad() {
  expected=$1
  shift
  if "$sim" install "$@" > /dev/null 2> "$work/err"; then fail "accepted: $*"; else code=$?; fi
  [ "$code" -eq 2 ] || fail "exit code $code for: $*"
  grep -qF -e "$expected" "$work/err" || fail "message for $*: $(cat "$work/err")"
}
profile="$src/docs/profiles/m540-rehearsal-win7-x64.ini"
bad "bad value for --tick: 3,x" --medium "$work/medium" --machine "$profile" --root "$work/r" --tick 3,x
bad "bad value for --answer-install: maybe" --medium "$work/medium" --machine "$profile" --root "$work/r" \
  --answer-install maybe
bad "bad value for --max-restarts: -1" --medium "$work/medium" --machine "$profile" --root "$work/r" --max-restarts -1
bad "--tick and --untick cannot be used together" --medium "$work/medium" --machine "$profile" --root "$work/r" \
  --tick 2 --untick 3
bad "unknown option --tik" --medium "$work/medium" --machine "$profile" --root "$work/r" --tik 2
bad "holds no Lib\\Omnirun.ini" --medium "$work" --machine "$profile" --root "$work/r"
printf '[Program:\\I386\\Audio\\Setup.exe]\nExt=1\n' > "$work/bad.ini"
bad "Ext" --medium "$work/medium" --machine "$work/bad.ini" --root "$work/r"
echo "install_test: ok"
