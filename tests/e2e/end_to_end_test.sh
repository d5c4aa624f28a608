#!/usr/bin/env bash
# The whole program under Wine, as a user meets it (scripts/wine-session.sh),
# and what it leaves on the machine afterwards.
#
#   end_to_end_test.sh install   Install on an M-540 whose Windows update is in already:
#                                real restarts, every row DONE but the Bluetooth driver
#                                (meant to fail), the last restart question answered No;
#                                the resume key, the logon hooks and the stub gone, UAC
#                                on again, the applications' files and the drivers' values
#                                in place, what Windows Installer and NSIS did (the new
#                                Touchpad Utility and Camera Studio registered, the older
#                                Touchpad Utility removed, Recovery Manager's files,
#                                uninstaller and uninstall entry), no debug log; the
#                                report of the logs and a rehearsal on the machine's
#                                rehearsal profile agree with the session
#   end_to_end_test.sh rescan    Install with the update last: its rescan ends the
#                                installation with the list rebuilt, the failed driver
#                                offered again, and Cancel closes without a question
#   end_to_end_test.sh refused   a model the medium does not serve: the refusal, the exit
#   end_to_end_test.sh cancel    Cancel while an item's installer runs (held by the session
#                                until the program has ended): No goes on, Yes ends; the
#                                installer, released, ends its work
#   end_to_end_test.sh markers   Lib\IgnoreOS.ini and MvLog.ini on the medium
# Needs root, Xvfb and the Windows tree; the session's files stay in
# QUORVEL_E2E_WORK/SCENARIO (default build/windows/end-to-end/SCENARIO; a
# folder of its own for each run lets runs go side by side).
# QUORVEL_E2E_CHECK_ONLY=1 checks what a session of the scenario left there
# without running it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scenario=${1:?usage: end_to_end_test.sh install|rescan|refused|cancel|markers}
work=${QUORVEL_E2E_WORK:-$root/build/windows/end-to-end}/$scenario

