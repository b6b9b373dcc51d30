# shellcheck shell=bash disable=SC2154  # vm, reported, r, block, want, ms ...: from scripts/test-vm.sh
# The verdicts on what a pulse survives (the guest's part:
# scripts/vm/pulse-events-guest.sh, marks 20-25), sourced by scripts/test-vm.sh
# after scripts/vm/serial-drawers-host.sh (whose mcr_changes, levels_of and
# change_time it uses). Each from QEMU's own timed record: the port writes
# of the open and close values, and the writes to the 16550's modem control
# register (MCR, 3EC: bit 0 DTR, bit 1 RTS) with the guest's events
# (port 3A6) beside them.

# A pulse held through a stop signal, or with its reader gone: Sleep, at
# most this much more. The faults looked for keep the pulse on for the
# length of the stop, or never close it.
readonly EVENT_SLACK_MS=50
readonly PROBE_DTR_MS=20     # how long a probe may leave DTR up
readonly KILL_DROPS_MS=500   # from the SIGKILL to the kernel's drop of the lines
# A line pulse while a second program starts on the guest's one processor:
# the first may wake from its wait that much later (loading a program is
# kernel work that is not preempted at once). A pulse cut short is the
# fault looked for, and it is never longer.
readonly SECOND_SLACK_MS=150

# CHECK PORT: the lengths in ms of the check's pulses on PORT by QEMU's
# clock, each from a write to the next one there ("OPEN CLOSE OPEN CLOSE").
qemu_pulses() {
  awk -v c="$1" -v p="$2" '
    $1 == c && $3 == "write" && $4 == p { if (at == "") at = $2; else { printf "%s%.1f", n++ ? " " : "", ($2 - at) * 1000; at = "" } }
    END { print "" }' "$vm/ports-by-check.txt"
}
# CHECK: the MCR writes and the guest's events of the check in order, one a
# line: "TIME mcr VALUE" (VALUE in decimal) or "TIME event N".
mcr_and_events() {
  awk -v c="$1" '
    function dec(h,   i, v) {
      h = tolower(h); v = 0
      for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return v
    }
    $1 == c && $3 == "mcr" { print $2, "mcr", dec($5) }
    $1 == c && $3 == "event" { print $2, "event", dec($5) }' "$vm/ports-by-check.txt"
}
# CHECK MASK: the spans in ms that the MCR bits MASK were up in the check,
# before the guest's event 1 (its end), from lines down. (The held-lock
# case beside writes its own events, 32 and 33.)
mcr_spans() {
  mcr_and_events "$1" | awk -v mask="$2" '
    function anyset(v, m,   b) {
      for (b = 1; b <= 128; b *= 2) if (int(v / b) % 2 && int(m / b) % 2) return 1
      return 0
    }
    $2 == "event" && $3 == 1 { exit }
    $2 == "event" { next }
    { up = anyset($3, mask) }
    up && since == "" { since = $1 }
    !up && since != "" { printf "%s%.1f", n++ ? " " : "", ($1 - since) * 1000; since = "" }
    END { if (since != "") printf "%sstill up", n ? " " : ""; print "" }'
}
# SPANS: the longest (0 when none, nothing when a line was still up).
longest() { awk '/still/ { exit } { m = 0; for (i = 1; i <= NF; i++) if ($i + 0 > m) m = $i + 0; print m }' <<<"$1"; }

# 11. The trace's reader gone: the close is written all the same.
pulses=$(qemu_pulses 20 3B0)
read -r first second <<<"$pulses"
want "QEMU's record" "3B0=F1B1/2 3B0=F0C0/2 3B0=F2B2/2 3B0=F0C0/2" "$(qemu 20 write)"
want_length "pulse, the reader gone before the program started (QEMU's clock)" "$first" 200 $EVENT_SLACK_MS
want "said on stderr" "" "$(block pipe.err)"
verdict "11. the trace's reader gone: kestrunectl --trace - open 1 into a pipe nobody reads" \
  "QEMU recorded open 3B0=F1B1 and close 3B0=F0C0, $first ms for Sleep 200; nothing said, exit ${reported[pipe.exit]-} once the close was out"
