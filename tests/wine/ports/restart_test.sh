#!/bin/sh
# The forced restart under Wine, in a private copy of the test prefix (the
# restart ends every program of its prefix, a test run included): a RunOnce
# command is registered, the restart program asks for the restart through the
# shutdown port, and the command must then have run, as after a real restart.
# Usage: restart_test.sh RESTART_PROGRAM.exe
set -eu
program=${1:?usage: restart_test.sh RESTART_PROGRAM.exe}
. "$(dirname "$0")/private_prefix.sh"
# A cold start of the prefix runs RunOnce too; one server for the whole test
# makes the restart the only thing that can run it.
wineserver -p >/dev/null 2>&1 </dev/null

runonce='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
marker="$work/prefix/drive_c/quorvel-restarted.txt"
run reg add "$runonce" /v QuorvelRestartCheck /d 'cmd.exe /c echo restarted>C:\quorvel-restarted.txt' /f >/dev/null 2>&1

status=0
run "$program" >"$work/out.txt" 2>&1 || status=$?
cat "$work/out.txt"
grep -q "token 0, privilege 0, restart accepted, error 0" "$work/out.txt" || { echo "restart_test: the restart was not accepted"; exit 1; }
[ "$status" -ne 1 ] && [ "$status" -ne 2 ] || { echo "restart_test: the program was not ended by the restart (exit $status)"; exit 1; }

# The commands of RunOnce run after the programs are ended.
waited=0
while [ ! -f "$marker" ] && [ "$waited" -lt 120 ]; do sleep 1; waited=$((waited + 1)); done
[ -f "$marker" ] || { echo "restart_test: the RunOnce command did not run within 120 s"; exit 1; }
if run reg query "$runonce" /v QuorvelRestartCheck >/dev/null 2>&1; then
  echo "restart_test: the RunOnce value is still there"
  exit 1
fi
echo "restart_test: restarted, RunOnce ran after $waited s and its value is gone"
