#!/usr/bin/env bash
# Quorvel.exe as a user meets it, under Wine: a machine prepared as a served
# model (scripts/prepare-wine-machine.sh), the built medium, a virtual screen,
# and tests/gui's quorvel_drive standing in for the user. It starts the
# program, answers its boxes, presses Install and lets the installation run
# through its real restarts: a forced restart ends every program of the
# prefix, Wine then runs the Run keys, the resume stub starts the program
# again and it carries on by itself. The session ends when the program is gone
# after the last question (or after a refusal, or after Cancel).
#
# Usage: scripts/wine-session.sh [OPTIONS]
#   --work DIR             the session's folder (default build/wine-session): the
#                          machine (prefix/), the medium (medium/), screenshots
#                          (shots/), what happened (session.txt), the rows seen
#                          (rows.txt), each row's last status (outcome.txt) and
#                          the main log as UTF-8 (MvCDProc.log.txt; with --cancel
#                          also the installers' log, MvSetup.log.txt)
#   --model MODEL          the board model the machine reports (default M-540)
#   --answer-reboot yes|no the answer to the last restart question (default no)
#   --update-installed     the Windows update of the medium is installed before
#                          the program starts (the medium's own update installer
#                          runs first), so the installation ends at the restart
#                          question; without it the update is installed last and
#                          its rescan ends the installation with the list rebuilt
#                          (the session then closes the window with Cancel)
#   --cancel               press Cancel while an item's installer runs, answer No,
#                          press it again and answer Yes; the installer (the audio
#                          driver's, the first row's) is held until then
#                          (HoldUntil in its INI of the medium's copy) and
#                          released after the program has ended
#   --open-only            read the window's rows, then press Cancel
#   --medium-file NAME     put an empty file NAME into the medium's copy (for
#                          example Lib/IgnoreOS.ini, or MvLog.ini beside the program)
#   --screen WxH           the virtual screen (default 1366x768)
#   --timeout SECONDS      give up after this long (default 1500)
# Needs root (the board name comes from a private mount namespace), Xvfb and
# the Windows tree (scripts/build.sh windows). Exit 0 when the session ran to
# its end, 1 when it did not (timeout, an unknown question).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows

if [ "${QUORVEL_SESSION_INSIDE:-}" != 1 ]; then
  work=$root/build/wine-session model=M-540 answer_reboot=no mode=install screen=1366x768 timeout=1500 update=0
  medium_files=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --work) work=$2; shift 2 ;;
      --model) model=$2; shift 2 ;;
      --answer-reboot) answer_reboot=$2; shift 2 ;;
      --update-installed) update=1; shift ;;
      --cancel) mode=cancel; shift ;;
      --open-only) mode=open; shift ;;
      --medium-file) medium_files+=("$2"); shift 2 ;;
      --screen) screen=$2; shift 2 ;;
      --timeout) timeout=$2; shift 2 ;;
      *) echo "wine-session: unknown option $1" >&2; exit 2 ;;
    esac
  done
  case "$answer_reboot" in yes | no) ;; *) echo "wine-session: --answer-reboot yes or no" >&2; exit 2 ;; esac
  for needed in "$build/medium/Quorvel.exe" "$build/tests/gui/quorvel_drive.exe"; do
    [ -f "$needed" ] || { echo "wine-session: no $needed (scripts/build.sh windows)" >&2; exit 2; }
  done
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
  rm -rf "$work/prefix" "$work/medium" "$work/shots"
  mkdir -p "$work/shots"
  rm -f "$work"/session.txt "$work"/rows.txt "$work"/outcome.txt "$work"/MvCDProc.log.txt "$work"/MvSetup.log.txt
  cp -a "$build/medium" "$work/medium"
  for name in "${medium_files[@]}"; do
    mkdir -p "$(dirname "$work/medium/$name")"
    : > "$work/medium/$name"
  done
  if [ "$mode" = cancel ]; then
    # Cancel is pressed while this installer waits for the session's word:
    # however fast the machine, the installation cannot go on meanwhile.
    sed -i 's/^\[Setup\]\r\?$/&\nHoldUntil=C:\\windows\\quorvel-session-release/' "$work/medium/I386/Audio/Setup.ini"
    grep -q '^HoldUntil=' "$work/medium/I386/Audio/Setup.ini" || { echo "wine-session: could not hold the audio installer" >&2; exit 2; }
  fi
  # The machine is a copy of the set-up prefix, prepared inside below.
  "$root/scripts/copy-wine-prefix.sh" "${QUORVEL_WINEPREFIX:-$root/build/wine-prefix}" "$work/prefix"
  export WINEPREFIX=$work/prefix QUORVEL_WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export QUORVEL_SESSION_INSIDE=1 work answer_reboot mode timeout model update screen
  # Everything the program starts, the programs a restart starts again
  # included, is a child of this one namespace and display.
  exec "$root/tests/wine/tools/with-board-name.sh" "$model" xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
    status=0
    "$0" || status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    exit $status' "$0"