want_length "pulse (QEMU's clock)" "$second" 200 $EVENT_SLACK_MS
want "said on stderr" "" "$(block pipe-true.err)"
verdict "11. the same as typed: kestrunectl --trace - open 2 | true" \
  "QEMU recorded open 3B0=F2B2 and close 3B0=F0C0, $second ms for Sleep 200; nothing said"

# 11. Ctrl-Z mid-pulse: the stop waits for the close.
pulse=$(ms "$(qemu_time 21 E0 C272)" "$(qemu_time 21 E0 C0C0)")
stop_to_close=$(ms "$(event_time 21 1)" "$(qemu_time 21 E0 C0C0)")
want "QEMU's record, in order (open, SIGTSTP, close, SIGCONT, the end)" \
  "write:E0=C272 event:3A6=1 write:E0=C0C0 event:3A6=2 event:3A6=3" "$(qemu_sequence 21)"
want_length "pulse (QEMU's clock)" "$pulse" 1000 $EVENT_SLACK_MS
want "state and the latch's low byte just before SIGCONT" "T c0" "${reported[ctrlz.before-cont]-}"
want "exit status" 0 "${reported[ctrlz.exit]-}"
verdict "11. Ctrl-Z mid-pulse: SIGTSTP 400 ms into a 1000 ms pulse, SIGCONT 1500 ms later (kestrunectl open 1, its own process group)" \
  "QEMU recorded open E0=C272, SIGTSTP, close E0=C0C0 $stop_to_close ms after it, then SIGCONT: pulse $pulse ms for Sleep 1000; the program stopped after the close (state T, the latch at the close value) and ended with 0 once continued"

# 11. A user outside the group kestrune cannot hold a member's command up.
said=$(block outsider-root.out)
held_in_folder=$(tr ' ' '\n' <<<"${reported[outsider.locks]-}" | grep '^/run/kestrune/' | grep -v '=refused$' || true)
want "the lock folder (as the package makes it)" "2770 root:kestrune" "${reported[outsider.folder]-}"
want_match "the outsider's tries on the lock folder's files" '^/run/kestrune/.*=refused' "$(tr ' ' '\n' <<<"${reported[outsider.locks]-}")"
want "lock folder files the outsider could hold" "" "$held_in_folder"
want "root's open 1: exit status" 0 "${reported[outsider-root.exit]-}"
want "root's open 1: what it said" "" "$said"
want "QEMU's record" "3B4=F3B3/2 3B4=F0C0/2" "$(qemu 22 write)"
delay=$(ms "$(event_time 22 1)" "$(qemu_time 22 3B4 F3B3)")
# From the start to the open write: the program's start under QEMU's
# emulation, far below the lock wait's bound (12 s) it would otherwise wait.
want_within "from the command's start to its open write (QEMU's clock, ms)" "$delay" 0 8000
verdict "11. a user outside group kestrune against the bus lock (flock on every lock it can reach), then root's open 1" \
  "the lock folder ${reported[outsider.folder]-}; the outsider got ${reported[outsider.locks]-}; root's open 1 wrote its open value $delay ms after its start (QEMU's clock), said nothing, exit 0"

