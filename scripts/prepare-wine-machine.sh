#!/usr/bin/env bash
# Makes a Wine prefix look like a Morvant M-540 that the sample medium serves,
# so that the medium offers something real there: the board name, the
# notebook's devices (ROOT-enumerated, with the sample medium's hardware IDs
# and older drivers), UAC on, and older versions of two sample applications
# (Touchpad Utility 3.1.0 installed by Windows Installer from its package).
# It mirrors the machine of docs/profiles/m540-rehearsal-win7-x64.ini, except
# that the Windows 7 update KB2533623 is not installed yet.
#
# Usage: scripts/prepare-wine-machine.sh PREFIX [MODEL]
#   PREFIX  the prefix to prepare; when it does not exist it is first copied
#           from the set-up prefix (QUORVEL_WINEPREFIX, or build/wine-prefix)
#   MODEL   the baseboard model (default M-540)
#
# Running it again gives the same machine: whatever the sample installers put
# there (applications, driver values, the update) is taken away first, and the
# devices are set, not added. Needs the Windows tree (scripts/build.sh windows)
# for tests/wine/tools' quorvel-devices.exe and the older Touchpad Utility's
# package (tools/medium/packages).
#
# Wine takes the board name from /sys/class/dmi, which a prefix cannot hold:
# the model is written to PREFIX/quorvel-board-name, and scripts/wine-run.sh
# runs every program of such a prefix with tests/wine/tools/with-board-name.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:?usage: prepare-wine-machine.sh PREFIX [MODEL]}
model=${2:-M-540}
devices_tool=$root/build/windows/tests/wine/tools/quorvel-devices.exe
old_touchpad=$root/build/windows/tools/medium/packages/TouchpadUtility-3.1.0.msi
for needed in "$devices_tool" "$old_touchpad"; do
  [ -f "$needed" ] || { echo "prepare-wine-machine: no $needed (scripts/build.sh windows)" >&2; exit 2; }
done

if [ ! -d "$prefix" ]; then
  mkdir -p "$(dirname "$prefix")"
  "$root/scripts/copy-wine-prefix.sh" "${QUORVEL_WINEPREFIX:-$root/build/wine-prefix}" "$prefix"
fi
prefix=$(cd "$prefix" && pwd)
export QUORVEL_WINEPREFIX=$prefix WINEPREFIX=$prefix
# The steps below need no board name.
rm -f "$prefix/quorvel-board-name"
run() { "$root/scripts/wine-run.sh" "$@" </dev/null; }

