# shellcheck shell=sh
# Receipt printers on the guest's real kernel drivers, sourced by
# scripts/vm/guest-init.sh after its port checks (it provides say, dump,
# SETTINGS, USER_SETTINGS and BIN). Debian's own modules are loaded from
# /vm/modules in the order of /vm/modules.list; one USB gadget on dummy_hcd
# holds a printer function and a CDC-ACM function, so the host side of the
# same kernel has the real usblp (/dev/usb/lp0) and cdc-acm (/dev/ttyACM0)
# drivers, and /vm/printer-responder answers on the gadget's ends
# (/dev/g_printer0, /dev/ttyGS0). Reports "R p.DEVICE.CASE..." lines; the
# host (scripts/vm/printers-host.sh) judges.
#
# Sourced while the held-lock case still runs (ports-concurrency-guest.sh):
# it sets up the modules, the gadget and its responders, and defines the
# groups of cases that guest-init.sh runs side by side, each a job of its
# own: the gadget's devices (usblp and cdc-acm, each a group, then their
# unplugs: one gadget, whose unplug takes both), the FTDI adapter and the
# 16550 (their responders on the host); the FTDI adapter's unplug during a
# watch runs alone before them. Much of each case is waiting (for an answer
# that does not come, for a deadline, for a replug), so the groups together
# take about as long as the longest alone. Each group's cases use their
# own devices, files and responders; the one thing they share, the
# kernel's log, is read for the USB device of the group's own (usb_name).

RESPONDER=/vm/printer-responder
now_ms() { "$RESPONDER" now; }
# MS: sleeps until the clock of now_ms reads MS.
sleep_until() {
    left=$(($1 - $(now_ms)))
    [ $left -le 0 ] || usleep $((left * 1000))
}
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts  # the benchmark's pseudo-terminal

# --- Modules and the gadget ----------------------------------------------------
while read -r module; do
    insmod "/vm/modules/$module.ko" 2>>/tmp/insmod.err || say p.insmod-failed "$module"
done </vm/modules.list
dump p.insmod.err /tmp/insmod.err
mount -t configfs configfs /sys/kernel/config 2>/dev/null
G=/sys/kernel/config/usb_gadget/kestrune
mkdir -p "$G"
echo 0x1d6b >"$G/idVendor"   # Linux Foundation
echo 0x0104 >"$G/idProduct"  # multifunction composite gadget
mkdir -p "$G/strings/0x409" "$G/functions/printer.lp" "$G/functions/acm.gs0" "$G/configs/c.1/strings/0x409"
echo Kestrune >"$G/strings/0x409/manufacturer"
echo "VM receipt printer" >"$G/strings/0x409/product"
echo KS0001 >"$G/strings/0x409/serialnumber"
echo "printer and serial line" >"$G/configs/c.1/strings/0x409/configuration"
echo "MFG:Kestrune;MDL:VM receipt printer;CMD:ESC/POS;CLS:PRINTER;" >"$G/functions/printer.lp/pnp_string"
ln -s "$G/functions/printer.lp" "$G/configs/c.1/"
ln -s "$G/functions/acm.gs0" "$G/configs/c.1/"
# shellcheck disable=SC2012  # one name: dummy_udc.0
UDC=$(ls /sys/class/udc 2>/dev/null | head -n 1)
say p.udc "$UDC"

