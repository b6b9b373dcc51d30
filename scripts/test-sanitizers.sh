#!/usr/bin/env bash
# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset `asan`: gcc, build/asan), all of it but the packaging checks. Every sanitizer report, in any process a
# test starts, fails this script, even where the test itself tolerates the
# process's failure. LeakSanitizer suppressions (third-party libraries only):
# tests/sanitizers/lsan.supp.
#
# `ctest --preset asan` runs the same tests with the reports on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan
cmake --build --preset asan

# Reports go to files (<reports>/report.<pid>) so that none is lost in the
# output of a test that passed.
reports=$PWD/build/asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/report"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/report"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

status=0
# The packaging checks (label "package") build, lint and unpack the Debian
# package: shell and dpkg tools, nothing of ours to instrument, and the
# release build's run already passed them.
ctest --test-dir build/asan --output-on-failure -j"$(nproc)" -LE package || status=$?

if compgen -G "$reports/report*" >/dev/null; then
  for f in "$reports"/report*; do
    echo "==== $f"
    cat "$f"
  done >&2
  echo "test-sanitizers: sanitizer reports above (kept in $reports)" >&2
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "test-sanitizers: FAILED" >&2
  exit "$status"
fi
echo "test-sanitizers: the suite (but for the packaging checks) passed under ASan + UBSan with no report."
