#!/usr/bin/env bash
# Quorvel.exe on the built medium under Wine, on a virtual screen, on a
# machine prepared as an M-540 that the sample medium serves, worked from
# outside by quorvel_drive. Two kinds of run:
#
#   window_test.sh layout NAME DPI WIDTHxHEIGHT CLASS LEFT TOP WIDTH HEIGHT LIST_X LIST_Y [LOCALE INSTALL_CAPTION]
#       the window of that screen: its class, place and size, the list's place, the Install
#       caption in the locale's language; a screenshot NAME.png
#   window_test.sh use
#       a row's tick clicked with the mouse, the views, INSTALL with nothing ticked,
#       INSTALL answered No, a second start that ends silently, Cancel
#   window_test.sh finish|finish-small|escape|rescan
#       the window during and after an installation (installation_cases.sh), in the
#       large layout (finish-small: finish in the small one)
#
# Needs root (the board name is given in a private mount namespace), Xvfb and
# the Windows tree. Screenshots go to QUORVEL_SHOTS (default build/windows/gui-shots).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/windows
drive_exe=$build/tests/gui/quorvel_drive.exe
medium=$build/medium
shots=${QUORVEL_SHOTS:-$build/gui-shots}
mode=${1:?usage: window_test.sh layout|use ...}

if [ "$mode" = layout ]; then
  name=$2 dpi=$3 screen=$4 class=$5 want_rect="$6 $7 $8 $9" list_at="${10} ${11}"
  locale=${12:-} caption=${13:-}
else
  name=$mode dpi=96 screen=1366x768 class=CQuorvelHighDlg locale= caption=
  # The installation's end in the small layout too.
  [ "$mode" = finish-small ] && mode=finish screen=1280x800 class=CQuorvelDlg
fi