fail() {
  echo "FAIL ($scenario): $*" >&2
  echo "--- the session:" >&2
  cat "$work/session.txt" >&2 2>/dev/null || true
  echo "--- the main log's last lines:" >&2
  tail -n 25 "$work/MvCDProc.log.txt" >&2 2>/dev/null || true
  exit 1
}
session_has() { grep -qF -- "$1" "$work/session.txt" || fail "the session never saw: $1"; }
log_has() { grep -qF -- "$1" "$work/MvCDProc.log.txt" || fail "the main log lacks: $1"; }
# outcome.txt: the title in 45 columns, the version in 16, then the status.
outcome_of() { awk -v title="$1" 'substr($0, 1, length(title)) == title { print substr($0, 64) }' "$work/outcome.txt"; }
# The machine's registry as Wine keeps it on disk (the session ends its server,
# which writes it out). Names in it have their backslashes doubled.
registry_has() { grep -qi -- "$1" "$work/prefix/system.reg" "$work/prefix/user.reg"; }
# The text of value NAME of HKLM's KEY (written as in regedit, single
# backslashes; case is ignored) as system.reg holds it, for example "3.2.0" or
# str(2):"MsiExec.exe /I{...}"; nothing when the key or the value is missing.
machine_value() {
  # Through the environment: awk -v would take the backslashes for escapes.
  key="[$(printf '%s' "$1" | sed 's/\\/\\\\/g' | tr '[:upper:]' '[:lower:]')] " name="\"$2\"=" awk '
    BEGIN { key = ENVIRON["key"]; name = tolower(ENVIRON["name"]) }
    /^\[/ { inside = index(tolower($0), key) == 1; next }
    inside && index(tolower($0), name) == 1 { print substr($0, length(name) + 1) }' "$work/prefix/system.reg"
}
uninstall_key='Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
# Windows Installer knows a product by its packed code (each group of the code
# reversed, the last two groups byte by byte) under Installer\Products.
msi_product_registered() {
  local code packed
  code=$(printf '%s' "$1" | tr -d '{}-')
  packed=$(printf '%s' "${code:0:8}" | rev)$(printf '%s' "${code:8:4}" | rev)$(printf '%s' "${code:12:4}" | rev)
  for i in 16 18 20 22 24 26 28 30; do packed=$packed${code:$((i + 1)):1}${code:$i:1}; done
  registry_has '^\[Software\\\\Classes\\\\Installer\\\\Products\\\\'"$packed"'\]'
}
engine_packages_installed() {
  local touchpad_new='{9E3B5D71-2C4A-4F8E-B6D1-7A9C0E2F4B36}' touchpad_old='{2D4E6F80-1A3B-4C5D-8E9F-0A1B2C3D4E5F}'
  local camera='{3F6A8C20-5E7B-4D91-B2A4-C8E0F1D3A597}' code version
  for entry in "$touchpad_new 3.2.0" "$camera 1.5.2"; do
    read -r code version <<<"$entry"
    msi_product_registered "$code" || fail "Windows Installer does not know the product $code"
    [ "$(machine_value "$uninstall_key\\$code" DisplayVersion)" = "\"$version\"" ] ||
      fail "the uninstall entry of $code does not say $version: $(machine_value "$uninstall_key\\$code" DisplayVersion)"
    machine_value "$uninstall_key\\$code" UninstallString | grep -qiF "MsiExec.exe /I$code" ||
      fail "the uninstall entry of $code has no MsiExec UninstallString"
  done
  ! msi_product_registered "$touchpad_old" || fail "Windows Installer still knows Touchpad Utility 3.1.0"
  [ -z "$(machine_value "$uninstall_key\\$touchpad_old" DisplayVersion)" ] ||
    fail "the uninstall entry of Touchpad Utility 3.1.0 is still there"
  local recovery="$work/prefix/drive_c/Program Files (x86)/Morvant/Recovery Manager"
  for file in Recovery.exe Uninstall.exe; do
    [ -f "$recovery/$file" ] || fail "the NSIS installer left no $file in Program Files (x86)\\Morvant\\Recovery Manager"
  done
  [ "$(machine_value "$uninstall_key\\MorvantRecovery" DisplayVersion)" = '"4.0.2"' ] ||
    fail "Recovery Manager's uninstall entry does not say 4.0.2"
  machine_value "$uninstall_key\\MorvantRecovery" UninstallString | grep -qF 'Recovery Manager\\Uninstall.exe' ||
    fail "Recovery Manager's uninstall entry names no uninstaller"
}
uac_restored() {
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Policies\\\\System\]/ { inside = 1; next }
       /^\[/ { inside = 0 }
       inside && /^"EnableLUA"=dword:00000001/ { found = 1 }
       END { exit !found }' "$work/prefix/system.reg" || fail "UAC is not on again (EnableLUA)"
}
no_restart_left_behind() {
  ! registry_has '^\[Software\\\\\(Wow6432Node\\\\\)\?Omnirun\]' || fail "the resume key is still there"
  ! registry_has 'VuDidIvi' || fail "a logon hook still starts the resume stub"
  [ ! -e "$work/prefix/drive_c/windows/Temp/VuDidIvi" ] || fail "the resume stub's folder is still in the Windows folder"
}

case "$scenario" in
  install) options=(--update-installed --answer-reboot no) ;;
  rescan) options=() ;;
  refused) options=(--model X-100) ;;
  cancel) options=(--cancel) ;;
  markers) options=(--open-only --medium-file Lib/IgnoreOS.ini --medium-file MvLog.ini) ;;
  *) echo "end_to_end_test: unknown scenario $scenario" >&2; exit 2 ;;
esac
if [ "${QUORVEL_E2E_CHECK_ONLY:-}" != 1 ]; then
  "$root/scripts/wine-session.sh" --work "$work" "${options[@]}" || fail "the session did not end"
fi