fi

# Inside: the namespace, the display and the prefix exist. A restart may end
# any Wine program of the session midway, quorvel_drive among them: a failed
# step is looked at where it matters, and never ends the session by itself.
set +e
drive_exe=$build/tests/gui/quorvel_drive.exe
drive() { wine "$drive_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
main_log() { iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/windows/MvCDProc.log" 2>/dev/null | tr -d '\r'; }
began=$(date +%s)
note() { printf '%4d s  %s\n' $(($(date +%s) - began)) "$*" | tee -a "$work/session.txt"; }
shot() { /usr/bin/import -window root "$work/shots/$1.png" 2>/dev/null || true; }
# Only this session's programs: they share its mount namespace.
running() { pgrep --ns $$ --nslist mnt -if 'quorvel\.exe' >/dev/null; }
# An item's own installer, or its pre- or post-check, runs now.
installer_running() { pgrep --ns $$ --nslist mnt -if 'I386.*(setup|check|KB[0-9]+[^\\/]*)\.exe' >/dev/null; }
# The sample installers' shared log, and the installer the cancel scenario
# holds: once it says it holds, the worker waits for it until the session
# creates the file, so the installation cannot end or restart the machine
# before a button pressed now is handled.
setup_log() { iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/windows/MvSetup.log" 2>/dev/null | tr -d '\r'; }
release_file=$WINEPREFIX/drive_c/windows/quorvel-session-release
# (grep -q would stop reading early and, under pipefail, the writer's broken
# pipe would read as "absent": the readers below read to the end.)
held() { setup_log | grep -F '[Audio\Setup.exe]' | grep -F 'Holding until' >/dev/null; }
released() { setup_log | grep -F '[Audio\Setup.exe]' | grep -F 'Released:' >/dev/null; }
release_held() {
  [ -e "$release_file" ] && return 0
  note "releasing the held installer"
  : > "$release_file" || note "could not create $release_file"
}
# The list was filled again after the installation's end (a rescan): the
# window has begun its last fill, and a reading of the rows, which the window
# answers between its messages, waits for the fill to end.
rebuilt() {
  main_log | awk '/Post WM_INSTALLATION_COMPLETE/ { done = 1 } done && /\[PutCtrlListItemIntoList\] sListMode/ { found = 1 }
                  END { exit !found }'
}
# Every start of the program begins the main log with its banner.
# The destructor writes the same banner again at the end: each start is one
# banner text, with its own time.
starts() { main_log | grep -o '=====Quorvel([^)]*)' | sort -u | grep -c . || true; }
# The main window is one of five classes, by the screen; once seen, the
# class is known for the session.
# find_main_window sets class when the window is there.
known_class= class=
find_main_window() {
  local candidate
  class=
  for candidate in $known_class CQuorvelHighDlg CQuorvelDlg CQuorvelHighDPIDlg CQuorvelDPIDlg CQuorvelHighBigDPIDlg; do
    if drive wait "$candidate" 0.1 >/dev/null; then
      known_class=$candidate class=$candidate
      echo "$class" > "$work/.main-class"
      return 0
    fi
    [ -n "$known_class" ] && return 1
  done
  return 1
}
# Every row seen, with the session's second, to tell each item's last status.
read_rows() { drive rows "$1" | sed "s/^/$(($(date +%s) - began))\t/" >> "$work/rows.txt"; }
# Beside the questions, a watcher notes every change of a row as it happens:
# a status shown for a moment before a restart is seen too. A restart ends
# it with the program; it starts again on the next window.
watch_rows() {
  while :; do
    if [ -f "$work/.main-class" ]; then
      drive watch "$(cat "$work/.main-class")" 600 | sed 's/^/w\t/' >> "$work/rows.txt"
    fi
    sleep 1
  done
}

wineserver -p >/dev/null 2>&1 </dev/null
rm -f "$work/.main-class"
watch_rows </dev/null >/dev/null 2>&1 &
watcher=$!
trap 'kill $watcher 2>/dev/null || true' EXIT
# Wine tells the first programs of a session the screen size of the last
# one: a machine prepared without a display would say 1024 x 768 and get the
# small window. Prepared here, on the display it runs on, it is told the
# virtual screen's size.
"$root/scripts/prepare-wine-machine.sh" "$WINEPREFIX" "$model" >/dev/null || { note "the machine could not be prepared"; exit 1; }
rm -f "$WINEPREFIX/quorvel-board-name"  # the namespace gives the board name
if [ "$update" = 1 ]; then
  (cd "$work/medium/I386/Hotfix" && wine Windows6.1-KB2533623-x64.exe /quiet /norestart) </dev/null >/dev/null 2>&1
fi
told=$(drive screen "$screen" 30) || { note "programs are told the screen is $told, not $screen"; exit 1; }
note "starting Quorvel.exe from $work/medium"
(cd "$work" && exec wine medium/Quorvel.exe) </dev/null >/dev/null 2>&1 &

installing=0 cancel_asked=0 ended=0 finished=0 starts=1 shots_taken=" " cancel_pressed=0 pressed=0
last_running=$(date +%s)
deadline=$(($(date +%s) + timeout))
while [ "$(date +%s)" -lt "$deadline" ]; do
  question=$(drive box 1 || true)
  if [ -n "$question" ]; then
    find_main_window || true
    case "$question" in
      *"Start now?"*) answer=yes; installing=1 ;;
      *"does not support this computer"*) answer=ok; ended=1 ;;
      *"An installation is running"*)
        if [ "$cancel_asked" -eq 0 ]; then answer=no; cancel_asked=1; cancel_pressed=0; else answer=yes; ended=1; fi ;;
      *"Restart the computer now"*)
        [ -n "$class" ] && read_rows "$class"
        shot last-question
        answer=$answer_reboot; ended=1 ;;
      *) note "unknown question: $question"; shot unknown-question; exit 1 ;;
    esac
    note "box: \"$question\" answered $answer"
    # The answer returns once the box is gone: the next look cannot take the
    # same box for a new one.
    drive answer 5 "$answer" >/dev/null || note "the box was not there to answer, or stayed after the answer"
    continue
  fi

  now=$(starts)
  if [ "$now" -gt "$starts" ]; then
    starts=$now
    cancel_pressed=0
    note "Quorvel.exe started again by itself (start $starts)"
  fi
  if ! running && [ "$ended" -eq 1 ]; then
    note "Quorvel.exe has ended"
    finished=1
    break
  fi
  # A restart brings the program back within seconds; gone for longer, it
  # ended where the session did not expect it to.
  if running; then
    last_running=$(date +%s)
  elif [ $(($(date +%s) - last_running)) -gt 180 ]; then
    note "Quorvel.exe ended by itself and did not come back"
    break
  fi
  # Answered for the last time: the program ends by itself now.
  [ "$ended" -eq 1 ] && { sleep 1; continue; }

  find_main_window || { sleep 1; continue; }
  read_rows "$class"
  # Each start's window once it lists its rows.
  case "$shots_taken" in
    *" start$starts "*) ;;
    *) if [ -n "$(drive rows "$class")" ]; then shot "window-start$starts"; shots_taken="$shots_taken start$starts "; fi ;;
  esac
  if [ "$installing" -eq 0 ] && [ "$starts" -eq 1 ]; then
    # Pressed once, on the filled window: the question it opens is answered
    # above when it shows.
    if [ "$pressed" -eq 0 ] && [ -n "$(drive rows "$class")" ] &&
      drive control "$class" 1000 | grep ' visible enabled$' >/dev/null; then
      pressed=1
      if [ "$mode" = open ]; then
        note "the window lists $(drive rows "$class" | grep -c . || true) rows; pressing Cancel"
        ended=1
        drive click "$class" 1001
      else
        note "pressing Install"
        drive click "$class" 1000
      fi
    fi
    sleep 1
  elif [ "$installing" -eq 1 ] && rebuilt; then
    # Ended by a rescan: the list is rebuilt and stays; the user closes it.
    read_rows "$class"
    [ -n "$(drive box 0 || true)" ] && continue
    shot installed
    note "the installation is complete and the list rebuilt; pressing Cancel"
    ended=1
    drive click "$class" 1001
  elif [ "$mode" = cancel ] && [ "$installing" -eq 1 ] && [ "$cancel_pressed" -eq 0 ] && held; then
    # Once for each answer, while the held installer keeps the installation
    # where it is.
    cancel_pressed=1
    note "pressing Cancel while the held installer runs"
    shot installing
    drive click "$class" 1001
  else
    sleep 2
  fi
