#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kestrune on the simulated port
# bus with the example settings file (copied to build/demo, so the shipped
# example stays as it is). No hardware is touched. A simulated drawer sits on
# the chosen model: it reports open 80 ms after a pulse and is closed again
# 2 s later, so OPEN, GET STATUS and "10 Sec." show what they do.
#   scripts/run.sh               # with the simulated drawer
#   scripts/run.sh --no-drawer   # the bare simulated bus: every port reads FF
# Other arguments go to kestrune.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kestrune
mkdir -p build/demo
[ -f build/demo/cashdrawer.ini ] || cp examples/cashdrawer.ini build/demo/cashdrawer.ini
cd build/demo
drawer=(--simulate-drawer open-ms=80,close-after=2000)
if [ "${1:-}" = "--no-drawer" ]; then
  drawer=()
  shift
fi
exec ../default/src/app/kestrune --simulate "${drawer[@]}" "$@"
