#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, then the
# extra stages (sanitizer build, fuzzing, the real port back end in a virtual
# machine). Exits non-zero when anything fails, a stage that cannot run
# included. Each step's time is printed as it ends ("== STEP: N s") and all
# of them again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  times+=("$(printf '%5d s  %s' $((SECONDS - start)) "$name")")
  echo "== $name: $((SECONDS - start)) s"
}

step "install what is missing" scripts/install-deps.sh --test
# install-deps generated the test locales: a test that finds one missing
# fails here instead of skipping.
export KESTRUNE_LOCALES_REQUIRED=1
step "configure" cmake --preset default
step "build" cmake --build --preset default
step "test suite" ctest --preset default --output-on-failure -j"$(nproc)"

for stage in scripts/test-sanitizers.sh scripts/test-fuzz.sh scripts/test-vm.sh; do
  step "$stage" bash "$stage"
done
echo "Times:"
printf '%s\n' "${times[@]}"
printf '%5d s  in all\n' "$SECONDS"
echo "All tests passed."
