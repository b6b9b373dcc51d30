#!/bin/sh
# /init of the virtual machine of scripts/test-vm.sh (busybox sh, as root).
# Runs kestrunectl and kestrune on the guest's real ports (no --simulate), as
# root and as the ordinary user "tech", and reports on the second serial port
# (ttyS1, a file on the host):
#   R KEY VALUE                  one result
#   BEGIN NAME / ... / END NAME  a file or a program's output, verbatim
# Before each check it writes the check's number, one byte, to port 3A4
# through /dev/port, so that the host can cut QEMU's record of port accesses
# into checks (255 closes the last one), and it marks moments within a check
# on port 3A6 (1: a stop signal sent, 2: the program seen ended). The host
# judges; this script only runs things and reports ("R phase NAME SECONDS"
# where each phase starts, on the guest's clock, and the kernel's log at the
# end). Some cases run side by side as jobs (start_group): each report line
# and block is written whole. It ends the machine with poweroff -f.

# Only ever the guest's first process: anywhere else it would write real ports.
if [ "$$" -ne 1 ]; then
    echo "guest-init.sh: only the init of the virtual machine of scripts/test-vm.sh" >&2
    exit 1
fi

export PATH=/usr/sbin:/usr/bin:/sbin:/bin
GROUP=
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -t securityfs securityfs /sys/kernel/security 2>/dev/null

# The random pool seeded as a distribution does at boot (the host's bytes):
# unseeded, every program that starts (Qt asks for random bytes) waits
# about a second in the kernel until the pool is ready.
/vm/printer-responder seed /vm/random-seed
stty -F /dev/ttyS1 raw -echo
exec 3>/dev/ttyS1
# A task stuck in the kernel is reported in its log well before the host's
# watchdog ends the machine.
echo 30 >/proc/sys/kernel/hung_task_timeout_secs 2>/dev/null

MARK_PORT=932   # 0x3A4
EVENT_PORT=934  # 0x3A6
SETTINGS=/root/cashdrawer.ini
USER_SETTINGS=/home/tech/cashdrawer.ini
BIN=/opt/kestrune/bin          # root:kestrune 0750, cap_sys_rawio+ep, as the package installs them
NOCAP=/opt/kestrune/nocap      # the same kestrunectl, no capability

# Cases run side by side in jobs of their own (GROUP names each; see
# printers-guest.sh): every line and every block reaches the report in one
# write(), which a tty takes whole, so that two jobs never mix their lines.
say() { echo "R $*" >&3; }
# NAME: a phase starts now (seconds since boot), in GROUP's sequence ("-":
# the group's last phase ends).
phase() { say phase "$1 $(cut -d' ' -f1 /proc/uptime)${GROUP:+ $GROUP}"; }
# NAME FUNCTION: FUNCTION as a job of its own, its phases in group NAME's
# sequence ($! is the job).
# shellcheck disable=SC2030,SC2031  # GROUP is the job's own: that is the point
start_group() { (GROUP=$1; "$2"; phase -) & }
# NAME FILE: the file as block NAME ("BEGIN NAME" ... "END NAME").
# shellcheck disable=SC2031
dump() {
    { echo "BEGIN $1"; cat "$2" 2>/dev/null; echo "END $1"; } >"/tmp/dump.${GROUP:-main}"
    dd if="/tmp/dump.${GROUP:-main}" bs=1M 2>/dev/null >&3
}
# PORT BYTE: one 8-bit write (dd writes /dev/port at offset PORT).
# shellcheck disable=SC2059  # the format is the octal escape of BYTE
out_byte() { printf "\\$(printf %o "$2")" | dd of=/dev/port bs=1 seek="$1" count=1 2>/dev/null; }
mark() { out_byte $MARK_PORT "$1"; }
event() { out_byte $EVENT_PORT "$1"; }
# Up to 20 s until FILE has a line matching PATTERN.
wait_for() {
    i=0
    while ! grep -q "$2" "$1" 2>/dev/null; do
        i=$((i + 1))
        [ $i -le 400 ] || return 1
        usleep 50000
    done
}
# Up to 20 s until FILE is not empty (a trace's first line: the open value),
# by the shell's own test: only usleep's short fork competes with the pulse.
wait_nonempty() {
    i=0
    while [ ! -s "$1" ]; do
        i=$((i + 1))
        [ $i -le 2000 ] || return 1
        usleep 10000
    done
}
# Centiseconds since boot.
now_cs() { read -r up _ </proc/uptime; echo "${up%.*}${up#*.}"; }
# kestrunectl as root: NAME ARGS...; reports NAME.exit and NAME.out. Every
# program runs under a timeout, so that no fault can hang the guest.
as_root() {
    name=$1
    shift
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" "$@" >"/tmp/$name.out" 2>&1
    say "$name.exit" $?
    dump "$name.out" "/tmp/$name.out"
}
# A command line as the user tech (su's own shell runs it with exec).
as_tech() { su -s /bin/sh tech -c "cd /home/tech && exec timeout 30 $*"; }