# DEVICE: up to 10 s until it is a character device.
wait_device() {
    i=0
    while [ ! -c "$1" ]; do
        i=$((i + 1))
        [ $i -le 500 ] || return 1
        usleep 20000
    done
}
# As udev would: the group of each kind of device, read and write for it,
# on the nodes there are.
set_groups() {
    for n in /dev/usb/lp0 /dev/ttyACM0 /dev/ttyUSB0 /dev/ttyS2; do
        [ -c "$n" ] || continue
        case $n in
        /dev/usb/lp*) group='lp' ;;
        *) group=dialout ;;
        esac
        chgrp "$group" "$n" && chmod 0660 "$n"
    done
}
plug() {
    echo "$UDC" >"$G/UDC"
    wait_device /dev/usb/lp0 && wait_device /dev/ttyACM0 && wait_device /dev/g_printer0 && wait_device /dev/ttyGS0
    ok=$?
    set_groups
    return $ok
}
unplug() { echo "" >"$G/UDC"; }
echo 'lp:x:7:' >>/etc/group
echo 'dialout:x:20:' >>/etc/group
plug
say p.plugged $?
ls -l /dev/usb/lp0 /dev/ttyACM0 >/tmp/p.nodes 2>&1
dump p.nodes /tmp/p.nodes

# The responders: one per device, each with its mode file and log.
for d in lp acm; do
    echo "answer 12" >"/tmp/$d.mode"
    : >"/tmp/$d.log"
done
"$RESPONDER" serve /dev/g_printer0 /tmp/lp.mode /tmp/lp.log 2>/tmp/lp.responder.err &
LP_RESPONDER=$!
"$RESPONDER" serve /dev/ttyGS0 /tmp/acm.mode /tmp/acm.log 2>/tmp/acm.responder.err &
ACM_RESPONDER=$!

# The responders of the devices QEMU emulates run on the host and are
# steered in band (scripts/test-vm.sh); the others read a mode file.
# DEVICE TEXT: one control line to the responder behind DEVICE.
ctl() { printf '\0\0\0%s\n' "$2" >"$1"; }
# D DEVICE MODE: how D's responder answers from now on.
set_mode() {
    if [ -f "/tmp/$1.mode" ]; then
        echo "$3" >"/tmp/$1.mode"
    else
        ctl "$2" "mode $3"
    fi
}
# D DEVICE NAME: where case NAME's bytes start: from=the lines in the
# guest's log so far, or a mark in the host's.
case_start() {
    if [ -f "/tmp/$1.log" ]; then
        from=$(log_lines "$1")
    else
        ctl "$2" "mark $3"
    fi
}

# D: the number of log lines so far (a case's bytes are those after it).
log_lines() { wc -l <"/tmp/$1.log"; }
# D FROM: the bytes logged after line FROM, in hex on one line.
# (One process each: under QEMU's emulation every start counts.)
bytes_after() { awk -v from="$2" 'NR > from { $1 = ""; s = s $0 } END { sub(/^ /, "", s); print s }' "/tmp/$1.log"; }
# D FROM COUNT: up to 2 s until COUNT bytes came after line FROM.
wait_bytes() {
    i=0
    while [ "$(awk -v from="$2" 'NR > from { n += NF - 1 } END { print n + 0 }' "/tmp/$1.log")" -lt "$3" ]; do
        i=$((i + 1))
        [ $i -le 100 ] || return 1
        usleep 20000
    done
}
# D NAME ARGS...: kestrunectl as root on D's model; reports p.D.NAME.exit,
# .ms (command to exit), .end (when it ended, on the clock of the guest's
# responder logs, in ms) and .out.
run() {
    d=$1 name=$2
    shift 2
    t0=$(now_ms)
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model "vm-$d" "$@" >"/tmp/p.$d.$name.out" 2>&1
    rc=$?
    t1=$(now_ms)
    say "p.$d.$name.exit" $rc
    say "p.$d.$name.ms" $((t1 - t0))
    say "p.$d.$name.end" "$t1"
    dump "p.$d.$name.out" "/tmp/p.$d.$name.out"
}
# D FROM: when the last bytes after line FROM of D's log arrived (ms, the
# clock of now_ms).
arrived_ms() { tail -n +"$(($2 + 1))" "/tmp/$1.log" | awk '{ t = $1 } END { if (t != "") printf "%d", t / 1000000 }'; }
# D DEVICE NAME ARGS...: run as a case of its own: its bytes are reported
# as p.D.NAME.bytes (guest log) or marked NAME in the host's log, and the
# end of the command as "mark NAME-end" there; for a guest log also when
# its last bytes arrived (p.D.NAME.arrived).
run_case() {
    d=$1 dev=$2 name=$3
    shift 3
    case_start "$d" "$dev" "$name"
    run "$d" "$name" "$@"
    if [ -f "/tmp/$d.log" ]; then
        say "p.$d.$name.bytes" "$(bytes_after "$d" "$from")"
        say "p.$d.$name.arrived" "$(arrived_ms "$d" "$from")"
    else
        ctl "$dev" "mark $name-end"
    fi
}
# D DEVICE: status and open --verify; the responder's
# answers are 12 (closed) and 16 (open): mask 04 is bit 2.
status_cases() {
    d=$1 dev=$2
    set_mode "$d" "$dev" "answer 12"
    run_case "$d" "$dev" status-closed status
    set_mode "$d" "$dev" "answer 16"
    run_case "$d" "$dev" status-open status
    # --verify: a drawer that opens when kicked (query, kick, query); one
    # that never does (exit 4, queries only after the kick); one that
    # already reads open (refused: one query, no kick).
    set_mode "$d" "$dev" "drawer 1500"
    run_case "$d" "$dev" verify open 1 --verify
    set_mode "$d" "$dev" "answer 12"
    run_case "$d" "$dev" verify-never open 1 --verify --within 300 --interval 100
    set_mode "$d" "$dev" "answer 16"
    run_case "$d" "$dev" verify-open open 1 --verify
}

