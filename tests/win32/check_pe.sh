#!/bin/sh
# Checks what Quorvel.exe must be without running it: a 32-bit PE for the GUI
# subsystem that imports only DLLs every Windows has (the C/C++ runtime linked
# in, nothing to ship beside it), carrying the application manifest that asks
# for administrator rights and declares DPI awareness without supported-OS
# entries.
# Usage: check_pe.sh path/to/Quorvel.exe
set -u

exe=${1:?usage: check_pe.sh path/to/Quorvel.exe}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
objcopy=${OBJCOPY:-i686-w64-mingw32-objcopy}
failures=0

fail() {
  echo "check_pe: $exe: $*" >&2
  failures=$((failures + 1))
}

headers=$("$objdump" -p "$exe") || { echo "check_pe: cannot read $exe" >&2; exit 1; }

echo "$headers" | grep -q 'file format pei-i386$' || fail "not a 32-bit x86 PE (file format pei-i386)"
echo "$headers" | grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]' || fail "subsystem is not Windows GUI (2)"

# DLLs that come with Windows itself; anything else would have to travel with
# the program.
system_dlls='kernel32 user32 gdi32 gdiplus advapi32 ole32 oleaut32 shell32 shlwapi comctl32 comdlg32 msvcrt
setupapi wbemuuid version ws2_32 crypt32 uxtheme winmm rpcrt4 ntdll'
imports=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | sed 's/\.dll$//')
[ -n "$imports" ] || fail "no import table found"
for dll in $imports; do
  case " $(echo $system_dlls) " in
    *" $dll "*) ;;
    *) fail "imports $dll.dll, which is not a system DLL" ;;
  esac
done

# Resource type 24 (RT_MANIFEST), name 1: the manifest the loader reads for an .exe.
echo "$headers" | awk '
  /Type Table:/ { level = "type" }
  /Name Table:/ { level = "name" }
  /Entry: ID: 0x000018,/ && level == "type" { manifest = 1; next }
  /Entry: ID:/ && level == "type" { manifest = 0 }
  manifest && level == "name" && /Entry: ID: 0x000001,/ { found = 1 }
  END { exit found ? 0 : 1 }' || fail "no manifest resource (type 24, id 1)"

# The manifest's words, read from the resource section's raw bytes.
rsrc=$(mktemp)
trap 'rm -f "$rsrc"' EXIT
if "$objcopy" -O binary --only-section=.rsrc "$exe" "$rsrc" 2>/dev/null; then
  grep -q 'level="requireAdministrator"' "$rsrc" || fail "manifest does not require administrator rights"
  grep -Eq '<dpiAware[^>]*>[[:space:]]*true[[:space:]]*</dpiAware>' "$rsrc" || fail "manifest does not declare dpiAware true"
  grep -q 'Microsoft.Windows.Common-Controls' "$rsrc" || fail "manifest lacks the common controls 6 dependency"
  ! grep -q 'supportedOS' "$rsrc" || fail "manifest lists supportedOS entries"
else
  fail "cannot extract the .rsrc section"
fi

if [ "$failures" -ne 0 ]; then
  echo "check_pe: $failures problem(s)" >&2
  exit 1
fi
echo "check_pe: $exe: ok"