case "$scenario" in
  install | rescan)
    restarts=$(sed -n 's/.*restarts: //p' "$work/session.txt")
    [ "${restarts:-0}" -ge 1 ] || fail "no restart happened"
    # The items that restart the machine as soon as they are finished.
    restarting_titles=$(awk -F= '/^\[/ { if (restart) print title; title = ""; restart = 0 }
                                 $1 == "Title_ENG" { title = $2 } $1 == "Restart" && $2 == 1 { restart = 1 }
                                 END { if (restart) print title }' "$work/medium/Lib/Omnirun.ini" | tr -d '\r')
    while IFS= read -r line; do
      title=$(printf '%s\n' "$line" | cut -c1-45 | sed 's/ *$//')
      want=DONE
      [ "$title" = "Bluetooth Driver" ] && want=FAILED
      outcome=$(outcome_of "$title")
      # An item that asks for a restart once installed shows DONE, then the
      # restart text, for moments only, and may be gone from the list before
      # the session reads it again: its driver's values are checked below.
      # After a rescan the rows read last are the rebuilt list, which offers
      # what the program still finds missing: the last item shows DONE only
      # until the list is rebuilt, and an item the rebuilt list no longer
      # offers was found installed by the program itself.
      case "$want:$outcome" in
        "$want:$want" | "DONE:DONE (then the restart it asks for)") ;;
        "DONE:finished, its last status went by unseen")
          [ "$scenario" = rescan ] || printf '%s\n' "$restarting_titles" | grep -qxF -- "$title" ||
            fail "$title, which asks for no restart, ended unseen" ;;
        *) fail "$title ended as '$outcome', not $want" ;;
      esac
    done < <(grep -v '^$' "$work/outcome.txt")
    [ "$(grep -c . "$work/outcome.txt")" -ge 8 ] || fail "only $(grep -c . "$work/outcome.txt") rows were offered"
    log_has "Receive WM_DESTROY !!"
    uac_restored
    no_restart_left_behind
    # What the installers left: the applications' files, the drivers' values.
    for folder in "Power Manager" "Camera Studio" "Touchpad" "Recovery Manager"; do
      [ -n "$(ls "$work/prefix/drive_c/Program Files (x86)/Morvant/$folder" 2>/dev/null)" ] ||
        fail "no files of $folder under Program Files (x86)\\Morvant"
    done
    for version in 6.0.1.6562 7.55.1214.2011 6.1.7600.30121 4.5.221.0; do
      registry_has "^\"DriverVersion\"=\"$version\"" || fail "no device has the driver $version"
    done
    engine_packages_installed
    [ ! -e "$work/prefix/drive_c/windows/MvDebug.log" ] || fail "a debug log was written without MvLog.ini"
    ;;
esac

case "$scenario" in
  install)
    session_has 'box: "Restart the computer now?" answered no'
    log_has "[MyPostQuitMessage] SetUAC on done!"
    [ -z "$(outcome_of "Update for Windows 7 (KB2533623)")" ] || fail "the installed update was offered"
    # The support engineer's report (MvReport.exe from the medium) on the session's Windows folder
    # agrees with what the session saw: each row's verdict, the restarts, and the exit code of every
    # sample installer's run as its own log (MvSetup.log) has it, and of every engine package's run
    # (Windows Installer, NSIS) as the shell that ran it (MvShell.log) has it.
    report_json=$work/report.json
    rm -f "$report_json" "$work/prefix/drive_c/windows/MvReport.html"
    # Wine shows the Linux root as drive Z:.
    windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
    "$root/scripts/wine-run.sh" "$work/medium/I386/MvReport.exe" "$(windows_path "$work/prefix/drive_c/windows")" \
      --format json --out "$(windows_path "$report_json")" >/dev/null 2>&1 || fail "MvReport.exe failed"
    [ -s "$work/prefix/drive_c/windows/MvReport.html" ] || fail "MvReport.exe wrote no MvReport.html beside the logs"
    python3 - "$report_json" "$work/outcome.txt" "$work/prefix/drive_c/windows/MvSetup.log" "$restarts" \
        "$work/prefix/drive_c/windows/MvShell.log" <<'PY' ||
