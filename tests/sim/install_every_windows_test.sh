#!/bin/sh
# quorvel-sim install on a fresh Windows 2000, XP, Vista, 7 and 8: profiles that
# name only the OS, the board, the devices and what the installers change
# rehearse a whole installation with its restarts, because every simulated
# machine has what a fresh installation of its Windows has.
# Usage: install_every_windows_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_every_windows_test: $*" >&2; exit 1; }
command -v python3 >/dev/null 2>&1 || fail "python3 is needed to read the JSON"

. "$src/tests/sim/t100_medium.sh"
make_t100_medium

rehearse() {
  name=$1
  os=$2
  bits=$3
  t100_profile "$work/$name.ini" "$os" "$bits"
  "$sim" install --medium "$work/medium" --machine "$work/$name.ini" --root "$work/$name" \
    > "$work/$name.json" 2> "$work/$name.err" || fail "$name: exit code $?: $(cat "$work/$name.err")"
  [ ! -s "$work/$name.err" ] || fail "$name: said on standard error: $(cat "$work/$name.err")"
  python3 - "$work/$name.json" "$name" <<'PY' || fail "$name: see above"
import json, sys
d = json.load(open(sys.argv[1]))
name = sys.argv[2]
runs = d["runs"]
ends = [r["end"] for r in runs]
assert ends == ["restart", "restart", "quit"], (name, ends)
assert d["complete"] is True and d["incomplete"] is None, (name, d["incomplete"])
assert runs[0]["installPressed"] and not runs[0]["resumed"], name
assert all(r["resumed"] and not r["installPressed"] for r in runs[1:]), name
assert runs[-1]["installationComplete"], name
final = {i["number"]: (i["outcome"], i["installed"]) for i in d["final"]["items"]}
# The tool's row shows the restart it asked for once it was done.
assert final == {1: ("done", True), 2: ("reboot", True), 3: ("done", True)}, (name, final)
tool = [r for run in runs for r in run["rows"] if r["number"] == 2 and r["outcome"] == "reboot"]
assert len(tool) == 1 and tool[0]["verified"] is True, (name, tool)
f = d["final"]
assert f["omnirunKey"] is False and f["runValue"] is False and f["stubFile"] is False, (name, f)
vista = name in ("vista", "win7", "win8")
assert f["enableLUA"] == (1 if vista else None), (name, f)
# Each restart comes back through the hook of its Windows, which starts the program.
logon = [p["path"].lower() for p in d["programs"] if p["run"] is None]
hook = "\\vudidivi.exe" if vista else "\\omnirun\\pickup.exe"
assert [p for p in logon if p.endswith(hook)] == [p for p in logon if not p.endswith("quorvel.exe")], (name, logon)
assert len([p for p in logon if p.endswith(hook)]) == 2 and logon.count("d:\\quorvel.exe") == 2, (name, logon)
PY
}

rehearse win2000 'Version=5.0.2195
ServicePack=4.0
Wow64=' 32
rehearse xp 'Version=5.1.2600
ServicePack=3.0
Wow64=0' 32
rehearse vista 'Version=6.0.6002
ServicePack=2.0
Wow64=0' 32
rehearse win7 'Version=6.1.7601
ServicePack=1.0
Edition=0x30
Wow64=1' 64
rehearse win8 'Version=6.2.9200
Wow64=1' 64
# Windows 2000 keeps its Windows folder in C:\WINNT, and with it the folder of
# the copy of Pickup.exe in its Temp.
[ -s "$work/win2000/C/WINNT/MvShell.log" ] || fail "no MvShell.log in C:\\WINNT"
[ -s "$work/win2000/C/WINNT/Temp/Omnirun/Pickup.exe" ] || fail "no copy of Pickup.exe in C:\\WINNT\\Temp\\Omnirun on 2000"
echo "install_every_windows_test: ok"
