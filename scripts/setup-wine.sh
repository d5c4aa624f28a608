#!/usr/bin/env bash
# Makes this Debian 12 (amd64) machine run the cross-built 32-bit test programs
# under Wine, and makes the Wine prefix the tests use. Run as root; safe to run
# again: it installs only what is missing and reuses the prefix.
#
# The kernel of these machines cannot run 32-bit x86 code at all, so the 32-bit
# Wine loader runs through qemu user-mode emulation registered with binfmt_misc.
# Debian 12's own qemu (7.2) fails inside Wine; the one from bookworm-backports
# works. The registration does not survive a restart, so it is checked every run.
#
# Usage: scripts/setup-wine.sh [PREFIX]   (default: build/wine-prefix)
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=${1:-${QUORVEL_WINEPREFIX:-$PWD/build/wine-prefix}}
start=$(date +%s)
step_start=$start

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another apt run on the machine (an unattended upgrade, a second setup) holds
# the lock for a while; wait for it instead of failing.
apt_get() { $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@"; }

lap() {
  local now
  now=$(date +%s)
  echo "setup-wine: $1 ($((now - step_start)) s)"
  step_start=$now
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The URIs of the machine's own Debian archive (the stanza or line that carries
# the suite "bookworm"), so that backports come from the same mirror.
debian_uris() {
  local deb822=/etc/apt/sources.list.d/debian.sources
  if [ -f "$deb822" ]; then
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        uris = ""; main = 0
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
          if ($i ~ /^Suites:/ && (" " $i " ") ~ /[ \t]bookworm[ \t]/) main = 1
        }
        if (main && uris != "") { print uris; exit }
      }' "$deb822"
  fi
  if [ -f /etc/apt/sources.list ]; then
    awk '$1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) == "bookworm") { print $i; exit }
      }' /etc/apt/sources.list
  fi
}

backports_configured() {
  grep -rqs --include='*.list' --include='*.sources' 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d
}

# qemu-user-static from backports is 1:10.x; Debian 12's own is 1:7.2.
qemu_is_recent() {
  local version
  version=$(dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null) || return 1
  installed qemu-user-static && dpkg --compare-versions "$version" ge 1:8
}

# --- packages ---------------------------------------------------------------
packages=(wine wine32 wine64 xvfb xauth xdotool imagemagick locales fonts-wqy-microhei)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
need_update=0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
if ! backports_configured; then
  uris=$(debian_uris | head -n 1)
  if [ -z "$uris" ]; then
    echo "setup-wine: cannot find the Debian archive's URIs in the apt sources" >&2
    exit 1
  fi
  printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" | $SUDO tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || ! qemu_is_recent; then need_update=1; fi

if [ "$need_update" -eq 1 ]; then
  apt_get update -qq
  lap "apt-get update"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-wine: installing ${missing[*]}"
  apt_get install -y -qq "${missing[@]}" >/dev/null
  lap "installed Wine and the display tools"
fi
qemu_changed=0
if ! qemu_is_recent; then
  echo "setup-wine: installing qemu-user-static from bookworm-backports"
  apt_get install -y -qq -t bookworm-backports qemu-user-static >/dev/null
  qemu_changed=1
  lap "installed qemu-user-static"
fi

# --- interface languages ------------------------------------------------------
# Wine takes the user's interface language from the locale it runs in; the
# window's tests start the program in German and Traditional Chinese too.
for locale in de_DE.UTF-8 zh_TW.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}"; then
    $SUDO sed -i "s/^# *\(${locale} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${locale} UTF-8" /etc/locale.gen || echo "${locale} UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    need_locale_gen=1
  fi
done
if [ "${need_locale_gen:-0}" -eq 1 ]; then
  $SUDO locale-gen >/dev/null
  lap "generated the German and Traditional Chinese locales"
fi

# --- 32-bit code through qemu -----------------------------------------------
binfmt=/proc/sys/fs/binfmt_misc
# A qemu just installed replaces one that an entry may still pin (flag F), and
# the old one can print a version yet fail inside Wine: register anew then too.
if [ "$qemu_changed" -eq 1 ] || ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  [ -e "$binfmt/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
  # The F flag pins the interpreter that existed at registration, so an entry
  # left by an older qemu must go before the new one is registered.
  if [ -e "$binfmt/qemu-i386" ]; then echo -1 | $SUDO tee "$binfmt/qemu-i386" >/dev/null; fi
  # i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3).
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:FPC" | $SUDO tee "$binfmt/register" >/dev/null
  if ! version=$(/usr/lib/wine/wine --version 2>&1); then
    echo "setup-wine: the 32-bit Wine loader still does not run: $version" >&2
    exit 1
  fi
  lap "registered qemu-i386 for 32-bit programs"
fi
echo "setup-wine: $(/usr/lib/wine/wine --version)"

# --- the prefix ---------------------------------------------------------------
if [ -f "$prefix/system.reg" ] && [ -d "$prefix/drive_c/windows" ]; then
  echo "setup-wine: reusing $prefix"
else
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  # No Mono or Gecko: nothing here uses .NET or HTML, and without them wineboot
  # asks no questions and needs no display.
  WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prefix" wineserver -w
  [ -f "$prefix/system.reg" ] || { echo "setup-wine: wineboot made no prefix in $prefix" >&2; exit 1; }
  lap "made the prefix $prefix"
fi
echo "setup-wine: ready in $(($(date +%s) - start)) s"
