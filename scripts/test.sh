#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, then the
for stage in scripts/test-sanitizers.sh scripts/test-fuzz.sh scripts/test-vm.sh; do
  echo "== $stage"
  bash "$stage"
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake --preset default
cmake --build --preset default
ctest --preset default --output-on-failure -j"$(nproc)"

<<<<<<< HEAD
for stage in scripts/test-sanitizers.sh scripts/test-fuzz.sh; do
  echo "== $stage"
  bash "$stage"
=======
for stage in scripts/test-sanitizers.sh scripts/test-fuzz.sh scripts/test-vm.sh; do
  if [ -x "$stage" ]; then
    echo "== $stage"
    "$stage"
  fi
>>>>>>> vm
done
echo "All tests passed."