# Inside: the display, the namespace and the prefix exist; the test's body.
if [ "${QUORVEL_WINDOW_TEST_INSIDE:-}" = 1 ]; then
  drive() { wine "$drive_exe" "$@" </dev/null | tr -d '\r'; }
  main_log() { iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/windows/MvCDProc.log" 2>/dev/null | tr -d '\r'; }
  # What the program last did tells why a step failed.
  fail() {
    echo "FAIL ($name): $*" >&2
    echo "--- the main log's last lines:" >&2
    main_log | tail -n 25 >&2
    /usr/bin/import -window root "$shots/$name-failed.png" 2>/dev/null || true
    exit 1
  }
  # Nothing of the program may hold the output of a command substitution.
  start() { (cd "$work" && exec wine medium/Quorvel.exe "$@") </dev/null >/dev/null 2>&1 & }
  # until SECONDS COMMAND...: true as soon as the command is, false when it is
  # not within the time (which only bounds a failure; nothing waits it out).
  until_true() {
    local until=$(($(date +%s) + $1))
    shift
    until "$@"; do
      [ "$(date +%s)" -lt "$until" ] || return 1
      sleep 0.2
    done
  }
  rows_count() { drive rows "$class" | grep -c . || true; }
  ticked_count() { drive rows "$class" | grep -c '^x' || true; }
  count() { drive text "$class" 1023; }
  # The window has ended its start-up and lists its rows. A reading of the
  # rows is answered by the window between its messages, so never in the
  # middle of a fill after a click either.
  filled() { main_log | grep -F '[OnInitDialog] Close PleaseWait dialog done!' >/dev/null && [ "$(rows_count)" -gt 0 ]; }
  # The sample medium shows its window without a box first (one would hold
  # the start-up: the check below finds it).
  open_window() {
    start "$@"
    drive wait "$class" 120 || fail "no visible $class window"
  }

  # Wine tells the first programs of a session the screen size of the last
  # one: a machine prepared without a display would say 1024 x 768. Prepared
  # here, on the display it runs on, it says the virtual screen's size.
  "$root/scripts/prepare-wine-machine.sh" "$WINEPREFIX" >/dev/null
  rm -f "$WINEPREFIX/quorvel-board-name"  # the namespace gives the board name
  drive screen "$screen" 30 >/dev/null || fail "programs are told the screen is $(drive screen "$screen" 0), not $screen"

  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  rect=$(open_window)
  until_true 60 filled || fail "the window did not end its start-up with rows: $(rows_count) rows"
  box=$(drive box 0) && fail "a box at start: $box"
  /usr/bin/import -window root "$shots/$name.png"
  rows=$(drive rows "$class")
  offered=$(printf '%s\n' "$rows" | grep -c . || true)
  ticked=$(printf '%s\n' "$rows" | grep -c '^x' || true)
  [ "$ticked" -eq "$offered" ] || fail "$ticked of $offered offered rows are ticked"
  [ "$(count)" = "$offered" ] || fail "the count shows $(count), not $offered"

  case "$mode" in finish | escape | rescan) . "$root/tests/gui/installation_cases.sh"; exit 0 ;; esac
  if [ "$mode" = layout ]; then
    [ "$rect" = "$want_rect" ] || fail "window at $rect, expected $want_rect"
    list=$(drive control "$class" 1025)
    case "$list" in "$list_at "*" visible enabled") ;; *) fail "list at $list, expected $list_at" ;; esac
    # What a button's picture leaves uncovered shows the skin, not a fill.
    for id in 1000 1001 1002 1030 1003 1004 1005; do
      fill=$(drive facefill "$class" "$id")
      [ "$fill" -eq 0 ] || fail "$fill pixels of button $id show the grey of a button's face"
    done
    if [ -n "$caption" ]; then
      [ "$(drive text "$class" 1000)" = "$caption" ] || fail "Install reads '$(drive text "$class" 1000)'"
    fi
  else
    first_tick() { drive rows "$class" | head -n 1 | cut -c1; }
    # A click on a row's check box turns its tick over, and the count follows.
    click_tick() { xdotool mousemove --sync $(drive tickpoint "$class" "$1") click 1; }
    click_tick 0
    until_true 30 eval '[ "$(first_tick)" = - ]' || fail "a click on the first row's box left it ticked"
    until_true 30 eval '[ "$(count)" = $((offered - 1)) ]' || fail "the count shows $(count) after one row was unticked"
    click_tick 0
    until_true 30 eval '[ "$(first_tick)" = x ]' || fail "a second click on the first row's box left it unticked"
    until_true 30 eval '[ "$(count)" = "$offered" ]' || fail "the count shows $(count) after the row was ticked again"
    # DRIVER lists the drivers alone: the list shrinks to them, and stays so.
    drive click "$class" 1004
    drivers_only() { drivers=$(rows_count); [ "$drivers" -gt 0 ] && [ "$drivers" -lt "$offered" ]; }
    until_true 30 drivers_only || fail "the DRIVER view lists $(rows_count) of $offered"
    # SELECT ALL lists everything and turns every tick over: all were ticked,
    # so now none is, and INSTALL asks for one.
    drive click "$class" 1003
    until_true 30 eval '[ "$(rows_count)" -eq "$offered" ]' || fail "SELECT ALL does not list everything"
    until_true 30 eval '[ "$(ticked_count)" -eq 0 ]' || fail "SELECT ALL left $(ticked_count) rows ticked"
    until_true 30 eval '[ "$(count)" = 0 ]' || fail "the count shows $(count) with nothing ticked"
    drive click "$class" 1000
    question=$(drive answer 30 ok) || fail "INSTALL with nothing ticked asked nothing"
    case "$question" in *"Choose at least one"*) ;; *) fail "INSTALL with nothing ticked said '$question'" ;; esac
    # Pressed again, it ticks everything; INSTALL asks first; No installs nothing.
    drive click "$class" 1003
    until_true 30 eval '[ "$(count)" = "$offered" ]' || fail "the second SELECT ALL ticked $(count) of $offered"
    drive click "$class" 1000
    question=$(drive answer 30 no) || fail "INSTALL asked nothing"
    case "$question" in *"Start now?"*) ;; *) fail "INSTALL asked '$question'" ;; esac
    # The box is gone and the window has handled the press to its end once it
    # answers a reading of its rows: a worker would have been started, and
    # the buttons frozen, before that.
    drive rows "$class" >/dev/null
    case "$(drive control "$class" 1000)" in *" visible enabled") ;; *) fail "INSTALL is frozen after No" ;; esac
    main_log | grep -F 'FirstThreadProc' >/dev/null && fail "an installation started after No"
    # A second start ends at once and writes nothing.
    banners=$(main_log | grep -c '=====Quorvel(' || true)
    (cd "$work" && timeout 120 wine medium/Quorvel.exe </dev/null >/dev/null 2>&1) || fail "the second start did not end"
    [ "$(main_log | grep -c '=====Quorvel(' || true)" -eq "$banners" ] || fail "the second start wrote to the log"
  fi

  drive click "$class" 1001
  drive gone "$class" 60 || fail "Cancel did not end the program"
  main_log | grep -F '[OnBnClickedBtnCancel] OnBnClicked done!' >/dev/null || fail "Cancel is not in the log"
  echo "ok ($name): window $rect, $offered rows offered and ticked"
  exit 0
fi

# Outside: a private prefix, then the namespace with the board name,
# the display and one wineserver for the whole body.
[ -f "$drive_exe" ] && [ -f "$medium/Quorvel.exe" ] || { echo "window_test: build the Windows tree first" >&2; exit 2; }
mkdir -p "$shots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$medium" "$work/medium"
"$root/scripts/copy-wine-prefix.sh" "${QUORVEL_WINEPREFIX:-${WINEPREFIX:-$root/build/wine-prefix}}" "$work/prefix"
export WINEPREFIX=$work/prefix QUORVEL_WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export QUORVEL_WINDOW_TEST_INSIDE=1 work shots
[ -n "$locale" ] && export LANG=$locale LC_ALL=$locale
# Not exec'd: the copy of the prefix (over a gigabyte) goes when this ends.
status=0
"$root/tests/wine/tools/with-board-name.sh" M-540 xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
  status=0
  "$0" "$@" || status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  exit $status' "$0" "$@" || status=$?
exit "$status"