# How many kicks in a row each device gets (the benchmark adds its own on
# usblp, where kicks were once lost).
readonly KICKS=5
# D DEVICE: open 1 KICKS times in a row: each exit status, and the bytes.
kicks_in_a_row() {
    d=$1 dev=$2
    case_start "$d" "$dev" kicks
    codes=
    i=0
    while [ $i -lt $KICKS ]; do
        timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model "vm-$d" open 1 >/dev/null 2>&1
        codes="$codes$?"
        i=$((i + 1))
    done
    say "p.$d.kicks.exits" "$codes"
    if [ -f "/tmp/$d.log" ]; then
        wait_bytes "$d" "$from" $((KICKS * 5))
        say "p.$d.kicks.bytes" "$(bytes_after "$d" "$from")"
    fi
}
# D DEVICE: no answer, a byte that is no status, an answer 1.5 s late (12,
# closed) that must not answer the next query (16, open): nothing but the
# two queries reaches the printer (no echo).
answer_cases() {
    d=$1 dev=$2
    set_mode "$d" "$dev" silent
    run_case "$d" "$dev" silent status
    set_mode "$d" "$dev" garbage
    run_case "$d" "$dev" garbage status
    set_mode "$d" "$dev" "late 1500 12"
    case_start "$d" "$dev" late
    run "$d" late status
    # The next query once the late answer has been sent: 1500 ms after the
    # query's arrival (the guest's responders log it), which came at most
    # 1 s (the answer wait) before the command's end.
    if [ -f "/tmp/$d.log" ]; then
        arrived=$(arrived_ms "$d" "$from")
        say "p.$d.late.arrived" "$arrived"
        sleep_until $((${arrived:-$t1} + 1600))
    else
        ctl "$dev" "mark late-end"
        sleep_until $((t1 + 700))
    fi
    set_mode "$d" "$dev" "answer 16"
    run "$d" after-late status
    [ -f "/tmp/$d.log" ] && say "p.$d.late.bytes" "$(bytes_after "$d" "$from")"
}

