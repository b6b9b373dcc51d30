# shellcheck shell=sh disable=SC2154  # BIN, SETTINGS, say, dump, mark, event ...: from guest-init.sh
# What a pulse survives, on the guest's real ports and on the 16550 of
# ttyS2 while QEMU records port accesses: sourced by scripts/vm/guest-init.sh
# (it provides mark, event, say, dump, phase, as_root, BIN and SETTINGS; s2_ctl
# comes with serial-drawers-guest.sh). Judged by
# scripts/vm/pulse-events-host.sh from QEMU's record.
#
# The moments within a pulse are found from the device, not guessed from
# the program's start: /vm/pulse-helper await reads, through /dev/port,
# the latch of QEMU's pc-testdev at E0 (the models here open and close
# there, so it holds the open value for exactly the pulse) or the 16550's
# modem control register (a DTR pulse: DTR up for 100 ms on end, which the
# kernel's raise at each open, dropped by the program at once, never is).
# The program's trace is no witness: to a pipe or a terminal it is kept
# until the close is out, and a program at fault would write it anyway.

HELPER=/vm/pulse-helper
# The latch's low byte, as two hex digits.
latch() { dd if=/dev/port bs=1 skip=224 count=1 2>/dev/null | od -An -tx1 | tr -d ' \n'; }
# PID: the process's state letter (T: stopped), "-" once it is gone.
proc_state() { cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || echo -; }

