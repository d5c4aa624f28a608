#!/bin/sh
# The version probes after winecfg -v, in a private copy of the test prefix
# (the shared prefix stays Windows 7). Without a supported-OS manifest Windows
# 10 and 8.1 report 6.2, so both must read as "WNT_6.2" and Win8.
# A 64-bit prefix refuses winecfg -v winxp (exit code 1), so Windows XP cannot
# be checked here.
# Usage: version_facts_test.sh VERSION_FACTS_PROGRAM.exe
set -eu
program=${1:?usage: version_facts_test.sh VERSION_FACTS_PROGRAM.exe}
. "$(dirname "$0")/private_prefix.sh"
wineserver -p >/dev/null 2>&1 </dev/null
# The first program starts the prefix's services, which would hold a pipe open.
run cmd.exe /c exit >/dev/null 2>&1

failed=0
check() {
  version=$1 expected=$2
  run winecfg -v "$version" >/dev/null 2>&1 || { echo "version_facts_test: winecfg -v $version failed"; failed=1; return; }
  run "$program" >"$work/out.txt" 2>&1 || true
  got=$(tr -d '\r' <"$work/out.txt")
  case "$got" in
    $expected) echo "version_facts_test: $version: $got" ;;
    *) echo "version_facts_test: $version: got '$got', expected '$expected'"; failed=1 ;;
  esac
}
check win10 'os "WNT_6.2" release Win8 read 1 64bit 1'
check win81 'os "WNT_6.2" release Win8 read 1 64bit 1'
check win7 'os "WNT_6.1_*" release Win7 read 1 64bit 1'
exit $failed