# D DEVICE: a serial line's settings come back after a kick at 9600 raw
# (echo stays off, as documented): distinct settings first.
settings_case() {
    d=$1 dev=$2
    case_start "$d" "$dev" settings
    stty -F "$dev" 4800 cs7 parenb echo echonl icanon
    say "p.$d.stty.before" "$(stty -F "$dev" -g)"
    run "$d" settings open 1
    say "p.$d.stty.after" "$(stty -F "$dev" -g)"
    stty -F "$dev" 9600 cs8 -parenb -echo -echonl -icanon
    if [ -f "/tmp/$d.log" ]; then
        wait_bytes "$d" "$from" 5
        say "p.$d.settings.bytes" "$(bytes_after "$d" "$from")"
    else
        ctl "$dev" "mark settings-end"
    fi
}

# D DEVICE: every case on one device but its unplug (unplug_case).
printer_cases() {
    d=$1 dev=$2
    phase "printers-$d"
    # Exact kick bytes, drawers 1 and 2.
    for drawer in 1 2; do
        from=$(log_lines "$d")
        run "$d" "open$drawer" open "$drawer"
        wait_bytes "$d" "$from" 5
        say "p.$d.open$drawer.bytes" "$(bytes_after "$d" "$from")"
    done
    kicks_in_a_row "$d" "$dev"
    status_cases "$d" "$dev"
    answer_cases "$d" "$dev"
    if [ "$d" = acm ]; then no_bytes_case "$d" "$dev" then-without-rt; else no_bytes_case "$d" "$dev"; fi
}

# How long a responder reads nothing for a printer that takes no bytes:
# the filling, the command's start and its 1.7 s deadline under TCG, with
# room to spare. The guest's responders read again as soon as their mode
# changes, so they may stall for longer: long enough for three commands.
readonly STALL_MS=6000 GUEST_STALL_MS=20000
# D DEVICE NAME strace|plain [WRAPPER...]: open 1 on D's model (started
# through WRAPPER); with strace also timed from the device's open to the
# exit (the guest's clock): the part of the command that the program's
# deadline bounds. Not under strace a command whose signals matter: a
# traced process's ignored signals still reach the tracer, and so still
# cut its waits short. Reports p.D.NAME.exit, .ms, .start and .end
# (now_ms), .open-to-exit and .out.
no_bytes_run() {
    d=$1 dev=$2 name=$3 timing=$4
    shift 4
    [ "$timing" = plain ] || set -- strace -f -ttt --seccomp-bpf -e trace=openat -o "/tmp/p.$d.$name.strace" "$@"
    t0=$(now_ms)
    timeout 30 "$@" "$BIN/kestrunectl" --settings "$SETTINGS" --model "vm-$d" open 1 >"/tmp/p.$d.$name.out" 2>&1
    rc=$?
    ended=$(now_ms)
    say "p.$d.$name.exit" $rc
    say "p.$d.$name.ms" $((ended - t0))
    say "p.$d.$name.start" "$t0"
    say "p.$d.$name.end" "$ended"
    [ "$timing" = plain ] || say "p.$d.$name.open-to-exit" "$(awk -v dev="\"$dev\"" '
        index($0, dev) && opened == "" { opened = $2 }
        /\+\+\+ exited/ { end = $2 }
        END { if (opened != "" && end != "") printf "%d", (end - opened) * 1000 }' "/tmp/p.$d.$name.strace")"
    dump "p.$d.$name.out" "/tmp/p.$d.$name.out"
}
# D DEVICE [beside|then-without-rt]: a printer that takes no bytes: its
# responder stops reading, the buffers on the way are filled from this
# side, the filler goes (the kick is the port's only user, as with a real
# printer) unless "beside" is given (then the kick meets the tty's own
# buffer full), and open 1 must fail within its deadline, its kick never
# to arrive. With "then-without-rt", while the printer still takes
# nothing: 1 s later open 1 started with every real-time signal ignored
# and blocked (the program's bounded close must not depend on what it
# inherits), and 1 s after that the next command, which must find the
# device free again (no thread of the last one left holding it). The
# responder reads again after its stall or when its mode changes (in
# band, that waits for the end of the stall: nothing reaches a responder
# that reads nothing).
no_bytes_case() {
    d=$1 dev=$2 how=${3:-}
    stall=$STALL_MS
    [ -f "/tmp/$d.mode" ] && stall=$GUEST_STALL_MS
    case_start "$d" "$dev" no-bytes
    set_mode "$d" "$dev" "stall $stall"
    stalled_at=$(now_ms)
    usleep 100000
    timeout 20 "$RESPONDER" fill "$dev" >"/tmp/p.$d.fill.out" 2>&1 &
    filler=$!
    i=0
    while [ ! -s "/tmp/p.$d.fill.out" ] && [ $i -lt 500 ]; do
        i=$((i + 1))
        usleep 20000
    done
    say "p.$d.fill" "$(tr '\n' ' ' <"/tmp/p.$d.fill.out")"
    if [ "$how" != beside ]; then
        # Its close waits for the output a flush did not reach (cdc-acm's
        # transfers in flight) until a signal comes.
        kill -TERM $filler 2>/dev/null
        usleep 300000
        kill -KILL $filler 2>/dev/null
    fi
    no_bytes_run "$d" "$dev" no-bytes strace
    if [ "$how" = then-without-rt ]; then
        say "p.$d.without-rt.signals" "$("$RESPONDER" without-rt grep -E '^Sig(Ign|Blk):' /proc/self/status | tr '\n\t' '  ')"
        sleep_until $((ended + 1000))
        no_bytes_run "$d" "$dev" no-bytes-without-rt plain "$RESPONDER" without-rt
        sleep_until $((ended + 1000))
        no_bytes_run "$d" "$dev" no-bytes-next strace
    fi
    set_mode "$d" "$dev" "answer 12"
    usleep 300000
    kill -TERM $filler 2>/dev/null
    wait $filler
    usleep 300000
    if [ -f "/tmp/$d.log" ]; then
        say "p.$d.no-bytes.kick-arrived" "$(bytes_after "$d" "$from" | grep -o '1B 70 00 64 FA' | wc -l)"
    else
        # A host responder reads again once its stall is over: then the
        # line answers as before. Its mode is sent again once it reads: what
        # was sent during the stall waited in QEMU's transmit FIFO, which
        # the UART's shutdown at the last close clears.
        sleep_until $((stalled_at + stall + 300))
        set_mode "$d" "$dev" "answer 12"
        run "$d" after-stall status
    fi
}