# --- On the port bus, marks 20-22 (run before mark 15: nothing else on it) ---
port_pulse_events() {
    phase pulse-events

    # Mark 20: the trace's reader gone. The no-reader helper is
    # "kestrunectl ... --trace - open 1 | true" once true has ended (the
    # first trace line meets a closed pipe whenever it is written); then
    # the same pipeline as typed, drawer 2.
    mark 20
    timeout 30 "$HELPER" no-reader "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-pipe --trace - open 1 \
        2>/tmp/pipe.err
    say pipe.exit $?
    dump pipe.err /tmp/pipe.err
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-pipe --trace - open 2 2>/tmp/pipe-true.err | true
    dump pipe-true.err /tmp/pipe-true.err

    # Mark 21: Ctrl-Z mid-pulse. The program runs as a job of its own
    # process group (where a stop signal stops it); SIGTSTP 400 ms into its
    # 1000 ms pulse, SIGCONT 1500 ms after that. Just before SIGCONT: its
    # state and the latch (stopped, the close value out: the stop waited
    # for the close).
    mark 21
    "$HELPER" job /tmp/ctrlz.pid 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-ctrlz \
        --trace /tmp/ctrlz.trace open 1 >/tmp/ctrlz.out 2>&1 &
    job=$!
    if "$HELPER" await e0 ff 72 0 20000; then
        usleep 400000
        pid=$(cat /tmp/ctrlz.pid)
        event 1
        kill -TSTP "$pid"
        usleep 1500000
        say ctrlz.before-cont "$(proc_state "$pid") $(latch)"
        event 2
        kill -CONT "$pid"
    else
        say ctrlz.before-cont "no open value at E0"
    fi
    wait $job
    say ctrlz.exit $?
    event 3
    dump ctrlz.out /tmp/ctrlz.out
    dump ctrlz.trace /tmp/ctrlz.trace

    # Mark 22: a user outside the group kestrune against the bus lock. As
    # "other", util-linux flock (which opens, and makes when it may, the
    # file read-only) on every lock the programs may use: the lock folder's
    # files, and the one in world-writable /run/lock that older builds
    # used. What it gets it holds; root's open 1 then must not wait.
    mark 22
    say outsider.folder "$(stat -c '%a %U:%G' /run/kestrune)"
    locks="/run/lock/kestrune-ports.lock /run/kestrune/ports.lock"
    for f in /run/kestrune/*; do
        [ -e "$f" ] && [ "$f" != /run/kestrune/ports.lock ] && locks="$locks $f"
    done
    n=0 holders=
    for f in $locks; do
        n=$((n + 1))
        su -s /bin/sh other -c "exec flock -n -E 3 '$f' sh -c 'echo held \$\$; exec sleep 30'" \
            >"/tmp/outsider.$n.out" 2>&1 &
        holders="$holders $!"
    done
    # Each until it holds its lock (says "held PID": the holder, which
    # root ends at the end) or has ended refused.
    got=
    n=0
    # shellcheck disable=SC2086  # one word a holder
    set -- $holders
    for f in $locks; do
        n=$((n + 1))
        i=0
        # (An ended one stays a zombie until waited for.)
        while ! grep -q '^held' "/tmp/outsider.$n.out" && [ "$(proc_state "$1")" != Z ] &&
            [ "$(proc_state "$1")" != - ] && [ $i -lt 500 ]; do
            i=$((i + 1))
            usleep 20000
        done
        if grep -q '^held' "/tmp/outsider.$n.out"; then got="$got $f=held"; else got="$got $f=refused"; fi
        shift
    done
    say outsider.locks "${got# }"
    event 1
    as_root outsider-root --model vm-outsider --trace /tmp/outsider-root.trace open 1
    event 2
    dump outsider-root.trace /tmp/outsider-root.trace
    # shellcheck disable=SC2046  # the holders' ids
    kill $(awk '$1 == "held" { print $2 }' /tmp/outsider.*.out) 2>/dev/null
    # shellcheck disable=SC2086
    wait $holders
    cat /tmp/outsider.*.out >/tmp/outsider.out
    dump outsider.out /tmp/outsider.out
}

# --- On the 16550 of ttyS2, marks 23-25 (after the serial checks) -----------
line_pulse_events() {
    phase line-events

    # Mark 23: a second command on the device, 300 ms into a 2000 ms DTR
    # pulse: status, which reads CTS.
    mark 23
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-s2-dtr-long --trace /tmp/s2-second.trace \
        open 1 >/tmp/s2-second.out 2>&1 &
    first=$!
    if "$HELPER" await 3ec 01 01 100 20000; then
        usleep 200000
        event 1
        as_root s2-second-status --model vm-s2-dtr-long status
        event 2
    fi
    wait $first
    say s2-second.exit $?
    event 3
    dump s2-second.out /tmp/s2-second.out
    dump s2-second.trace /tmp/s2-second.trace

    # Mark 24: SIGKILL 400 ms into a 2000 ms DTR pulse on a port whose
    # HUPCL is off (stty leaves DTR and RTS up at its close then: dropped
    # again before the mark). Put back on afterwards.
    # (Every open raises them again: the lines are dropped last.)
    stty -F /dev/ttyS2 -hupcl
    say s2-hupcl.before "$(stty -F /dev/ttyS2 -a | grep -o -- '-\?hupcl' | head -n 1)"
    "$HELPER" drop-lines /dev/ttyS2
    mark 24
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-s2-dtr-long open 1 >/tmp/s2-kill.out 2>&1 &
    pid=$!
    if "$HELPER" await 3ec 01 01 100 20000; then
        usleep 300000
        event 1
        kill -KILL $pid
    fi
    wait $pid
    say s2-kill.exit $?
    event 2
    stty -F /dev/ttyS2 hupcl
    dump s2-kill.out /tmp/s2-kill.out

    # Mark 25: scan --probe of the 16550 alone (a folder with its node),
    # whose drawer is DTR-triggered (the settings' vm-s2-dtr models).
    mkdir -p /tmp/probe-s2
    # shellcheck disable=SC2046  # major and minor, two words
    set -- $(stat -c '%t %T' /dev/ttyS2)
    [ -e /tmp/probe-s2/ttyS2 ] || mknod /tmp/probe-s2/ttyS2 c $((0x$1)) $((0x$2))
    s2_ctl "mark s2-probe"
    mark 25
    export KESTRUNE_DEV_ROOT=/tmp/probe-s2
    as_root s2-probe scan --probe
    unset KESTRUNE_DEV_ROOT
    event 1
    s2_ctl "mark s2-probe-end"

    # The lock folder after the serial commands, root's all: each device's
    # lock file must be the group's, or a member's next command on the
    # device is refused.
    stat -c '%n %a %U:%G' /run/kestrune/* >/tmp/lock-folder.txt 2>&1
    dump lock-folder /tmp/lock-folder.txt
}
