#!/usr/bin/env bash
# The main job: set up, build both programs, then show what the bundled sample
# medium offers on a simulated Windows 7 Professional 64-bit English machine.
# Extra arguments go to quorvel-sim (for example --model D-900 --bits 32).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh native windows
echo "built: build/windows/src/shell/win32/Quorvel.exe"
root=build/sample-machine
mkdir -p "$root"
build/native/tools/quorvel-sim/quorvel-sim catalog --medium media --root "$root" "$@"
