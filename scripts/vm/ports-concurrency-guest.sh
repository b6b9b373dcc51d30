# shellcheck shell=sh disable=SC2154  # BIN, SETTINGS, say, dump, mark, event ...: from guest-init.sh
# Sourced by scripts/vm/guest-init.sh, as root on the guest's real ports:
# one command at a time on the port bus (judged by
# scripts/vm/ports-concurrency-host.sh). Mark 15:
#   events 1-5   a round each: two kestrunectl open commands on the model
#                vm-concurrent (Super I/O style set-up pairs), drawer 1 as
#                root, drawer 2 as tech 10-40 ms later; QEMU's record must
#                show each command's writes as one block
#   event 32/33  around a command that finds the lock held past its bound
#                (by another process): refused, nothing written; left
#                running as the job HELD_JOB
# The bus's lock file is the real one, ports.lock in the lock folder
# /run/kestrune (2770 root:kestrune, made by guest-init.sh as the package's
# tmpfiles entry does): made here first by a command, then as the package
# makes it.

mark 15
PORT_LOCK=/run/kestrune/ports.lock
# Made anew by a member of the port group (GET STATUS: one read of the
# isa-debugcon), as on a machine where the package did not make it; then
# by root, whose command has dropped every capability by then (so it can
# give the file no group it is not in itself): both must leave it to the
# whole group.
rm -f "$PORT_LOCK"
su -s /bin/sh tech -c "cd /home/tech && exec timeout 30 $BIN/kestrunectl --settings $USER_SETTINGS \
    --model vm-status-open status" >/dev/null 2>&1
say cc.lock-file "$(stat -c '%a %U:%G' "$PORT_LOCK" 2>&1)"
rm -f "$PORT_LOCK"
timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-status-open status >/dev/null 2>&1
say cc.lock-file-root "$(stat -c '%a %U:%G' "$PORT_LOCK" 2>&1)"
# Then as the package makes it at boot (systemd-tmpfiles).
rm -f "$PORT_LOCK"
touch "$PORT_LOCK"
chown root:kestrune "$PORT_LOCK"
chmod 0660 "$PORT_LOCK"
round=1
while [ $round -le 5 ]; do
    event $round
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-concurrent \
        --trace "/tmp/cc$round.a.trace" open 1 >"/tmp/cc$round.a.out" 2>&1 &
    a=$!
    usleep $((10000 + (round - 1) * 7500))
    su -s /bin/sh tech -c "cd /home/tech && exec timeout 30 $BIN/kestrunectl --settings $USER_SETTINGS \
        --model vm-concurrent --trace /home/tech/cc$round.b.trace open 2" >"/tmp/cc$round.b.out" 2>&1 &
    b=$!
    wait $a
    say "cc$round.a.exit" $?
    wait $b
    say "cc$round.b.exit" $?
    dump "cc$round.a.out" "/tmp/cc$round.a.out"
    dump "cc$round.b.out" "/tmp/cc$round.b.out"
    round=$((round + 1))
done

# Another process holds the lock past the bound (12 s): the command waits,
# says so once, and is refused without a write. A job of its own (GROUP
# held): the serial checks, the printers' set-up, the FTDI watch unplug and
# the start of the printers' groups, none of which takes part in the port
# bus, run meanwhile (guest-init.sh waits for it before the last mark, so
# that QEMU records the port accesses until it ends). The events around it
# and the model's ports (3A8, 3AA, 3AC) are its own: the host looks for any
# write to them between the two events, whatever ran beside. The holder
# keeps the lock well past the bound, however late the command starts on a
# busy guest.
held_case() {
    phase held-lock
    event 32
    # (util-linux flock on a descriptor the shell then hands to sleep:
    # killing the holder ends the lock.)
    sh -c 'exec 9<"$1"; flock 9 && exec sleep 30' holder "$PORT_LOCK" &
    holder=$!
    # Until the holder has it (a lock this shell can take is not yet held).
    i=0
    while flock -n "$PORT_LOCK" true && [ $i -lt 200 ]; do
        i=$((i + 1))
        usleep 20000
    done
    t0=$(now_cs)
    timeout 30 "$BIN/kestrunectl" --settings "$SETTINGS" --model vm-concurrent --trace /tmp/held.trace open 1 \
        >/tmp/held.out 2>&1
    rc=$?
    t1=$(now_cs)
    event 33
    kill $holder
    wait $holder 2>/dev/null
    say held.exit $rc
    say held.took-cs $((t1 - t0))
    dump held.out /tmp/held.out
    dump held.trace /tmp/held.trace
}
start_group held held_case
# shellcheck disable=SC2034  # waited for by guest-init.sh
HELD_JOB=$!