# 11. A second command 300 ms into a 2000 ms DTR pulse on the 16550.
# DTR's changes around the guest's event 1 (the second command's start):
# the pulse is DTR's last rise before it and the first drop after it;
# after the pulse, the second command's own DTR up, if any.
read -r pulse_start pulse_end second_up inside < <(mcr_and_events 23 | awk '
  $2 == "event" { if ($3 == 1) { ev = $1; inside = level } next }
  { l = $3 % 2 }
  l && !level { if (ev == "") start = $1; else if (end != "" && rise == "") rise = $1 }
  !l && level { if (ev != "" && end == "") end = $1; else if (rise != "" && fall == "") fall = $1 }
  { level = l }
  END {
    print (start == "" ? "-" : start), (end == "" ? "-" : end),
      (rise == "" ? 0 : fall == "" ? "still-up" : sprintf("%.1f", (fall - rise) * 1000)), (inside ? "yes" : "no")
  }')
[ "$pulse_start" != - ] || pulse_start=
[ "$pulse_end" != - ] || pulse_end=
pulse=$(ms "$pulse_start" "$pulse_end")
want "the second command started during the pulse (the guest's event within DTR up)" yes "$inside"
want_length "DTR pulse (QEMU's clock)" "$pulse" 2000 $SECOND_SLACK_MS
second_ended=$(ms "$pulse_end" "$(event_time 23 2)")
want_within "from the pulse's end to the second command's end (QEMU's clock, ms): it ran through the pulse" "$second_ended" 0 30000
want "first command: exit status" 0 "${reported[s2-second.exit]-}"
want "second command (status): exit status" 0 "${reported[s2-second-status.exit]-}"
want_within "the status read's own DTR up, after the pulse (QEMU's clock, ms)" "$second_up" 0 $PROBE_DTR_MS
verdict "11. a second command (status) 300 ms into a 2000 ms DTR pulse on the 16550 (kestrunectl open 1, model vm-s2-dtr-long)" \
  "QEMU's record of the MCR: the pulse whole, DTR up $pulse ms for Sleep 2000 with the second command started $(ms "$pulse_start" "$(event_time 23 1)") ms into it; its own DTR up $second_up ms after the pulse; \"$(block s2-second-status.out | head -n 1)\""

# 11. SIGKILL mid-pulse on a port with HUPCL off: DTR up at the kill, then
# the lines down by the guest's event 2 (the kill's wait over), from the
# first MCR write that has both down (the UART's shutdown may write the
# register before: OUT2 off, the lines as they were).
read -r up_at_kill after_close drop_at < <(mcr_and_events 24 | awk '
  $2 == "event" && $3 == 1 { ev = $1; at_kill = last % 2; next }
  $2 == "event" && $3 == 2 { end = 1; exit }
  $2 == "event" { next }
  ev != "" && drop == "" && $3 % 4 == 0 { drop = sprintf("%.1f", ($1 - ev) * 1000) }
  { last = $3 }
  END { print (ev == "" ? "-" : at_kill), (ev == "" ? "-" : last % 4), (drop == "" ? "-" : drop) }')
want "the port's HUPCL before the command" -hupcl "${reported[s2-hupcl.before]-}"
want "DTR up when the signal came (QEMU's record of the MCR)" 1 "$up_at_kill"
want "DTR and RTS once the program was gone (bits 0 and 1 of the MCR)" 0 "$after_close"
[ "$drop_at" != - ] || drop_at=
want_within "from SIGKILL to the lines' drop (QEMU's clock, ms)" "$drop_at" 0 $KILL_DROPS_MS
want "exit status (SIGKILL)" 137 "${reported[s2-kill.exit]-}"
verdict "11. SIGKILL 400 ms into a 2000 ms DTR pulse on the 16550 with HUPCL off (stty -hupcl)" \
  "QEMU's record of the MCR: DTR up at the kill, then DTR and RTS dropped $drop_at ms after it (the kernel at the last close: HUPCL on while the program held the port)"

# 11. scan --probe on the 16550 of a DTR-triggered drawer.
dtr_spans=$(mcr_spans 25 1)
rts_spans=$(mcr_spans 25 2)
want "exit status" 0 "${reported[s2-probe.exit]-}"
want_match "the probe's line for the 16550" 'ttyS2 .*status byte' "$(block s2-probe.out)"
want "the probe's query at the responder" "$QUERY" "$(marked "$vm/ttyS2.log" s2-probe)"
want_within "longest DTR up, down again by the probe's end (QEMU's clock, ms)" "$(longest "$dtr_spans")" 0 $PROBE_DTR_MS
verdict "11. scan --probe of the 16550 with a DTR-triggered drawer (kestrunectl scan --probe)" \
  "QEMU's record of the MCR: DTR up ${dtr_spans:-never} ms, RTS up ${rts_spans:-never} ms (at most $PROBE_DTR_MS); the query reached the responder and the answer read"

# 11. The lock folder's files after the serial commands (root's): the
# group's, 0660, so that a member's next command can take them.
locks_listed=$(block lock-folder)
want_match "the serial device's lock file (char-4-66.lock, ttyS2)" '^/run/kestrune/char-4-66\.lock ' "$locks_listed"
want "lock files not 0660 in the group kestrune" "" "$(awk '$2 != "660" || $3 !~ /:kestrune$/' <<<"$locks_listed")"
verdict "11. the lock folder's files after root's commands on the ports and the 16550" \
  "$(tr '\n' ';' <<<"$locks_listed" | sed 's/;$//; s/;/; /g')"
