#!/bin/sh
# Every example command of README.md and docs/*.md runs as written against
# the build. An example command is a code line (four blanks) that begins with
# "quorvel-sim " or "scripts/stand-in-medium.sh "; they run in the order the
# files (README.md first, then docs/ by name) and their lines give, from a
# folder that looks like the repository's root (docs/, media/, scripts/ and
# build/windows/medium), with the quorvel-sim under test first on the PATH, as
# the README's "export PATH=..." puts it. Two changes, so that the test leaves
# nothing behind and runs beside itself: "/tmp/" in a command becomes a folder
# of the test's own, and when the Windows build has not assembled
# build/windows/medium, scripts/stand-in-medium.sh makes it from media/ (the
# same medium to the simulated machine). A command fails when it exits with
# any code but 0; for quorvel-sim lint, 1 (the medium has errors) is an
# answer too. The other commands of the README (scripts/run-sample.sh,
# scripts/test.sh, the Wine sessions, the benchmarks) need root, Wine or a long
# time, and CI runs them itself; they are not run here.
# Usage: docs_commands_test.sh QUORVEL-SIM SOURCE-DIR
set -eu
sim=$1
src=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/repository
mkdir -p "$root/build/windows" "$work/tmp" "$work/bin"
for folder in docs media scripts; do ln -s "$src/$folder" "$root/$folder"; done
if [ -f "$src/build/windows/medium/Quorvel.exe" ]; then
  ln -s "$src/build/windows/medium" "$root/build/windows/medium"
  echo "docs_commands_test: build/windows/medium as the Windows build assembled it"
else
  sh "$src/scripts/stand-in-medium.sh" "$src/media" "$root/build/windows/medium"
  echo "docs_commands_test: build/windows/medium made by scripts/stand-in-medium.sh (no Windows build)"
fi
ln -s "$(cd "$(dirname "$sim")" && pwd)/$(basename "$sim")" "$work/bin/quorvel-sim"

count=0
failed=0
for file in "$src/README.md" "$src"/docs/*.md; do
  name=${file#"$src/"}
  grep -E '^    (quorvel-sim|scripts/stand-in-medium\.sh) ' "$file" | sed 's/^    //' > "$work/commands" || true
  while IFS= read -r command; do
    count=$((count + 1))
    run=$(printf '%s' "$command" | sed "s|/tmp/|$work/tmp/|g")
    status=0
    (cd "$root" && PATH="$work/bin:$PATH" sh -c "$run") > "$work/out" 2> "$work/err" < /dev/null || status=$?
    ok=0
    [ "$status" -eq 0 ] && ok=1
    case $command in "quorvel-sim lint "*) [ "$status" -eq 1 ] && ok=1 ;; esac
    if [ "$ok" -eq 1 ]; then
      echo "ok ($status): $name: $command"
    else
      failed=$((failed + 1))
      echo "FAILED ($status): $name: $command" >&2
      sed 's/^/    /' "$work/err" >&2
    fi
  done < "$work/commands"
done
if [ "$count" -eq 0 ]; then
  echo "docs_commands_test: no example command found in README.md and docs/" >&2
  exit 1
fi
echo "docs_commands_test: $count commands, $failed failed"
[ "$failed" -eq 0 ]
