#!/usr/bin/env bash
# Shows a medium in the real window: Quorvel.exe from the medium, under Wine,
# on a machine prepared as asked (board name, Windows version and word size,
# interface language, screen size and density, and the devices and registry
# of a machine profile when one is given), on a virtual screen. It answers the
# boxes of the start-up (each is listed), and writes screenshots of the
# please-wait splash and of the populated window, and with --all-views one of
# each view button's list, into the out folder. The program is then closed
# with Cancel.
#
# Usage: scripts/preview.sh --medium DIR [OPTIONS]
#   --medium DIR        the medium: Quorvel.exe beside Lib\ and I386\ (the built
#                       sample is build/windows/medium)
#   --model NAME        the board model the machine reports (default: the first
#                       model the medium's catalog names)
#   --windows VERSION   2000, xp, vista, 7 or 8 (default 7, or the profile's)
#   --bits 32|64        the word size of Windows (default 64, or the profile's;
#                       Windows 2000 is 32-bit only)
#   --lang LANGID       the interface language, four hexadecimal digits: 0409,
#                       0407, 040c, 0410, 0c0a, 0416, 0419, 0411, 0412, 0804,
#                       0404, 0401 (default 0409, or the profile's UILanguage)
#   --screen WxH        the virtual screen (default 1366x768, or the profile's)
#   --dpi 96|120|144    the screen's density (default 96, or the profile's DpiX)
#   --profile FILE      a machine profile (docs/machine-profile.md): its devices
#                       with their drivers and its registry imports are put on
#                       the machine, and its [OS] and [Screen] give the
#                       defaults above. Without one the machine has only what
#                       Wine has: no device of the medium, nothing installed
#   --out DIR           where the screenshots and boxes.txt go (default
#                       build/preview)
#   --all-views         also a screenshot of each view the window offers
#   --timeout SECONDS   give up after this long (default 600)
# Needs root (the board name comes from a private mount namespace, and a
# missing locale is generated), Xvfb and the Windows tree (scripts/build.sh
# windows). Exit 0 when the window (or the box refusing the machine) was
# shown and captured, 1 when not, 2 for a command line it cannot use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
drive_exe=$build/tests/gui/quorvel_drive.exe
devices_tool=$build/tests/wine/tools/quorvel-devices.exe

