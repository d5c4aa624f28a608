# Sourced by the window's tests: a private copy of the test prefix on a
# virtual screen of the given size and density, Quorvel.exe started from a
# copy of the built medium on a served board, and the driver that works the
# window from outside. Everything goes when the test ends.
#
# Before sourcing: medium (the built medium), drive (quorvel_drive.exe),
# shots (a folder for screenshots); optionally dpi, screen (WIDTHxHEIGHT),
# board (default M-540) and lang (a locale such as de_DE.UTF-8).
root=$(cd "$(dirname "$0")/../.." && pwd)
source_prefix=${QUORVEL_WINEPREFIX:-${WINEPREFIX:-$root/build/wine-prefix}}
dpi=${dpi:-96}
screen=${screen:-1366x768}
board=${board:-M-540}
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" QUORVEL_WINEPREFIX="$work/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${lang:-}" ] && export LANG="$lang" LC_ALL="$lang"
cp -a "$source_prefix" "$work/prefix"
cp -a "$medium" "$work/medium"
mkdir -p "$shots"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The display and the wineserver live as long as the test: the test's body
# runs inside xvfb-run (see run_on_screen).
drive() { wine "$drive" "$@" </dev/null; }

# Starts the program in the background on the served board.
start_quorvel() {
  "$root/tests/wine/tools/with-board-name.sh" "$board" wine "$work/medium/Quorvel.exe" "$@" </dev/null \
    >/dev/null 2>&1 &
  quorvel_pid=$!
}

screenshot() { /usr/bin/import -window root "$shots/$1.png"; }

main_log() { iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/windows/MvCDProc.log" 2>/dev/null | tr -d '\r'; }

# The screen's density for the programs of the prefix.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

finish_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