# --- The system as the package leaves it ------------------------------------
echo 'root:x:0:0:root:/root:/bin/sh' >/etc/passwd
echo 'tech:x:1000:1000:Technician:/home/tech:/bin/sh' >>/etc/passwd
# A user outside the port group.
echo 'other:x:1001:1001:Other user:/tmp:/bin/sh' >>/etc/passwd
printf 'root:x:0:\ntech:x:1000:\nother:x:1001:\nkestrune:x:200:tech\n' >/etc/group
mkdir -p /root /home/tech /opt/kestrune /tmp/runtime-tech /run/lock /run/kestrune
chmod 1777 /run/lock  # as Debian has it
# The lock folder and the port bus's lock file, as the package's tmpfiles
# entry makes them at boot ("d /run/kestrune 2770 root kestrune",
# "f /run/kestrune/ports.lock 0660 root kestrune"): the port bus's and the
# serial devices' locks.
touch /run/kestrune/ports.lock
chown root:kestrune /run/kestrune /run/kestrune/ports.lock
chmod 2770 /run/kestrune
chmod 0660 /run/kestrune/ports.lock
mount -t tmpfs -o mode=755 tmpfs /opt/kestrune  # tmpfs keeps the capability's xattr
mkdir -p "$BIN" "$NOCAP"
cp /vm/kestrunectl /vm/kestrune "$BIN/"
cp /vm/kestrunectl "$NOCAP/"
for p in "$BIN/kestrunectl" "$BIN/kestrune"; do
    chown root:kestrune "$p" && chmod 0750 "$p" && setcap cap_sys_rawio+ep "$p"
done
chmod 0755 "$NOCAP/kestrunectl"
cp /vm/cashdrawer.ini "$SETTINGS"
cp /vm/cashdrawer.ini "$USER_SETTINGS"
chown -R tech:tech /home/tech /tmp/runtime-tech
chmod 0700 /tmp/runtime-tech

say kernel "$(uname -r)"
say lockdown "$(cat /sys/kernel/security/lockdown 2>/dev/null || echo unknown)"
say getcap "$(getcap "$BIN/kestrunectl" "$BIN/kestrune" | tr '\n' ';')"
say tech-id "$(su -s /bin/sh tech -c id)"

# --- Marks 1-5: as root -------------------------------------------------------
phase ports
mark 1
as_root open1 --model vm-gpio --trace /tmp/open1.trace open 1
dump open1.trace /tmp/open1.trace
mark 2
as_root open2 --model vm-gpio --trace /tmp/open2.trace open 2
dump open2.trace /tmp/open2.trace
mark 3
as_root status-open --model vm-status-open --trace /tmp/status-open.trace status
dump status-open.trace /tmp/status-open.trace
mark 4
as_root status-close --model vm-status-close --trace /tmp/status-close.trace status
dump status-close.trace /tmp/status-close.trace
mark 5
as_root open-port --model vm-gpio --trace /tmp/open-port.trace open-port
event 2  # its end: QEMU's record has no write after the pause (odd ports)
dump open-port.trace /tmp/open-port.trace

