#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, then the
# extra stages (sanitizer build, fuzzing, the real port back end in a virtual
# machine) where the project has them. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake --preset default
cmake --build --preset default
ctest --preset default --output-on-failure -j"$(nproc)"

for stage in scripts/test-sanitizers.sh scripts/test-fuzz.sh scripts/test-vm.sh; do
  if [ -x "$stage" ]; then
    echo "== $stage"
    "$stage"
  fi
done
echo "All tests passed."
