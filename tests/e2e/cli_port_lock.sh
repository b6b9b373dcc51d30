#!/usr/bin/env bash
# Two kestrunectl processes on one port bus at once, on the simulated bus,
# whose lock file is ports.lock in the folder KESTRUNE_LOCK_DIR names (as
# the real ports take /run/kestrune/ports.lock): the second waits for the
# first's pulse to end, says so once (naming the first), then pulses; a
# holder that keeps the lock past the bound (the pulse limit, 10 s, plus
# 2 s) gets the second refused, exit 1, nothing written; a holder killed
# mid-pulse leaves the bus free. Run as root, also: a user outside the lock
# folder's group can neither hold the lock nor wait for it, and is told at
# once; a missing lock folder is made by root only. Usage: cli_port_lock.sh
# KESTRUNECTL
set -u

bin=$(realpath "$1")
work=$(mktemp -d)
# shellcheck disable=SC2154  # jobs is assigned in the trap itself
trap 'jobs=$(jobs -p); [[ -n $jobs ]] && kill $jobs 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
export HOME=$work/home XDG_CONFIG_HOME=$work/config LANG=C.UTF-8 KESTRUNE_LOCK_DIR=$work/locks
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE KESTRUNE_CODEPAGE
mkdir -p "$HOME"
# As the package makes /run/kestrune: root and the folder's group only.
mkdir -m 0770 "$KESTRUNE_LOCK_DIR"
lock_file=$KESTRUNE_LOCK_DIR/ports.lock
cat >cashdrawer.ini <<'INI'
[Long]
GPIO=1
initGPIO=2E,87,2E,87,2E,07,2F,07,2E,F1,2F,FF
openaddr=3E0
open1=A141
close=A0C0
status=3E2
statusmask=80
sleep=1500
INI

failures=0
fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# The writes of a trace, without times.
writes() { awk '$2 == "write" { print $3, $4 }' "$1"; }
pulse=$'0x002E 0x0087\n0x002E 0x0087\n0x002E 0x0007\n0x002F 0x0007\n0x002E 0x00F1\n0x002F 0x00FF\n0x03E0 0xA141\n0x03E0 0xA0C0'
# FILE: the trace has started writing.
wait_for_write() {
    for _ in $(seq 200); do
        grep -q write "$1" 2>/dev/null && return 0
        sleep 0.01
    done
    return 1
}

# 1. The second waits for the first, says so once, then pulses whole.
"$bin" --simulate --trace first.trace open 1 2>first.err &
first=$!
wait_for_write first.trace || fail "the first command did not start"
sleep 0.3
started=$(now_ms)
"$bin" --simulate --trace second.trace open 1 2>second.err
rc=$?
took=$(($(now_ms) - started))
wait "$first" || fail "the first command: exit $?"
((rc == 0)) || fail "the second command: exit $rc"
[[ $(cat second.err) == "Waiting for another command on the ports (process $first) to end..." ]] ||
    fail "the second's standard error: \"$(cat second.err)\""
[[ ! -s first.err ]] || fail "the first's standard error: \"$(cat first.err)\""
[[ $(writes first.trace) == "$pulse" ]] || fail "the first's writes:"$'\n'"$(cat first.trace)"
[[ $(writes second.trace) == "$pulse" ]] || fail "the second's writes:"$'\n'"$(cat second.trace)"
# It waited for the rest of the first's 1.5 s pulse (0.3 s of which had
# passed when it started), then pulsed for 1.5 s itself.
((took >= 2500)) || fail "the second took $took ms, less than the rest of the first's pulse and its own"

# 2. A holder that keeps the lock past the bound: refused, nothing written.
flock "$lock_file" sleep 15 &
holder=$!
# Until it holds the lock (while this shell can take it, it does not yet).
for _ in $(seq 500); do
    flock -n "$lock_file" true || break
    sleep 0.01
done
started=$(now_ms)
"$bin" --simulate --trace refused.trace open 1 2>refused.err
rc=$?
took=$(($(now_ms) - started))
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
((rc == 1)) || fail "held past the bound: exit $rc"
# flock(1) is named: the kernel lists it as the lock's holder.
expected="Waiting for another command on the ports (process $holder) to end..."$'\n'"The ports were still in use by another command (process $holder) after 12 s; nothing was written."$'\n'"Only one command at a time may use the ports. Try again once the other command has ended."
[[ $(cat refused.err) == "$expected" ]] || fail "held past the bound: standard error \"$(cat refused.err)\""
[[ -e refused.trace && ! -s refused.trace ]] || fail "held past the bound: the trace is not empty: $(cat refused.trace)"
((took >= 12000 && took < 14500)) || fail "held past the bound: refused after $took ms, expected 12 s"