# The applications: every trace of the sample installers goes (the products
# of the medium's Windows Installer packages through Windows Installer, which
# ends with an error for a product that is not there), then the older Power
# Manager is put in as its installer leaves it and the older Touchpad Utility
# installed from its package. A 32-bit program's view of HKLM\SOFTWARE is
# Wow6432Node.
uninstall='HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
power_guid='{6C1F0B4E-3A7D-4C2B-9F5E-1D2A3B4C5D6E}'
touchpad_guid='{2D4E6F80-1A3B-4C5D-8E9F-0A1B2C3D4E5F}'
msi_products=("$touchpad_guid" '{9E3B5D71-2C4A-4F8E-B6D1-7A9C0E2F4B36}' '{3F6A8C20-5E7B-4D91-B2A4-C8E0F1D3A597}')
for product in "${msi_products[@]}"; do run msiexec /x "$product" /qn /norestart > /dev/null 2>&1 || true; done
for folder in "Program Files" "Program Files (x86)"; do rm -rf "$prefix/drive_c/$folder/Morvant"; done
power_folder="$prefix/drive_c/Program Files (x86)/Morvant/Power Manager"
mkdir -p "$power_folder"
printf 'Morvant Power Manager 2.0.0\r\n' > "$power_folder/PowerManager.exe"
reg_file="$prefix/drive_c/windows/temp/quorvel-machine.reg"
mkdir -p "$(dirname "$reg_file")"
{
  echo 'Windows Registry Editor Version 5.00'
  echo
  echo '[-HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\Morvant]'
  for key in "$power_guid" MorvantDVDPlayer MorvantBDPlayer MorvantHotkey MorvantRecovery KB2533623 KB2686509; do
    echo "[-$uninstall\\$key]"
  done
  echo
  # No installation is under way: see the 64-bit view's resume key below.
  echo '[-HKEY_LOCAL_MACHINE\SOFTWARE\Omnirun]'
  echo '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run]'
  echo '"Omnirun"=-'
  echo '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run]'
  echo '"VuDidIvi"=-'
  echo
  echo '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System]'
  echo '"EnableLUA"=dword:00000001'
  echo
  echo '[HKEY_LOCAL_MACHINE\SOFTWARE\Wow6432Node\Morvant]'
  echo '"PowerManager"="2.0.0"'
  echo
  echo "[$uninstall\\$power_guid]"
  echo '"DisplayName"="Morvant Power Manager"'
  echo '"DisplayVersion"="2.0.0"'
  echo '"Publisher"="Morvant"'
  echo '"InstallLocation"="C:\\Program Files (x86)\\Morvant\\Power Manager"'
} | sed 's/$/\r/' > "$reg_file"
run regedit /S 'C:\windows\temp\quorvel-machine.reg'
rm -f "$reg_file"
run msiexec /i "Z:$(printf '%s' "$old_touchpad" | tr / '\\')" /qn /norestart ||
  { echo "prepare-wine-machine: Windows Installer could not install $old_touchpad" >&2; exit 1; }
# regedit here is a 32-bit program: what Windows keeps in the 64-bit view (the
# updates' servicing packages, and UAC's switch, which Windows shares between
# the views) is written with reg's /reg:64. A key that is not there is fine.
packages='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Component Based Servicing\Packages'
for kb in KB2533623 KB2686509; do
  run reg delete "$packages\Package_for_${kb}~31bf3856ad364e35~amd64~~6.1.1.0" /reg:64 /f > /dev/null 2>&1 || true
done
run reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System' /v EnableLUA /t REG_DWORD /d 1 \
  /reg:64 /f > /dev/null
# The prefix is a copy of the set-up prefix, where the resume stub's and the
# logon hook's tests write the resume key (in both views) and the Run values
# while they run: a copy taken then keeps them, and the machine's first
# restart would resume another test's program, since the stub reads the
# 64-bit view's key first. A prepared machine has no installation under way.
run reg delete 'HKLM\SOFTWARE\Omnirun' /reg:64 /f > /dev/null 2>&1 || true

# The devices, in the order of the rehearsal profile: chipset (same driver as
# the medium's), audio, LAN, fingerprint (older drivers), card reader and
# Bluetooth adapter (no driver), camera.
run "$devices_tool" set --name MORVANT \
  --device 'PCI\VEN_8086&DEV_1C10&SUBSYS_04A21028&REV_05|9.2.0.1030|6-10-2011|Intel' \
  --device 'HDAUDIO\FUNC_01&VEN_10EC&DEV_0269&SUBSYS_102804A2&REV_1001|6.0.1.6300|5-20-2011|Realtek Semiconductor Corp.' \
  --device 'PCI\VEN_10EC&DEV_8168&SUBSYS_00011028&REV_06|7.48.810.2011|8-10-2011|Realtek' \
  --device 'PCI\VEN_10EC&DEV_5209&SUBSYS_04A21028&REV_01|||' \
  --device 'USB\VID_0BDA&PID_58B0&REV_5812|6.1.7600.0032|9-16-2010|Realtek' \
  --device 'USB\VID_0A5C&PID_21E6&REV_0112|||' \
  --device 'USB\VID_138A&PID_0011&REV_0078|4.0.12.0|2-2-2011|Synaptics' > /dev/null

printf '%s\n' "$model" > "$prefix/quorvel-board-name"
echo "prepared: $prefix (a $model; its programs run with that board name through scripts/wine-run.sh)"
