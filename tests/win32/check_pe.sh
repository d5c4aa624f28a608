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

# Resource directory entries, told apart by their indentation in objdump's
# listing: a type entry has three blanks after its offset, a name entry five.
# (Tracking the last "Type Table"/"Name Table" header instead goes wrong once a
# named type such as "EXE" comes before the numbered ones.)
has_resource() {  # TYPE_PATTERN NAME_PATTERN
  echo "$headers" | awk -v type="$1" -v name="$2" '
    /^[0-9a-f]+   Entry: / { inside = ($0 ~ type); next }
    inside && /^[0-9a-f]+     Entry: / && $0 ~ name { found = 1 }
    END { exit found ? 0 : 1 }'
}
# Type 24 (RT_MANIFEST), name 1: the manifest the loader reads for an .exe.
has_resource 'ID: 0x000018,' 'ID: 0x000001,' || fail "no manifest resource (type 24, id 1)"
# Type "EXE", name 133: the resume stub the program writes out before a restart.
has_resource 'name: .*: EXE,' 'ID: 0x000085,' || fail "no resume stub resource (type EXE, id 133)"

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