import json, os, re, sys
report = json.load(open(sys.argv[1]))
rows = [line.rstrip("\n") for line in open(sys.argv[2]) if line.strip()]
setup_log = open(sys.argv[3], "rb").read().decode("utf-16")
restarts = int(sys.argv[4])
shell_log = open(sys.argv[5], "rb").read().decode("utf-16")
assert len(report["installations"]) == 1, report["installations"]
inst = report["installations"][0]
assert inst["restarts"] == restarts, (inst["restarts"], restarts)
assert inst["failed"] == 1 and "Bluetooth Driver" in inst["failures"][0], inst["failures"]
assert report["unknownLines"] == 0, report["unknown"]
last = {}
for start in report["starts"]:
    for item in start["items"]:
        last[item["title"]] = item
for row in rows:
    title, outcome = row[:45].rstrip(), row[63:]
    item = last.get(title)
    assert item is not None, ("no item in the report", title)
    want = "FAILED" if outcome == "FAILED" else "DONE"
    assert item["verdict"] == want, (title, outcome, item["verdict"])
# The runs in order, command line and exit code: the sample installers' own
# log, and the shell's, whose command line names the shell first.
def runs_of(log, drop_shell):
    runs, command = [], None
    for line in log.splitlines():
        text = line.split("\t", 2)[-1]
        if text.startswith("Command line: "):
            command = text[len("Command line: "):]
            if drop_shell:
                command = re.sub(r'^\s*"[^"]*"\s*', "", command)
        elif command is not None and re.search(r"exit code :? ?-?[0-9]+$", text):
            runs.append((command, int(re.search(r"(-?[0-9]+)$", text).group(1))))
            command = None
    return runs
sample_runs, shell_runs = runs_of(setup_log, False), runs_of(shell_log, True)
# A sample installer is a copy of SampleSetup beside its INI file; the engine
# packages (tools/medium/packages) have none. Wine shows the Linux root as Z:.
def is_sample_installer(program):
    path = program[2:].replace("\\", "/") if program[:2].upper() == "Z:" else program
    return os.path.exists(os.path.splitext(path)[0] + ".ini")
checked = engines = 0
for start in report["starts"]:
    for item in start["items"]:
        for step in item["steps"]:
            if not step["ran"] or step["program"].lower().endswith("msiexec.exe"):
                continue
            line = ('"%s" %s' % (step["program"], step["parameters"])).strip()
            sample = is_sample_installer(step["program"])
            runs = sample_runs if sample else shell_runs
            while runs and runs[0][0].strip() != line:
                runs.pop(0)  # a run before the session (the update put in place), or another program
            assert runs, ("no run in %s for" % ("MvSetup.log" if sample else "MvShell.log"), line)
            assert step["exitCode"] == runs[0][1], (line, step["exitCode"], runs[0][1])
            runs.pop(0)
            checked += 1
            engines += not sample
assert checked >= 10, checked
assert engines >= 3, engines
PY
      fail "the report of the session disagrees with it: see above"
    # A rehearsal of the same medium on this machine's rehearsal profile (the native quorvel-sim)
    # ends every row as the session did. One difference is meant: the profile's notebook has an
    # optical drive and the Wine machine none, so only the rehearsal installs the DVD player.
    sim=$root/build/native-asan/tools/quorvel-sim/quorvel-sim
    [ -x "$sim" ] || fail "no $sim to rehearse with (scripts/build.sh native-asan)"
    rm -rf "$work/rehearsal"
    "$sim" install --medium "$work/medium" --machine "$root/docs/profiles/m540-rehearsal-win7-x64.ini" \
      --root "$work/rehearsal" > "$work/rehearsal.json" 2>/dev/null || fail "the rehearsal of the medium failed"
    python3 - "$work/rehearsal.json" "$work/outcome.txt" <<'PY' ||
