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

# A medium for the T-100 on every Windows (no OS list: Windows 2000 has no OS
# tag): a tool that restarts after itself, a driver that restarts after its
# install, and a tool installed last.
mkdir -p "$work/medium/Lib" "$work/medium/I386/Tool" "$work/medium/I386/Audio" "$work/medium/I386/Note"
cp "$src/media/Lib/Language.ini" "$src/media/Lib/SoftwareCatalog.ini" "$work/medium/Lib/"
cat > "$work/medium/Lib/Omnirun.ini" <<'INI'
[OS_Language_Tag]
0409=ENG
[Driver_CD]
Model=T-100
System_Type=32BIT, 64BIT
[Items]
Item_Quantity=3
[Item_1]
Type=DRIVER
Catalog=Driver
Title_ENG=Audio Driver
DisplayVersion=2.0.0.0
Slient_Install_Cmd=\I386\Audio\Setup.exe%%/s
RBTAFTINST=1
HW_ID_Quantity=1
HW_ID_1=PCI\VEN_1234&DEV_0001
Version_1=2.0.0.0
Date_1=1-1-2012
[Item_2]
Type=RECOMMENDED_APPLICATION
Catalog=Utility
Title_ENG=Tool
DisplayVersion=1.0
Slient_Install_Cmd=\I386\Tool\Setup.exe%%/s
Version=1.0
Version_Path=SOFTWARE\Vendor\Tool
Restart=1
[Item_3]
Type=RECOMMENDED_APPLICATION
Catalog=Utility
Title_ENG=Notes
DisplayVersion=3.0
Slient_Install_Cmd=\I386\Note\Setup.exe%%/s
Version=3.0
Version_Path=SOFTWARE\Vendor\Notes
INI
for program in I386/MvInsDrv.exe I386/MvStart.exe I386/MvStar64.exe I386/MvShell.exe I386/Kbprobe.exe \
    I386/Tool/Setup.exe I386/Audio/Setup.exe I386/Note/Setup.exe Lib/Pickup.exe Lib/Pickup.ini; do
  printf 'MZ' > "$work/medium/$program"
done

# What the installers change, for a 32-bit program on 32-bit and on 64-bit Windows.
for bits in 32 64; do
  node='SOFTWARE'
  [ "$bits" = 64 ] && node='SOFTWARE\Wow6432Node'
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\%s\\Vendor]\r\n"Tool"="1.0"\r\n' "$node" \
    > "$work/tool$bits.reg"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\%s\\Vendor]\r\n"Notes"="3.0"\r\n' "$node" \
    > "$work/notes$bits.reg"
done

rehearse() {
  name=$1
  os=$2
  bits=$3
  cat > "$work/$name.ini" <<INI
[OS]
$os
[Board]
Product=T-100
[Devices]
Device1=PCI\\VEN_1234&DEV_0001&SUBSYS_00011234&REV_01|{4d36e96c-e325-11ce-bfc1-08002be10318}\\0001|1.0.0.0|1-1-2010|Vendor
[Program:\\I386\\Audio\\Setup.exe]
Ms=30000
Driver=PCI\\VEN_1234&DEV_0001|2.0.0.0|1-1-2012|Vendor
[Program:\\I386\\Tool\\Setup.exe]
Reg=tool$bits.reg
[Program:\\I386\\Note\\Setup.exe]
Reg=notes$bits.reg
INI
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
# Windows 2000 keeps its Windows folder in C:\WINNT, and the resume folder in
# the user's temporary folder.
[ -s "$work/win2000/C/WINNT/MvShell.log" ] || fail "no MvShell.log in C:\\WINNT"
[ -d "$work/win2000/C/Documents and Settings/User/Local Settings/Temp/Omnirun" ] || fail "no resume folder on 2000"
echo "install_every_windows_test: ok"
