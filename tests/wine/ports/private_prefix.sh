# Sourced by the Wine script tests that change their prefix (a restart, another
# Windows version): they work in a private copy of the test prefix with a
# wineserver of their own, both gone when the script ends. Sets root, work and
# run (a program under Wine in the copy, input from /dev/null).
root=$(cd "$(dirname "$0")/../../.." && pwd)
source_prefix=${QUORVEL_WINEPREFIX:-${WINEPREFIX:-$root/build/wine-prefix}}
work=$(mktemp -d)
export QUORVEL_WINEPREFIX="$work/prefix" WINEPREFIX="$work/prefix"
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
"$root/scripts/copy-wine-prefix.sh" "$source_prefix" "$work/prefix"
run() { "$root/scripts/wine-run.sh" "$@" </dev/null; }
