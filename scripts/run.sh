#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kestrune on the simulated port
# bus with the example settings file (copied to build/demo, so the shipped
# example stays as it is). No hardware is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kestrune
mkdir -p build/demo
[ -f build/demo/cashdrawer.ini ] || cp examples/cashdrawer.ini build/demo/cashdrawer.ini
cd build/demo
exec ../default/src/app/kestrune --simulate "$@"