# DEVICE: the name the kernel's log gives the USB device behind the node
# ("3-1", as in "usb 3-1: USB disconnect"; empty when there is none).
usb_name() {
    case $1 in
    /dev/usb/*) class=usbmisc/${1#/dev/usb/} ;;
    *) class=tty/${1#/dev/} ;;
    esac
    readlink -f "/sys/class/$class/device" | tr / '\n' | grep -E '^[0-9]+-[0-9.]+$' | tail -n 1
}
# NAME USB NODE: in the kernel's log, from its first word of the unplug
# after the line "kestrune-vm: NAME unplug" (the hub's "USB disconnect" of
# USB, or a transfer to the device failing, which its driver logs under
# the node's name, "ftdi_sio ttyUSB0: failed to get modem status: -71") to
# the line "kestrune-vm: NAME exited", in ms. Only USB's and NODE's lines
# count: another group may unplug its own device meanwhile.
unplug_to_exit_ms() {
    dmesg | awk -v n="$1" -v gone_line="usb $2: USB disconnect" -v node_line=" $3: " '
        { t = $0; sub(/^\[ */, "", t); sub(/\].*/, "", t) }
        $0 ~ "kestrune-vm: " n " unplug$" { s = 1; next }
        s == 1 && (index($0, gone_line) || index($0, node_line)) { gone = t; s = 2 }
        s == 2 && $0 ~ "kestrune-vm: " n " exited$" { printf "%d", (t - gone) * 1000 + 0.5; exit }'
}
# D DEVICE MODE REPLUG: unplugged during a status wait, then plugged in
# again: MODE has the responder pull the plug 200 ms after the query
# arrived (the command waits for the answer then), the command REPLUG
# brings the device back. The time from the unplug to the exit is taken
# from the guest kernel's log: its first word of the unplug and a line
# written there at the exit.
unplug_case() {
    d=$1 dev=$2
    usb=$(usb_name "$dev")
    set_mode "$d" "$dev" "$3"
    echo "kestrune-vm: $d unplug" >/dev/kmsg
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model "vm-$d" status >"/tmp/p.$d.unplug.out" 2>&1
    rc=$?
    echo "kestrune-vm: $d exited" >/dev/kmsg
    say "p.$d.unplug.exit" $rc
    say "p.$d.unplug.ms" "$(unplug_to_exit_ms "$d" "$usb" "${dev##*/}")"
    dump "p.$d.unplug.out" "/tmp/p.$d.unplug.out"
    t0=$(now_ms)
    $4
    say "p.$d.replug.ok" $?
    say "p.$d.replug.ms" $(($(now_ms) - t0))
    set_mode "$d" "$dev" "answer 12"
    usleep 300000
    run "$d" replugged status
}

# --- The printers QEMU emulates: an FTDI adapter (ftdi_sio) and a 16550 ----
# Their responders run on the host (scripts/test-vm.sh), which judges the
# bytes from its own log: the guest steers them in band (ctl) and marks
# where each case starts.
# Before their groups start: the adapter there, its node's group and
# settings.
emulated_setup() {
    wait_device /dev/ttyUSB0
    say p.ftdi.present $?
    set_groups
    # No carrier from a socket: without clocal an open would wait for it.
    stty -F /dev/ttyUSB0 clocal
    stty -F /dev/ttyS2 clocal
}
# The FTDI adapter back after its unplug (its responder adds it again a
# second later), with the settings and group a new node needs. The program
# may end before the kernel's hub driver has seen the removal (a transfer
# fails at once; UHCI's root hub is looked at every 250 ms), and the old
# node stays until then: first up to 10 s until the old device ($usb, as
# usb_name gave it) is gone.
ftdi_back() {
    i=0
    while [ -e "/sys/bus/usb/devices/$usb" ] && [ $i -lt 500 ]; do
        i=$((i + 1))
        usleep 20000
    done
    wait_device /dev/ttyUSB0 && stty -F /dev/ttyUSB0 clocal && set_groups
}
# D DEVICE: the cases of an emulated device.
emulated_cases() {
    d=$1 dev=$2
    phase "printers-$d"
    ctl "$dev" "mode answer 12"
    for drawer in 1 2; do
        ctl "$dev" "mark open$drawer"
        run "$d" "open$drawer" open "$drawer"
    done
    kicks_in_a_row "$d" "$dev"
    status_cases "$d" "$dev"
    answer_cases "$d" "$dev"
    ctl "$dev" "mark end"
    settings_case "$d" "$dev"
}
# D DEVICE: a drawer on a serial port of its own on D's line (model
# vm-D-serial: five "@" at 1200 baud), open 1; its bytes are case
# serial-kick.
serial_kick() {
    d=$1 dev=$2
    case_start "$d" "$dev" serial-kick
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model "vm-$d-serial" \
        --trace "/tmp/p.$d.serial-kick.trace" open 1 >"/tmp/p.$d.serial-kick.out" 2>&1
    say "p.$d.serial-kick.exit" $?
    dump "p.$d.serial-kick.out" "/tmp/p.$d.serial-kick.out"
    dump "p.$d.serial-kick.trace" "/tmp/p.$d.serial-kick.trace"
    if [ -f "/tmp/$d.log" ]; then
        wait_bytes "$d" "$from" 5
        say "p.$d.serial-kick.bytes" "$(bytes_after "$d" "$from")"
    else
        ctl "$dev" "mark serial-kick-end"
    fi
}
# The gadget's devices: usblp and cdc-acm side by side, each a group of its
# own, then their unplugs one after the other (one gadget: the unplug of
# either takes both away).
lp_cases() { printer_cases lp /dev/usb/lp0; }
acm_cases() {
    printer_cases acm /dev/ttyACM0
    settings_case acm /dev/ttyACM0
    serial_kick acm /dev/ttyACM0
}
gadget_cases() {
    start_group lp lp_cases
    lp_job=$!
    start_group acm acm_cases
    acm_job=$!
    wait "$lp_job" "$acm_job"
    phase printers-gadget-unplug
    unplug_case lp /dev/usb/lp0 "unplug $G/UDC" plug
    unplug_case acm /dev/ttyACM0 "unplug $G/UDC" plug
}
# The FTDI adapter's group.
ftdi_cases() {
    emulated_cases ftdi /dev/ttyUSB0
    serial_kick ftdi /dev/ttyUSB0
    # Unplugged: QEMU's device_del and device_add. The 16550 is not pluggable.
    unplug_case ftdi /dev/ttyUSB0 "replug 1000" ftdi_back
}
# Unplugged during a watch of a serial drawer's switch: wait-close on CTS,
# which QEMU's adapter reports high, with a 2 s interval; the responder has
# QEMU remove the adapter 2.5 s after the mode arrives (the watch is
# waiting by then) and add it again 2.5 s later: a program that saw the
# unplug only at its next read (2 s) has let the device go by then, so the
# adapter comes back as ttyUSB0 for the cases after this one either way.
# The watch must end at the unplug, naming the device; the time from the
# unplug to the exit is taken from the guest kernel's log, as for the
# status wait.
# The watch reads the lines every 10 ms, each read a transfer to the
# adapter: the read at the removal fails at once on QEMU's UHCI, as on a
# real controller (scripts/test-vm.sh says why not xHCI), and the program
# ends there, often before the hub driver has logged the disconnect: the
# time is taken from the kernel's first word of the unplug.
ftdi_watch_case() {
    phase printers-ftdi-watch
    usb=$(usb_name /dev/ttyUSB0)
    ctl /dev/ttyUSB0 "mode replug-in 2500 2500"
    echo "kestrune-vm: ftdi-watch unplug" >/dev/kmsg
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-ftdi-watch --trace /tmp/p.ftdi.watch.trace \
        wait-close --timeout 20 --interval 2000 >/tmp/p.ftdi.watch.out 2>&1
    say p.ftdi.watch.exit $?
    echo "kestrune-vm: ftdi-watch exited" >/dev/kmsg
    say p.ftdi.watch.ms "$(unplug_to_exit_ms ftdi-watch "$usb" ttyUSB0)"
    dump p.ftdi.watch.out /tmp/p.ftdi.watch.out
    dump p.ftdi.watch.trace /tmp/p.ftdi.watch.trace
    ftdi_back
    say p.ftdi.watch.back $?
    ctl /dev/ttyUSB0 "mode answer 12"
}
# The 16550's group. It takes no bytes: QEMU's 16550 stops sending while
# its chardev takes nothing. Not on the FTDI adapter: QEMU's usb-serial
# writes each transfer to its chardev whole, and while the chardev takes
# nothing the whole machine stands still (with flow control on too), where the real chip
# would hold the transfer and let the driver wait; a chardev that closes
# unplugs the adapter. The filler stays beside the kick: opened anew, the
# UART's start clears QEMU's transmit FIFO, which then holds the kick
# while QEMU's transmitter waits for the chardev, and the 8250 driver's
# drain waits for a FIFO only as long as it takes to send at the baud
# rate, so the kick would count as sent and leave once the printer reads.
# A real 16550 sends its FIFO at the baud rate whatever the printer does;
# what a printer holds back (flow control) stays in the tty's buffer, as
# here.
s2_cases() {
    emulated_cases s2 /dev/ttyS2
    no_bytes_case s2 /dev/ttyS2 beside
}

# Once every group has ended: the cases that take all the devices at once.
after_groups() {
    # scan against the real sysfs, and scan --probe. The probe's devices are
    # the real nodes (same numbers) in a folder of their own without ttyS1,
    # which carries this report; ttyS0 is the system console (the host reads
    # what reached it). Each responder answers differently, and logs its
    # query.
    phase scan
    run lp scan scan
    mkdir -p /tmp/probe-dev/usb
    for n in usb/lp0 ttyACM0 ttyUSB0 ttyS0 ttyS2; do
        # shellcheck disable=SC2046  # major and minor, two words
        set -- $(stat -c '%t %T' "/dev/$n")
        mknod "/tmp/probe-dev/$n" c $((0x$1)) $((0x$2))
    done
    echo "answer 16" >/tmp/lp.mode
    echo "answer 12" >/tmp/acm.mode
    ctl /dev/ttyUSB0 "mode answer 16"
    ctl /dev/ttyS2 "mode answer 12"
    lp_from=$(log_lines lp) acm_from=$(log_lines acm)
    ctl /dev/ttyUSB0 "mark probe"
    ctl /dev/ttyS2 "mark probe"
    export KESTRUNE_DEV_ROOT=/tmp/probe-dev
    run lp probe scan --probe
    unset KESTRUNE_DEV_ROOT
    ctl /dev/ttyUSB0 "mark probe-end"
    ctl /dev/ttyS2 "mark probe-end"
    say p.lp.probe.bytes "$(bytes_after lp "$lp_from")"
    say p.acm.probe.bytes "$(bytes_after acm "$acm_from")"
    say p.consoles "$(cat /sys/class/tty/console/active) / $(cut -d' ' -f1 /proc/consoles | tr '\n' ' ')"

    # The user tech is in neither lp nor dialout.
    phase groups
    for d in lp acm ftdi s2; do
        su -s /bin/sh tech -c "cd /home/tech && exec timeout 30 $BIN/kestrunectl --settings $USER_SETTINGS \
            --model vm-$d open 1" >"/tmp/p.$d.group.out" 2>&1
        say "p.$d.group.exit" $?
        dump "p.$d.group.out" "/tmp/p.$d.group.out"
    done

    # The benchmark: command to the last kick byte at the gadget, on usblp
    # (the responder steps aside: the gadget's end has one reader).
    # kestrune.kicks=N on the kernel's command line sets how many (20 by
    # default, the stage's run; scripts/bench.sh asks for 100, and then the
    # same on a pseudo-terminal pair for comparison).
    phase bench
    kicks=$(sed -n 's/.*kestrune\.kicks=\([0-9]*\).*/\1/p' /proc/cmdline)
    kicks=${kicks:-20}
    say p.bench.kicks "$kicks"
    kill -TERM $LP_RESPONDER
    wait $LP_RESPONDER
    /vm/kick-timer /dev/g_printer0 "$kicks" "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-lp open 1 \
        >/tmp/p.bench.out 2>&1
    say p.bench.exit $?
    dump p.bench.out /tmp/p.bench.out
    if [ "$kicks" -ge 100 ]; then
        /vm/kick-timer pty:/tmp/pty-printer "$kicks" "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-pty open 1 \
            >/tmp/p.bench-pty.out 2>&1
        say p.bench-pty.exit $?
        dump p.bench-pty.out /tmp/p.bench-pty.out
    fi

    kill -TERM $ACM_RESPONDER
    wait $ACM_RESPONDER
    dump p.lp.responder.err /tmp/lp.responder.err
    dump p.acm.responder.err /tmp/acm.responder.err
}
