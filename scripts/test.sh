#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake --preset default
cmake --build --preset default
ctest --preset default --output-on-failure -j"$(nproc)"