usage() { echo "preview: $*" >&2; sed -n '/^# Usage/,/^# Needs/p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

# The profile's value of KEY in [SECTION], as the machine would read it.
profile_value() {
  awk -v section="$2" -v key="$3" -F= '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { s = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", s); inside = tolower(s) == tolower(section); next }
    inside && tolower($1) ~ "^[ \t]*" tolower(key) "[ \t]*$" { v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit }' "$1"
}

if [ "${QUORVEL_PREVIEW_INSIDE:-}" != 1 ]; then
  medium= model= windows= bits= lang= screen= dpi= profile= out=$root/build/preview all_views=0 timeout=600
  while [ $# -gt 0 ]; do
    case "$1" in
      --medium) medium=${2:?}; shift 2 ;;
      --model) model=${2:?}; shift 2 ;;
      --windows) windows=${2:?}; shift 2 ;;
      --bits) bits=${2:?}; shift 2 ;;
      --lang) lang=${2:?}; shift 2 ;;
      --screen) screen=${2:?}; shift 2 ;;
      --dpi) dpi=${2:?}; shift 2 ;;
      --profile) profile=${2:?}; shift 2 ;;
      --out) out=${2:?}; shift 2 ;;
      --all-views) all_views=1; shift ;;
      --timeout) timeout=${2:?}; shift 2 ;;
      *) usage "unknown option $1" ;;
    esac
  done
  [ -n "$medium" ] || usage "--medium is needed"
  [ -f "$medium/Quorvel.exe" ] || usage "no Quorvel.exe in $medium (the built sample medium is build/windows/medium)"
  [ -f "$medium/Lib/Omnirun.ini" ] || usage "no Lib/Omnirun.ini in $medium"
  for needed in "$drive_exe" "$devices_tool"; do
    [ -f "$needed" ] || { echo "preview: no $needed (scripts/build.sh windows)" >&2; exit 2; }
  done
  medium=$(cd "$medium" && pwd)

  # A profile gives what the command line leaves open.
  if [ -n "$profile" ]; then
    [ -f "$profile" ] || usage "no profile $profile"
    profile=$(cd "$(dirname "$profile")" && pwd)/$(basename "$profile")
    if [ -z "$windows" ]; then
      case "$(profile_value "$profile" OS Version)" in
        5.0*) windows=2000 ;; 5.1* | 5.2*) windows=xp ;; 6.0*) windows=vista ;; 6.1* | "") windows=7 ;; 6.2* | 6.3*) windows=8 ;;
        *) usage "the profile's [OS] Version is not one of 2000, XP, Vista, 7 or 8: give --windows" ;;
      esac
    fi
    if [ -z "$bits" ]; then
      case "$(profile_value "$profile" OS Wow64)" in 0 | "") bits=32 ;; *) bits=64 ;; esac
      # A profile without [OS] describes the default machine, 64-bit Windows 7.
      grep -qi '^[[:space:]]*wow64[[:space:]]*=' "$profile" || bits=64
    fi
    [ -n "$lang" ] || lang=$(profile_value "$profile" OS UILanguage)
    [ -n "$model" ] || model=$(profile_value "$profile" Board Product)
    if [ -z "$screen" ]; then
      width=$(profile_value "$profile" Screen Width) height=$(profile_value "$profile" Screen Height)
      [ -n "$width" ] && [ -n "$height" ] && screen=${width}x$height
    fi
    [ -n "$dpi" ] || dpi=$(profile_value "$profile" Screen DpiX)
  fi
  windows=${windows:-7} bits=${bits:-64} lang=$(printf '%s' "${lang:-0409}" | tr 'A-F' 'a-f') screen=${screen:-1366x768} dpi=${dpi:-96}
  if [ -z "$model" ]; then
    model=$(profile_value "$medium/Lib/Omnirun.ini" Driver_CD Model | cut -d, -f1 | sed 's/^[ \t]*//; s/[ \t]*$//')
    [ -n "$model" ] || usage "the catalog's [Driver_CD] Model names no model: give --model"
  fi
  case "$windows" in
    2000) winver=win2k ;; xp) winver=winxp ;; vista) winver=vista ;; 7) winver=win7 ;; 8) winver=win8 ;;
    *) usage "--windows is 2000, xp, vista, 7 or 8" ;;
  esac
  case "$bits" in 32 | 64) ;; *) usage "--bits is 32 or 64" ;; esac
  [ "$windows:$bits" = 2000:64 ] && usage "there is no 64-bit Windows 2000"
  # Windows XP in 64 bits is XP Professional x64 Edition.
  [ "$windows:$bits" = xp:64 ] && winver=winxp64
  case "$screen" in [0-9]*x[0-9]*) ;; *) usage "--screen is WIDTHxHEIGHT" ;; esac
  case "$dpi" in 96 | 120 | 144) ;; *) usage "--dpi is 96, 120 or 144" ;; esac
  # The locale Wine runs in gives the program its interface language.
  case "$lang" in
    0409) locale=en_US.UTF-8 ;; 0407) locale=de_DE.UTF-8 ;; 040c) locale=fr_FR.UTF-8 ;; 0410) locale=it_IT.UTF-8 ;;
    0c0a | 040a) locale=es_ES.UTF-8 ;; 0416) locale=pt_BR.UTF-8 ;; 0816) locale=pt_PT.UTF-8 ;;
    0419) locale=ru_RU.UTF-8 ;; 0411) locale=ja_JP.UTF-8 ;; 0412) locale=ko_KR.UTF-8 ;; 0804) locale=zh_CN.UTF-8 ;;
    0404) locale=zh_TW.UTF-8 ;; 0401) locale=ar_SA.UTF-8 ;;
    *) usage "--lang $lang is none of the languages listed" ;;
  esac
  if ! locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}"; then
    [ "$(id -u)" -eq 0 ] || { echo "preview: the locale $locale is missing; run as root to generate it" >&2; exit 2; }
    sed -i "s/^# *\(${locale} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${locale} UTF-8" /etc/locale.gen || echo "${locale} UTF-8" >> /etc/locale.gen
    locale-gen >/dev/null
  fi

  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-preview.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  rm -f "$out"/*.png "$out/boxes.txt" "$out/preview.txt"
  cp -a "$medium" "$work/medium"
  # 32-bit Windows needs a prefix of its own kind, made once and kept.
  if [ "$bits" = 32 ]; then
    base=$root/build/wine-prefix-win32
    if [ ! -f "$base/system.reg" ]; then
      echo "preview: making a 32-bit Wine prefix in $base (once, about 20 s)"
      rm -rf "$base"
      WINEARCH=win32 WINEPREFIX=$base WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
      WINEPREFIX=$base wineserver -w
    fi
  else
    base=${QUORVEL_WINEPREFIX:-$root/build/wine-prefix}
  fi
  "$root/scripts/copy-wine-prefix.sh" "$base" "$work/prefix"
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=$locale LC_ALL=$locale
  export QUORVEL_PREVIEW_INSIDE=1 work out model winver windows bits lang screen dpi profile all_views timeout
  echo "preview: a $model with Windows $windows $bits-bit, language $lang, ${screen} at $dpi dpi$([ -n "$profile" ] && echo ", profile $profile")"
  status=0
  "$root/tests/wine/tools/with-board-name.sh" "$model" xvfb-run -a -s "-screen 0 ${screen}x24 -dpi $dpi" sh -c '
    status=0
    "$0" || status=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    exit $status' "$0" || status=$?
  [ -f "$out/preview.txt" ] && cat "$out/preview.txt"
  exit "$status"
fi

# Inside: the namespace, the display and the prefix exist.
set +e
drive() { wine "$drive_exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
main_log() { iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/windows/MvCDProc.log" 2>/dev/null | tr -d '\r'; }
say() { printf '%s\n' "$*" >> "$out/preview.txt"; }
# Only this preview's program: it shares the namespace of this script.
running() { pgrep --ns $$ --nslist mnt -if 'quorvel\.exe' >/dev/null; }
fail() { say "preview FAILED: $*"; /usr/bin/import -window root "$out/failed.png" 2>/dev/null; exit 1; }
shot() { /usr/bin/import -window root "$out/$1.png" 2>/dev/null; }
# The screen has settled when two screenshots in a row are the same: a window
# just shown or a list just filled is painted by then.
# The picture is cut to the main window; the whole screen goes to NAME-screen.png.
settled_shot() {
  local previous= current tries=0 left top width height
  while [ "$tries" -lt 50 ]; do
    /usr/bin/import -window root "$work/settle.png" 2>/dev/null
    current=$(/usr/bin/convert "$work/settle.png" rgb:- 2>/dev/null | md5sum)
    [ -n "$previous" ] && [ "$current" = "$previous" ] && break
    previous=$current tries=$((tries + 1))
  done
  cp "$work/settle.png" "$out/$1-screen.png"
  read -r left top width height < <(drive wait "$class" 1)
  /usr/bin/convert "$work/settle.png" -crop "${width}x${height}+${left}+${top}" +repage "$out/$1.png" 2>/dev/null ||
    cp "$work/settle.png" "$out/$1.png"
}
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd.exe /c exit >/dev/null 2>&1 </dev/null
winecfg -v "$winver" >/dev/null 2>&1 || fail "Wine cannot present itself as Windows $windows ($winver)"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
  /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# UAC is on by default from Vista on.
case "$windows" in
  vista | 7 | 8) wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\System' /v EnableLUA \
                   /t REG_DWORD /d 1 /f >/dev/null 2>&1 ;;
esac
if [ -n "$profile" ]; then
  # [Devices]: "hardware ID|driver key|version|date|provider"; the devices tool
  # makes its own driver keys and takes the other four.
  set --
  while IFS= read -r value; do
    hwid=$(printf '%s' "$value" | cut -d'|' -f1) rest=$(printf '%s' "$value" | cut -s -d'|' -f3-5)
    [ -n "$hwid" ] && set -- "$@" --device "$hwid|$rest"
  done < <(awk -F= '{ sub(/\r$/, "") } /^[ \t]*\[/ { inside = tolower($0) ~ /^[ \t]*\[devices\]/; next }
                    inside && tolower($1) ~ /^[ \t]*device[0-9]+[ \t]*$/ { print substr($0, index($0, "=") + 1) }' "$profile")
  if [ $# -gt 0 ]; then
    wine "$devices_tool" set --name MORVANT "$@" </dev/null >/dev/null 2>&1 || fail "the profile's devices could not be made"
  fi
  # [Registry]: the .reg files beside the profile, as regedit imports them.
  for n in $(seq 1 20); do
    reg=$(profile_value "$profile" Registry "Import$n")
    [ -n "$reg" ] || continue
    cp "$(dirname "$profile")/$reg" "$WINEPREFIX/drive_c/windows/temp/preview-import.reg" || fail "no $reg beside the profile"
    wine regedit /S 'C:\windows\temp\preview-import.reg' </dev/null >/dev/null 2>&1 || fail "regedit did not import $reg"
  done
fi
told=$(drive screen "$screen" 30) || fail "programs are told the screen is $told, not $screen"

(cd "$work" && exec wine medium/Quorvel.exe) </dev/null >/dev/null 2>&1 &
deadline=$(($(date +%s) + timeout))
splash_seen=0 class= refused=0 seen_running=0
classes="CQuorvelHighDlg CQuorvelDlg CQuorvelHighDPIDlg CQuorvelDPIDlg CQuorvelHighBigDPIDlg"
# Until the window is populated: the splash, the boxes, the window.
while [ "$(date +%s)" -lt "$deadline" ]; do
  if [ "$splash_seen" = 0 ] && [ -z "$class" ] && drive splash 0.2 >/dev/null; then
    shot splash && splash_seen=1
  fi
  question=$(drive box 0.2)
  if [ -n "$question" ]; then
    printf '%s\n' "$question" >> "$out/boxes.txt"
    case "$question" in
      *"does not support this computer"* | *"not suitable"*) shot refused; refused=1 ;;
    esac
    drive answer 5 ok >/dev/null || drive answer 5 yes >/dev/null
    [ "$refused" = 1 ] && break
    continue
  fi
  if [ -z "$class" ]; then
    for candidate in $classes; do
      drive wait "$candidate" 0.1 >/dev/null && class=$candidate && break
    done
  fi
  if [ -n "$class" ] && main_log | grep -qF '[OnInitDialog] Close PleaseWait dialog done!'; then break; fi
  if running; then seen_running=1; elif [ "$seen_running" = 1 ]; then break; fi
done
if [ "$refused" = 1 ]; then
  drive gone "#32770" 30 >/dev/null
  say "the program refused this machine: $(tail -n 1 "$out/boxes.txt")"
  say "screenshot: $out/refused.png"
  exit 0
fi
[ -n "$class" ] || fail "no window appeared (the main log's last line: $(main_log | grep . | tail -n 1))"
main_log | grep -qF '[OnInitDialog] Close PleaseWait dialog done!' || fail "the window was not populated within $timeout s"
settled_shot window
rows=$(drive rows "$class" | grep -c . || true)
say "the $class window lists $rows rows: $out/window.png (the whole screen: $out/window-screen.png)"
if [ "$splash_seen" = 1 ]; then say "the splash: $out/splash.png"; else say "the splash went by before it could be captured"; fi
if [ -s "$out/boxes.txt" ]; then
  say "boxes of the start-up, each answered:"
  sed 's/^/  /' "$out/boxes.txt" >> "$out/preview.txt"
else
  say "no box at the start-up"
fi

if [ "$all_views" = 1 ]; then
  # Each view button that the window shows and enables, in its order.
  for id in 1003 1004 1005 1009 1010 1011 1012 1013 1014; do
    case "$(drive control "$class" "$id")" in *" visible enabled") ;; *) continue ;; esac
    name=$(drive text "$class" "$id" | sed 's/^ *//; s/ *$//' | tr -c 'A-Za-z0-9_\n-' '_')
    done_lines=$(main_log | grep -c '\[OnBnClicked\] .* done!' || true)
    drive click "$class" "$id"
    until [ "$(main_log | grep -c '\[OnBnClicked\] .* done!' || true)" -gt "$done_lines" ]; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "the view button $id did nothing"
      question=$(drive box 0.2)
      [ -n "$question" ] && { printf '%s\n' "$question" >> "$out/boxes.txt"; drive answer 5 ok >/dev/null; }
    done
    settled_shot "view-$id-$name"
    say "view $id ($name): $(drive rows "$class" | grep -c . || true) rows: $out/view-$id-$name.png"
  done
fi
drive click "$class" 1001
drive gone "$class" 60 || fail "Cancel did not close the window"
exit 0