done

if [ "$mode" = cancel ]; then
  # Nothing is left hanging: once the program has ended (released earlier,
  # the worker, which goes on until the process ends, would go on too), the
  # held installer is released, ends, and says so.
  release_held
  while [ "$(date +%s)" -lt "$deadline" ] && { installer_running || ! released; }; do sleep 1; done
  if released && ! installer_running; then
    note "the held installer was released and has ended"
  else
    note "the held installer did not end after its release"
    finished=0
  fi
  setup_log > "$work/MvSetup.log.txt" || true
fi

main_log > "$work/MvCDProc.log.txt" || true
# Each row's outcome: the last DONE or FAILED it showed, else the last status
# it showed ("offered" when it never showed one). An item that asks for a
# restart once it is installed shows DONE only for a moment before the
# restart text, and the list after the restart no longer holds it: a row whose
# last status is the restart text and which the last reading of the list
# (lines without "w") no longer holds was finished. (The watcher may catch
# the next start's list while it is filled, with every row still blank.)
# When the item ends in the first seconds of a start, before the watcher is
# up again, neither text may be seen: that is said as it is.
awk -F '\t' -v reboot="Restart the computer now" '$3 == "" { next }
             { title = $3; if (!(title in seen)) { order[++n] = title; seen[title] = 1; version[title] = $4 }
              if ($1 != "w") { main_time[title] = $1; last_time = $1 }
              if ($5 != "") last[title] = $5
              if ($5 == "DONE" || $5 == "FAILED") outcome[title] = $5; else if ($5 != "") status[title] = $5 }
             END { for (k = 1; k <= n; ++k) { t = order[k]
                                               s = (t in outcome) ? outcome[t] : (t in status) ? status[t] : "offered"
                                               if (!(t in outcome) && main_time[t] != last_time)
                                                 s = last[t] == reboot ? "DONE (then the restart it asks for)" \
                                                   : "finished, its last status went by unseen"
                                               printf "%-45s %-16s %s\n", t, version[t], s } }' \
  "$work/rows.txt" > "$work/outcome.txt" 2>/dev/null || true
note "restarts: $((starts - 1))"
if [ "$finished" -ne 1 ]; then
  note "the session did not end within $timeout s"
  shot timeout
  exit 1
fi
note "ended"