# --- Mark 6: the ordinary user, program without the capability ---------------
mark 6
as_tech "$NOCAP/kestrunectl" --settings "$USER_SETTINGS" --model vm-gpio \
    --trace /home/tech/nocap.trace open 1 >/tmp/nocap.out 2>&1
say nocap.exit $?
dump nocap.out /tmp/nocap.out
dump nocap.trace /home/tech/nocap.trace

# --- Marks 7-8: the ordinary user, program with cap_sys_rawio+ep --------------
mark 7
# su, then its shell, exec the program: $! is the program's process.
su -s /bin/sh tech -c "exec timeout 30 $BIN/kestrunectl --settings $USER_SETTINGS --model vm-user \
    --trace /home/tech/user.trace open 1" >/tmp/user.out 2>&1 &
pid=$!
# The pulse is on once the latch at E0 holds the open value (B161).
if /vm/pulse-helper await e0 ff 61 0 20000; then
    cp "/proc/$pid/status" /tmp/user.status
    # Still the open value once /proc was read: read mid-pulse.
    say user.latch-after-read "$(dd if=/dev/port bs=1 skip=224 count=1 2>/dev/null | od -An -tx1 | tr -d ' ')"
fi
wait $pid
say user.exit $?
dump user.out /tmp/user.out
dump user.trace /home/tech/user.trace
dump user.status /tmp/user.status

mark 8
say add.before "$(stat -c '%i %U:%G' "$USER_SETTINGS")"
as_tech "$BIN/kestrunectl" --settings "$USER_SETTINGS" add vm-added openaddr=3E0 open1=1 sleep=50 \
    >/tmp/add.out 2>&1
say add.exit $?
say add.after "$(stat -c '%i %U:%G' "$USER_SETTINGS")"
say add.list "$(as_tech "$BIN/kestrunectl" --settings "$USER_SETTINGS" list | tr '\n' ',')"
dump add.out /tmp/add.out

# --- Mark 9: SIGTERM in the middle of a 4 s pulse (root) ---------------------
mark 9
timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-long --trace /tmp/term.trace open 1 \
    >/tmp/term.out 2>&1 &
pid=$!
# The pulse is on once the latch at E0 holds the open value (C171).
if /vm/pulse-helper await e0 ff 71 0 20000; then
    usleep 500000
    event 1
    t0=$(now_cs)
    kill -TERM $pid
fi
wait $pid
rc=$?
t1=$(now_cs)
event 2
say term.exit $rc
say term.end-after-kill-cs $((t1 - ${t0:-$t1}))
dump term.out /tmp/term.out
dump term.trace /tmp/term.trace

# --- Mark 10: the dialog program, offscreen, as tech with the capability -----
mark 10
cd /home/tech || exit 1
QT_QPA_PLATFORM=offscreen HOME=/home/tech XDG_RUNTIME_DIR=/tmp/runtime-tech LANG=C.UTF-8 \
    timeout 60 strace -u tech -o /tmp/dialog.strace -e trace=ioperm,iopl,capset,openat \
    "$BIN/kestrune" >/tmp/dialog.out 2>&1 &
spid=$!
kpid=
i=0
while [ -z "$kpid" ] && [ $i -lt 400 ]; do
    kpid=$(pidof kestrune)
    i=$((i + 1))
    usleep 50000
