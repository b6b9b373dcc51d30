# shellcheck shell=sh
# Drawers on a serial port, on the 16550 at 3E8 (ttyS2) while QEMU records
# port accesses: sourced by scripts/vm/guest-init.sh after its port checks
# (it provides mark, event, say, dump, as_root, wait_for, wait_nonempty,
# SETTINGS and BIN). QEMU's record of the UART's modem control register
# (3EC) shows each line the kernel set, with QEMU's times; its modem status
# register (3EE) each read. The host's responder of ttyS2 logs what was
# sent between the marks "serial" and "serial-end" (guest-init.sh
# marks the end): only the powered drawer's five "@" may be there.
# Judged by scripts/vm/serial-drawers-host.sh.

# TEXT: a control line to the host's responder of ttyS2, in band.
s2_ctl() { printf '\0\0\0%s\n' "$1" >/dev/ttyS2; }

phase serial
# No carrier from a socket: without clocal an open would wait for it.
stty -F /dev/ttyS2 clocal
s2_ctl "mode answer 12"
s2_ctl "mark serial"

# --- Marks 16-17: line pulses, DTR for 200 ms and RTS for 150 ms ------------
mark 16
as_root s2-dtr --model vm-s2-dtr --trace /tmp/s2-dtr.trace open 1
dump s2-dtr.trace /tmp/s2-dtr.trace
mark 17
as_root s2-rts --model vm-s2-rts --trace /tmp/s2-rts.trace open 1
dump s2-rts.trace /tmp/s2-rts.trace

# --- Mark 18: port-powered (DTR), 300 ms warm-up, five "@" at 1200 baud -----
mark 18
as_root s2-power --model vm-s2-power --trace /tmp/s2-power.trace open 1
dump s2-power.trace /tmp/s2-power.trace

# --- Mark 19: the switch read through the UART's loopback mode --------------
# The helper holds the port in loopback with OUT1 up: RI reads high, and
# DCD follows OUT2, which the 8250 driver keeps up while the port is open
# (CTS would follow RTS, which a status read drops at once). Then a watch (wait-close)
# with a 2 s interval: RI drops (SIGUSR1 to the helper) once the watch has
# read the status, and QEMU's record shows when the program read it low.
mark 19
/vm/printer-responder lines /dev/ttyS2 >/tmp/s2-lines.out 2>&1 &
helper=$!
if wait_for /tmp/s2-lines.out ready; then
    as_root s2-ri --model vm-s2-ri status
    as_root s2-ri-invert --model vm-s2-ri-invert status
    as_root s2-dcd --model vm-s2-dcd status
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-s2-ri --trace /tmp/s2-watch.trace \
        wait-close --timeout 20 --interval 2000 >/tmp/s2-watch.out 2>&1 &
    pid=$!
    # Its first read (a "lines" row in the trace), then time for it to wait.
    wait_nonempty /tmp/s2-watch.trace
    usleep 500000
    event 1
    kill -USR1 $helper
    wait $pid
    say s2-watch.exit $?
    event 2
    dump s2-watch.out /tmp/s2-watch.out
    dump s2-watch.trace /tmp/s2-watch.trace
fi
kill -TERM $helper 2>/dev/null
wait $helper
say s2-lines.exit $?
dump s2-lines.out /tmp/s2-lines.out
