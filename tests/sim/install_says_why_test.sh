#!/bin/sh
# quorvel-sim install does only what a user can do and says when it cannot:
# each case shows its message on standard error and its exit code, and the
# report's outcomes come from what the worker decided.
# Usage: install_says_why_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { printf "install_says_why_test: %s\n" "$*" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to read the JSON"

. "$src/tests/sim/t100_medium.sh"
make_t100_medium
win7='Version=6.1.7601
ServicePack=1.0
Edition=0x30
Wow64=1'
xp='Version=5.1.2600
ServicePack=3.0
Wow64=0'

# rehearse NAME EXPECTED_EXIT EXPECTED_MESSAGE [OPTION...]: runs install on
# $work/NAME.ini; checks the exit code and that standard error says the
# message (empty: says nothing).
rehearse() {
  name=$1
  expected=$2
  message=$3
  shift 3
  code=0
  "$sim" install --medium "${medium:-$work/medium}" --machine "$work/$name.ini" --root "$work/$name" "$@" \
    > "$work/$name.json" 2> "$work/$name.err" || code=$?
  [ "$code" -eq "$expected" ] || fail "$name: exit code $code, expected $expected: $(cat "$work/$name.err")"
  if [ -z "$message" ]; then
    [ ! -s "$work/$name.err" ] || fail "$name: said on standard error: $(cat "$work/$name.err")"
  else
    grep -qF -e "$message" "$work/$name.err" || fail "$name: standard error lacks \"$message\": $(cat "$work/$name.err")"
  fi
}

# Everything is installed already: INSTALL is disabled, and the user cannot
# press it (nor switch UAC off by pressing it).
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Vendor]\r\n"Tool"="1.0"\r\n"Notes"="3.0"\r\n' \
  > "$work/installed.reg"
t100_profile "$work/none.ini" "$win7" 64 '[Registry]
Import1=installed.reg'
sed -i 's/|1\.0\.0\.0|1-1-2010|Vendor$/|2.0.0.0|1-1-2012|Vendor/' "$work/none.ini"
rehearse none 1 "the installation did not run to its end: INSTALL is disabled (the list has no row that can be ticked"
python3 - "$work/none.json" <<'PY' || fail "none: see above"
import json, sys
d = json.load(open(sys.argv[1]))
run = d["runs"][0]
assert len(d["runs"]) == 1 and run["installPressed"] is False and run["end"] == "quit", d["runs"]
assert run["rows"] and all(r["outcome"] == "installed" and not r["enabled"] for r in run["rows"]), run["rows"]
assert not any(b["text"] == "Choose at least one item to install." for b in run["messageBoxes"]), run["messageBoxes"]
assert d["final"]["enableLUA"] == 1 and d["final"]["savedEnableLUA"] is None and d["complete"] is False, d["final"]
PY

# A machine switched on with an installation to resume: the first start goes
# on by itself and is not clicked (the untick is not applied).
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Omnirun]\r\n"InstallWaitingList"="3"\r\n"RebootFlag"=dword:00000000\r\n"FullPathName"="D:\\\\Quorvel.exe"\r\n' \
  > "$work/pending.reg"
t100_profile "$work/pending.ini" "$win7" 64 '[Registry]
Import1=pending.reg'
rehearse pending 0 "" --untick 3
python3 - "$work/pending.json" <<'PY' || fail "pending: see above"
import json, sys
d = json.load(open(sys.argv[1]))
run = d["runs"][0]
assert run["resumed"] is True and run["installPressed"] is False and run["waitingList"] == "3", run
assert [(r["number"], r["outcome"]) for r in run["rows"] if r["checked"]] == [(3, "done")], run["rows"]
assert d["complete"] is True, d["incomplete"]
PY