import json, sys
rehearsed = {}
for run in json.load(open(sys.argv[1]))["runs"]:
    for row in run["rows"]:
        if row["outcome"] not in ("offered", "installed"):
            # "reboot": installed, then the restart the item asks for.
            rehearsed[row["title"]] = "FAILED" if row["outcome"] == "failed" else \
                "DONE" if row["outcome"] in ("done", "reboot") else row["outcome"]
assert rehearsed.pop("DVD Player", None) == "DONE", "the rehearsal did not install the DVD player"
session = {}
for line in open(sys.argv[2]):
    if line.strip():
        outcome = line[63:].rstrip("\n")
        # A restarting item's DONE may go by before the session reads it (checked above).
        session[line[:45].rstrip()] = "DONE" if outcome.startswith("DONE") or outcome.startswith("finished") \
            else outcome
assert sorted(rehearsed) == sorted(session), (sorted(rehearsed), sorted(session))
for title in rehearsed:
    assert rehearsed[title] == session[title], (title, "rehearsal", rehearsed[title], "Wine", session[title])
PY
      fail "the rehearsal and the Wine session disagree: see above"
    ;;
  rescan)
    session_has "the installation is complete and the list rebuilt"
    ! grep -q "An installation is running" "$work/session.txt" || fail "Cancel asked to stop a finished installation"
    ! grep -q "Restart the computer now?" "$work/session.txt" || fail "the rescan asked to restart"
    # The rows read last are the rebuilt list: the failed driver is offered again.
    last=$(awk -F '\t' '$1 != "w"' "$work/rows.txt" | tail -n 20)
    printf '%s\n' "$last" | awk -F '\t' '$3 == "Bluetooth Driver" && $5 == "" { found = 1 } END { exit !found }' ||
      fail "the rebuilt list does not offer the failed Bluetooth driver again"
    ;;
  refused)
    session_has "does not support this computer"
    [ ! -e "$work/.main-class" ] || fail "a window opened on a refused model"
    log_has "[MyPostQuitMessage] SetUAC on done!"
    ;;
  cancel)
    session_has 'box: "An installation is running. Stop it and close the program?" answered no'
    session_has 'box: "An installation is running. Stop it and close the program?" answered yes'
    session_has "the held installer was released and has ended"
    # Both presses came while the installer was held, which it was from its
    # start until after the program had ended; then it did its work.
    held_log=$(grep -F '[Audio\Setup.exe]' "$work/MvSetup.log.txt" | cut -f3)
    printf '%s\n' "$held_log" | grep -qx 'Holding until C:\\windows\\quorvel-session-release exists' ||
      fail "the audio installer was not held"
    [ "$(printf '%s\n' "$held_log" | sed -n '/^Released: /,$p' | tail -n 1)" = "Done; exit code 0" ] ||
      fail "the released audio installer did not end its work: $(printf '%s\n' "$held_log" | tail -n 3)"
    # Released after the program had ended: nothing of the installation
    # went on after Yes.
    [ "$(printf '%s\n' "$held_log" | grep -c '^Command line: ')" -eq 1 ] ||
      fail "the audio installer ran again after the release: $(printf '%s\n' "$held_log" | grep '^Command line: ')"
    [ "$(grep -c '\[OnBnClickedBtnCancel\] OnBnClicked done!' "$work/MvCDProc.log.txt")" -ge 2 ] ||
      fail "the log lacks the two presses of Cancel"
    uac_restored
    ;;
  markers)
    log_has "exist! Set g_bIgnoreOSChecking true!"
    debug_log=$work/prefix/drive_c/windows/MvDebug.log
    [ -s "$debug_log" ] || fail "MvLog.ini did not switch the debug log on"
    [ "$(head -c 2 "$debug_log" | od -An -tx1 | tr -d ' ')" = fffe ] || fail "the debug log does not start with FF FE"
    ;;
esac
echo "ok ($scenario): $(tail -n 2 "$work/session.txt" | head -n 1 | sed 's/^ *//')"