done
# Up once it has read the settings file (in the main dialog's set-up) and then
# sits idle in the event loop: in poll at two looks 200 ms apart (one look
# could catch a wait of its set-up).
if [ -n "$kpid" ] && wait_for /tmp/dialog.strace 'cashdrawer\.ini'; then
    i=0 idle=0
    while [ $idle -lt 2 ] && [ $i -lt 100 ]; do
        if grep -q poll "/proc/$kpid/wchan" 2>/dev/null; then idle=$((idle + 1)); else idle=0; fi
        i=$((i + 1))
        [ $idle -ge 2 ] || usleep 200000
    done
    say dialog.wchan "$(cat "/proc/$kpid/wchan")"
    cp "/proc/$kpid/status" /tmp/dialog.status
    event 1
    t0=$(now_cs)
    kill -TERM "$kpid"
fi
wait $spid
rc=$?
t1=$(now_cs)
event 2
say dialog.exit $rc
say dialog.end-after-kill-cs $((t1 - ${t0:-$t1}))
say dialog.alive-after "$( [ -n "$kpid" ] && [ -e "/proc/$kpid" ] && echo yes || echo no)"
dump dialog.out /tmp/dialog.out
dump dialog.strace /tmp/dialog.strace
dump dialog.status /tmp/dialog.status
cd /

# --- Mark 11: a model over the 10,000 ms pulse limit (root) ------------------
# A build without the limit pulses it: the guest's timeout stops it after 2 s.
mark 11
timeout -s TERM 2 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-over-limit \
    --trace /tmp/limit.trace open 1 >/tmp/limit.out 2>&1
say limit.exit $?
dump limit.out /tmp/limit.out
dump limit.trace /tmp/limit.trace

# --- Marks 12-14: the status rule (root) --------------------------------------
# Against E9 (1110 1001): mask 11 has one bit set and one clear, so it reads
# Close only when every bit of the mask counts; statusinvert swaps both
# answers of masks 9 and 10.
for c in "12 status-some" "13 status-invert9" "14 status-invert10"; do
    # shellcheck disable=SC2086  # the mark and the name, two words
    set -- $c
    mark "$1"
    as_root "$2" --model "vm-$2" status
done

# --- Marks 20-22: what a pulse survives on the port bus ----------------------
. /vm/pulse-events-guest.sh
port_pulse_events

# --- Mark 15: one command at a time on the port bus --------------------------
# Its last case, a command waiting out the port lock's bound, stays running
# as the job HELD_JOB while what follows takes no part of the port bus.
. /vm/ports-concurrency-guest.sh

# --- Marks 16-19: drawers on a serial port, on the 16550 ---------------------
. /vm/serial-drawers-guest.sh
# --- Marks 23-25: what a DTR pulse survives, and a probe, on the 16550 -------
line_pulse_events

# --- Receipt printers on the real USB drivers ---------------------------------
# The serial checks' bytes at ttyS2's responder end here.
s2_ctl "mark serial-end"
phase printers-setup
. /vm/printers-guest.sh
emulated_setup
ftdi_watch_case
# The second processor (the kernel booted with maxcpus=1): the printers'
# groups run side by side.
echo 1 >/sys/devices/system/cpu/cpu1/online 2>/dev/null
say cpus "$(cat /sys/devices/system/cpu/online)"
# Then the printers' groups, which take no part of the port bus. QEMU
# records port accesses until the held-lock case has ended (the last mark),
# then the host stops the record: it holds the 16550's accesses of the
# printer cases until then, after the serial checks' last event.
start_group gadget gadget_cases
GADGET_JOB=$!
start_group ftdi ftdi_cases
FTDI_JOB=$!
start_group s2 s2_cases
S2_JOB=$!
phase held-lock-end
wait "$HELD_JOB"
mark 255
phase printers
wait "$GADGET_JOB" "$FTDI_JOB" "$S2_JOB"
after_groups
phase end

# The kernel's own log: warnings, oopses and stuck tasks are judged there.
dmesg >/tmp/dmesg.txt 2>&1
dump dmesg /tmp/dmesg.txt
echo "END-OF-RESULTS" >&3
exec 3>&-  # the last close waits until the serial port has sent everything
poweroff -f