# Restarts whose logon brings nothing back: each with its reason.
t100_profile "$work/norun.ini" "$win7
Without=UserRun" 64
rehearse norun 1 "the restart did not bring the program back: no logon hook was registered: the key HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run is missing"
t100_profile "$work/nomachinerun.ini" "$xp
Without=MachineRun" 32
rehearse nomachinerun 1 "no logon hook was registered: the key HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run is missing"
# The resume programs' folders lie in the Windows folder's Temp, which the
# program makes when it is missing: neither the user's temporary folder nor
# that one stops a resume.
for part in UserTemp WindowsTemp; do
  t100_profile "$work/no$part.ini" "$xp
Without=$part" 32
  rehearse "no$part" 0 ""
done
# A cleaner in the machine's RunOnce key runs before the hook at the logon:
# one takes the resume key away, one points it elsewhere.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\r\n"Cleaner"="C:\\\\Tools\\\\Cleaner.exe"\r\n' \
  > "$work/cleaner.reg"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Omnirun]\r\n' > "$work/keygone.reg"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Omnirun]\r\n"FullPathName"="E:\\\\Quorvel.exe"\r\n' \
  > "$work/elsewhere.reg"
for effect in keygone elsewhere; do
  t100_profile "$work/$effect.ini" "$win7" 64 "[Registry]
Import1=cleaner.reg
[Program:C:\\Tools\\Cleaner.exe]
Reg=$effect.reg"
done
rehearse keygone 1 "the resume key HKEY_LOCAL_MACHINE\\SOFTWARE\\Omnirun is gone: the logon hook C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe found nothing to start"
rehearse elsewhere 1 "the program the resume key names is not there: FullPathName is E:\\Quorvel.exe"
python3 - "$work/norun.json" <<'PY' || fail "norun: see above"
import json, sys
d = json.load(open(sys.argv[1]))
last = d["runs"][-1]
assert len(d["runs"]) == 1 and last["end"] == "not-resumed" and "no logon hook" in last["why"], last
assert d["complete"] is False and d["incomplete"].startswith("the restart did not bring"), d["incomplete"]
PY

# Too many restarts for --max-restarts.
t100_profile "$work/limit.ini" "$win7" 64
rehearse limit 1 "the installation was still going on after 1 restarts (--max-restarts)" --max-restarts 1

# A Language.ini without the section of the window's language: every status
# text is empty, and the outcomes still follow what the worker did.
cp -r "$work/medium" "$work/blank"
python3 - "$work/blank/Lib/Language.ini" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
text = raw[2:].decode("utf-16-le")
parts = text.split("\r\n[")
kept = [p for p in parts if not p.startswith("ENG]")]
open(sys.argv[1], "wb").write(b"\xff\xfe" + "\r\n[".join(kept).encode("utf-16-le"))
PY
t100_profile "$work/blanktexts.ini" "$win7" 64
medium="$work/blank" rehearse blanktexts 0 ""
python3 - "$work/blanktexts.json" <<'PY' || fail "blanktexts: see above"
import json, sys
d = json.load(open(sys.argv[1]))
rows = [r for run in d["runs"] for r in run["rows"] if r["outcome"] not in ("offered", "installed")]
assert rows and all(r["status"] == "" for r in rows), rows
assert {r["number"]: r["outcome"] for r in rows if r["outcome"] == "done"}.keys() >= {1, 3}, rows
assert not any(r["outcome"] == "failed" for r in rows), rows
assert all(i["installed"] for i in d["final"]["items"]), d["final"]["items"]
PY

# The last installer takes the driver back: the driver's row said DONE, and
# the machine at the end does not have it.
t100_profile "$work/undone.ini" "$win7" 64 'Driver=PCI\VEN_1234&DEV_0001|1.0.0.0|1-1-2010|Vendor'
rehearse undone 0 "item 1 ended DONE but is not installed on the machine at the end"
python3 - "$work/undone.json" <<'PY' || fail "undone: see above"
import json, sys
d = json.load(open(sys.argv[1]))
final = {i["number"]: (i["outcome"], i["installed"]) for i in d["final"]["items"]}
assert final[1] == ("done", False) and final[3] == ("done", True), final
PY
echo "install_says_why_test: ok"