# 3. A holder killed in the middle of its pulse leaves the bus free.
rm -f killed.trace
"$bin" --simulate --trace killed.trace open 1 2>/dev/null &
killed=$!
wait_for_write killed.trace || fail "the killed command did not start"
kill -KILL "$killed"
wait "$killed" 2>/dev/null
started=$(now_ms)
"$bin" --simulate --trace after.trace open 1 2>after.err
rc=$?
took=$(($(now_ms) - started))
((rc == 0)) || fail "after a killed holder: exit $rc"
[[ ! -s after.err ]] || fail "after a killed holder: standard error \"$(cat after.err)\""
[[ $(writes after.trace) == "$pulse" ]] || fail "after a killed holder: writes"$'\n'"$(cat after.trace)"
((took < 2500)) || fail "after a killed holder: took $took ms (waited?)"
[[ ! -s $lock_file ]] || fail "the lock file holds something: $(cat "$lock_file")"

# 4. A user outside the folder's group (nobody, in no group but its own).
if ((EUID == 0)) && command -v setpriv >/dev/null; then
    chmod 0755 "$work"
    as_outsider() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    # It cannot open the lock file (not even to read it, which is all flock
    # needs), nor make one of its own there: it can never hold a member up.
    as_outsider flock "$lock_file" true 2>/dev/null && fail "an outsider held the lock file"
    as_outsider flock "$KESTRUNE_LOCK_DIR/other.lock" true 2>/dev/null && fail "an outsider made a lock file"
    # Its own command is told at once that the ports need the group.
    started=$(now_ms)
    as_outsider "$bin" --simulate open 1 2>outsider.err
    rc=$?
    took=$(($(now_ms) - started))
    ((rc == 1)) || fail "outside the group: exit $rc"
    expected=$'The ports need the group kestrune, and this session is not in it; nothing was written.\nAn administrator adds the user with "adduser nobody kestrune"; the group counts from the next login.'
    [[ $(cat outsider.err) == "$expected" ]] ||
        fail "outside the group: standard error \"$(cat outsider.err)\""
    # Told, not kept waiting: far from the 12 s a busy bus is waited for.
    ((took < 6000)) || fail "outside the group: told after $took ms"
else
    echo "cli_port_lock: not root (or no setpriv): the outsider's part is skipped"
fi

# 5. The built-in lock folder missing (a build never installed), in a mount
# namespace of its own with an empty /run (this machine's is not touched):
# anyone but root is told so and makes nothing; root's command makes it.
# (A simulated bus: by the time it locks, the program has dropped the
# capability to give the folder a group, so it is root's alone. On the real
# ports the programs make it for the group at start, while they still may.)
in_fresh_run() {
    unshare --mount --propagation private sh -c 'mount -t tmpfs -o mode=755 tmpfs /run && exec "$@"' sh "$@"
}
if ((EUID == 0)) && command -v setpriv >/dev/null && in_fresh_run true 2>/dev/null; then
    chmod 0755 "$work"
    # shellcheck disable=SC2016  # $0 and $? belong to the inner shell
    got=$(in_fresh_run env KESTRUNE_LOCK_DIR=/run/kestrune sh -c '
        setpriv --reuid=65534 --regid=65534 --clear-groups "$0" --simulate open 1 2>&1; echo "exit $?"
        ls -d /run/kestrune 2>/dev/null
        "$0" --simulate --trace fresh.trace open 1 2>&1; echo "exit $?"
        stat -c "%a %U:%G" /run/kestrune /run/kestrune/ports.lock' "$bin")
    expected=$'The lock folder /run/kestrune does not exist; nothing was written.\nThe package makes it at start-up, for root and the group kestrune only; "systemd-tmpfiles --create kestrune.conf" makes it now. KESTRUNE_LOCK_DIR names another lock folder.\nexit 1\nexit 0\n700 root:root\n660 root:root'
    [[ $got == "$expected" ]] || fail "the lock folder missing:"$'\n'"$got"
else
    echo "cli_port_lock: not root (or no mount namespace): the missing folder's part is skipped"
fi

((failures == 0)) && echo "cli_port_lock: all passed"
exit $((failures > 0))
