#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, then the
# extra stages (sanitizer build, fuzzing, the real port back end in a virtual
# machine). Exits non-zero when anything fails, a stage that cannot run
# included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
# install-deps generated the test locales: a test that finds one missing
# fails here instead of skipping.
export KESTRUNE_LOCALES_REQUIRED=1
cmake --preset default
cmake --build --preset default
ctest --preset default --output-on-failure -j"$(nproc)"

for stage in scripts/test-sanitizers.sh scripts/test-fuzz.sh scripts/test-vm.sh; do
  echo "== $stage"
  bash "$stage"
done
echo "All tests passed."
