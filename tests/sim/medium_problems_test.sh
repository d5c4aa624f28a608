#!/bin/sh
# quorvel-sim on media, profiles and logs it cannot use as they are: each gets
# a message on standard error and exit code 2, or, where the program itself
# goes on, a warning and exit code 0.
# Usage: medium_problems_test.sh QUORVEL_SIM SOURCE_DIR
set -eu
sim=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "medium_problems_test: $*" >&2; exit 1; }
profile="$src/docs/profiles/m540-win7-x64.ini"

# expect_exit CODE TEXT COMMAND...: the command ends with CODE and says TEXT on standard error.
expect_exit() {
  code=$1 text=$2
  shift 2
  rc=0
  timeout 20 "$@" > "$work/out" 2> "$work/err" || rc=$?
  [ "$rc" -eq "$code" ] || fail "exit $rc, not $code: $* ($(cat "$work/err"))"
  [ -z "$text" ] || grep -qF -- "$text" "$work/err" || fail "no \"$text\" from $*: $(cat "$work/err")"
}

fresh_medium() {
  rm -rf "$work/medium"
  cp -r "$src/media" "$work/medium"
  mkdir -p "$work/medium/I386"
  printf 'MZ' > "$work/medium/I386/MvInsDrv.exe"
  grep -rl '^\[Setup\]' "$work/medium/I386" | while read -r ini; do printf 'MZ' > "${ini%.ini}.exe"; done
  printf 'MZ' > "$work/medium/I386/Kbprobe.exe"
}

# A whole-medium model list without any element.
for models in ',' ' , '; do
  fresh_medium
  sed -i "s/^Model=M-540, M-560, D-900\$/Model=$models/" "$work/medium/Lib/Omnirun.ini"
  expect_exit 2 '[Driver_CD] Model names no model' "$sim" catalog --medium "$work/medium" --root "$work/root"
done

# A catalog that is no readable file: both commands refuse the medium.
for kind in folder loop fifo unreadable; do
  fresh_medium
  catalog="$work/medium/Lib/Omnirun.ini"
  rm "$catalog"
  case $kind in
    folder) mkdir "$catalog"; why='is a folder' ;;
    loop) ln -s Omnirun.ini "$catalog"; why='cannot be read' ;;
    fifo) mkfifo "$catalog"; why='is not a regular file' ;;
    unreadable) ln -s /proc/self/mem "$catalog"; why='cannot be read' ;;
  esac
  expect_exit 2 "$why" "$sim" catalog --medium "$work/medium" --root "$work/root"
  expect_exit 2 "$why" "$sim" evaluate --medium "$work/medium" --machine "$profile" --root "$work/root"
done

# The medium's names are found without regard to case by both commands.
fresh_medium
mv "$work/medium/Lib" "$work/medium/lib"
mv "$work/medium/lib/Omnirun.ini" "$work/medium/lib/OMNIRUN.INI"
expect_exit 0 '' "$sim" catalog --medium "$work/medium" --root "$work/root"
grep -qF 'Realtek HD Audio Driver' "$work/out" || fail "catalog did not read lib/OMNIRUN.INI"
expect_exit 0 '' "$sim" evaluate --medium "$work/medium" --machine "$profile" --root "$work/root"
grep -qF '"title": "Realtek HD Audio Driver"' "$work/out" || fail "evaluate did not read lib/OMNIRUN.INI"

# A profile or .reg file that opens but cannot be read.
expect_exit 2 'cannot be read' "$sim" evaluate --medium "$work/medium" --machine /proc/self/mem --root "$work/root"
printf '[Registry]\nImport1=/proc/self/mem\n' > "$work/mem-reg.ini"
expect_exit 2 '/proc/self/mem cannot be read' \
  "$sim" evaluate --medium "$work/medium" --machine "$work/mem-reg.ini" --root "$work/root"

# A medium without the programs the run needs: a warning for each, none with them.
expect_exit 0 '' "$sim" evaluate --medium "$work/medium" --machine "$profile" --root "$work/root"
[ ! -s "$work/err" ] || fail "warnings on a complete medium: $(cat "$work/err")"
rm "$work/medium/I386/Kbprobe.exe"
expect_exit 0 'has no I386\Kbprobe.exe' "$sim" evaluate --medium "$work/medium" --machine "$profile" --root "$work/root"
grep -qF 'MvInsDrv' "$work/err" && fail "MvInsDrv.exe is there: $(cat "$work/err")"
expect_exit 0 'has no I386\MvInsDrv.exe' "$sim" evaluate --medium "$src/media" --machine "$profile" --root "$work/root"

# A main log that cannot be written: the run goes on, with one warning.
for kind in folder full; do
  rm -rf "$work/root"
  mkdir -p "$work/root/C/Windows"
  case $kind in
    folder) mkdir "$work/root/C/Windows/MvCDProc.log" ;;
    full) ln -s /dev/full "$work/root/C/Windows/MvCDProc.log" ;;
  esac
  expect_exit 0 'MvCDProc.log' "$sim" evaluate --medium "$work/medium" --machine "$profile" --root "$work/root"
  [ "$(grep -c 'was not written' "$work/err")" -eq 1 ] || fail "not one warning for the $kind log: $(cat "$work/err")"
  grep -qF '"gate": "pass"' "$work/out" || fail "the run did not go on without its log"
  expect_exit 0 'MvCDProc.log' "$sim" catalog --medium "$work/medium" --root "$work/root"
done
echo "medium_problems_test: passed"
