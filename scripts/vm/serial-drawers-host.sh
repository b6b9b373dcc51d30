# shellcheck shell=bash disable=SC2154  # vm, reported, r, block, want ...: from scripts/test-vm.sh
# The verdicts on drawers on a serial port, on the 16550 at 3E8 (the guest's
# part: scripts/vm/serial-drawers-guest.sh, marks 16-19), sourced by
# scripts/test-vm.sh after scripts/vm/printers-host.sh (whose marked it
# uses), with the USB serial lines' cases of scripts/vm/printers-guest.sh.
# From QEMU's own timed record: the writes to the UART's
# modem control register (MCR, 3EC: bit 0 DTR, bit 1 RTS, bit 2 OUT1, bit 4
# LOOP), the reads of its modem status register (MSR, 3EE: bit 6 RI) and
# the bytes written to its transmitter (3E8); and from the host's responder
# of ttyS2, the bytes that reached the other end of the line.

readonly SERIAL_SLACK_MS=15  # a line pulse on QEMU's clock: the kernel's ioctl on each end
readonly WATCH_SEES_MS=50    # a status line's change to the watch's read of it

# CHECK MASK: each change of the MCR bits MASK in the check, "LEVEL@SECONDS"
# (LEVEL 1 when any of them is set), from lines down (the port closed).
mcr_changes() {
  awk -v c="$1" -v mask="$2" '
    function dec(h,   i, v) {
      h = tolower(h); v = 0
      for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return v
    }
    function anyset(v, m,   b) {
      for (b = 1; b <= 128; b *= 2) if (int(v / b) % 2 && int(m / b) % 2) return 1
      return 0
    }
    $1 == c && $3 == "mcr" {
      level = anyset(dec($5), mask)
      if (level != last) printf "%s%s@%s", n++ ? " " : "", level, $2
      last = level
    }
    BEGIN { last = 0 }  # each check starts with the port closed: its lines down
    END { print "" }' "$vm/ports-by-check.txt"
}
# CHANGES: the levels alone ("1 0 1 0").
levels_of() { awk '{ for (i = 1; i <= NF; i++) sub(/@.*/, "", $i); print }' <<<"$1"; }
# CHANGES N: the time of the Nth change (from 1).
change_time() { awk -v n="$2" '{ split($n, a, "@"); print a[2] }' <<<"$1"; }
# NAME LINE: the pulse of LINE in the guest's trace NAME.trace, in ms: from
# its last "LINE 1" to the "LINE 0" after it.
trace_pulse() {
  block "$1.trace" | awk -v l="$2" '
    $2 == l && $3 == "1" { up = $1; down = "" }
    $2 == l && $3 == "0" && up != "" && down == "" { down = $1 }
    END { if (up != "" && down != "") printf "%.1f", (down - up) * 1000 }'
}
# CHECK: QEMU's time of the first byte written to the transmitter, and of the last.
thr_time() { awk -v c="$1" -v w="$2" '$1 == c && $3 == "thr" { t[++n] = $2 } END { if (n) print (w == "first" ? t[1] : t[n]) }' "$vm/ports-by-check.txt"; }

# Line pulses: trigger=dtr sleep=200 (check 16), trigger=rts sleep=150 (17).
for c in "16 s2-dtr dtr 1 2 200" "17 s2-rts rts 2 1 150"; do
  read -r check name line bit other sleep <<<"$c"
  changes=$(mcr_changes "$check" "$bit")
  others=$(mcr_changes "$check" "$other")
  want "exit status" 0 "${reported[$name.exit]-}"
  # Raised by the kernel as the port opens, dropped by the program at
  # once, then the pulse; the other line up from the open to the close.
  want "$line in QEMU's record of the MCR" "1 0 1 0" "$(levels_of "$changes")"
  want "the other line in QEMU's record of the MCR" "1 0" "$(levels_of "$others")"
  pulse=$(ms "$(change_time "$changes" 3)" "$(change_time "$changes" 4)")
  traced=$(trace_pulse "$name" "$line")
  want_length "$line pulse (QEMU's clock)" "$pulse" "$sleep" $SERIAL_SLACK_MS
  want_agree "$line pulse by QEMU's clock and by the program's trace" "$pulse" "$traced" "$TRACE_AGREES_MS"
  want "bytes sent (QEMU's record of the transmitter)" "" "$(qemu "$check" thr)"
  verdict "10. serial drawer on the 16550 (8250 driver), trigger=$line sleep=$sleep (kestrunectl open 1)" \
    "QEMU's record of the MCR: $line $(levels_of "$changes") (up at the open, dropped by the program, the pulse) $pulse ms for Sleep $sleep ($traced ms by the trace), no byte sent; MCR $line changes $changes"
done

# Check 18: power=dtr, warm-up 300 ms, then the kick at 1200 baud.
# The kernel raises DTR as the port opens; the program may drop it at once
# (as for every serial drawer) and raise it for the power: then the first
# rise lasts no longer than a probe's (20 ms), and the power is the second.
changes=$(mcr_changes 18 1)
want "exit status" 0 "${reported[s2-power.exit]-}"
power=1
if [ "$(levels_of "$changes")" = "1 0 1 0" ]; then
  want_within "DTR up at the open, before the power (QEMU's clock, ms)" \
    "$(ms "$(change_time "$changes" 1)" "$(change_time "$changes" 2)")" 0 20
  power=3
else
  want "DTR in QEMU's record of the MCR (up from the open to the close)" "1 0" "$(levels_of "$changes")"
fi
warmup=$(ms "$(change_time "$changes" $power)" "$(thr_time 18 first)")
held=$(ms "$(thr_time 18 last)" "$(change_time "$changes" $((power + 1)))")
# From DTR up to the first byte: the warm-up, and the open's set-up after
# the kernel raised the line (one process under QEMU's emulation).
want_within "from DTR up to the first byte (QEMU's clock, ms)" "$warmup" 299 500
# The last byte leaves the UART's FIFO at 1200 baud (8.3 ms a byte) before
# the close drops DTR.
want_within "from the last byte written to DTR down (QEMU's clock, ms)" "$held" 8 1000
want "bytes written to the UART (QEMU's record)" "3E8=40/1 3E8=40/1 3E8=40/1 3E8=40/1 3E8=40/1" "$(qemu 18 thr)"
want "bytes at the responder from the serial checks" "40 40 40 40 40" "$(marked "$vm/ttyS2.log" serial)"
verdict "10. serial drawer on the 16550, power=dtr warmup=300, five \"@\" at 1200 baud (kestrunectl open 1)" \
  "DTR up $warmup ms before the first byte (QEMU's clock) and dropped $held ms after the last at the close; the responder received \"$(marked "$vm/ttyS2.log" serial)\" and nothing else through the serial checks"

# Check 19: the status line through the UART's loopback, and a watch.
want "helper (loopback, OUT1)" "ready dropped" "$(block s2-lines.out | tr '\n' ' ' | sed 's/ $//')"
want "status, statusline=ri, OUT1 up" 'Status: Open (model "vm-s2-ri")' "$(block s2-ri.out)"
want "status, statusline=ri statusinvert=1" 'Status: Close (model "vm-s2-ri-invert")' "$(block s2-ri-invert.out)"
want "status, statusline=dcd (OUT2, up while the port is open)" 'Status: Open (model "vm-s2-dcd")' "$(block s2-dcd.out)"
want "wait-close exit" 0 "${reported[s2-watch.exit]-}"
want "wait-close output" "Status: Close" "$(block s2-watch.out)"
# QEMU's time of the helper's MCR write that drops OUT1 (after the mark),
# and of the first MSR read after it with RI low.
read -r dropped seen ended < <(awk '
  function dec(h,   i, v) {
    h = tolower(h); v = 0
    for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
    return v
  }
  $1 != 19 { next }
  $3 == "event" && $5 == "1" { armed = 1; next }
  $3 == "event" && $5 == "2" { if (end == "") end = $2; next }
  end != "" { next }  # the printer cases on ttyS2 follow in the same check
  armed && drop == "" && $3 == "mcr" && int(dec($5) / 4) % 2 == 0 { drop = $2; next }
  drop != "" && seen == "" && $3 == "msr" && int(dec($5) / 64) % 2 == 0 { seen = $2 }
  END { print (drop == "" ? "-" : drop), (seen == "" ? "-" : seen), (end == "" ? "-" : end) }' "$vm/ports-by-check.txt")
[ "$dropped" != - ] || dropped=
[ "$seen" != - ] || seen=
[ "$ended" != - ] || ended=
sees=$(ms "$dropped" "$seen")
exits=$(ms "$dropped" "$ended")
want_within "from OUT1 (RI) down to the watch's read of it (QEMU's clock, ms; the interval is 2000)" "$sees" 0 $WATCH_SEES_MS
want_within "from OUT1 (RI) down to the program's end (QEMU's clock, ms)" "$exits" 0 1500
verdict "10. serial drawer on the 16550, the switch through the UART's loopback (OUT1 -> RI, OUT2 -> DCD)" \
  "status read RI high as Open, inverted as Close, DCD as Open; wait-close with --interval 2000 read RI low $sees ms after the helper's MCR write dropped OUT1 and ended $exits ms after it (QEMU's clock)"

# The data trigger on the USB serial lines: five "@" at 1200 baud.
for c in "ftdi /dev/ttyUSB0 FTDI adapter (ftdi_sio <- QEMU usb-serial)" "acm /dev/ttyACM0 CDC-ACM line (cdc-acm <- the gadget)"; do
  read -r d dev what <<<"$c"
  want "exit status" 0 "${reported[p.$d.serial-kick.exit]-}"
  want "bytes at the responder" "40 40 40 40 40" "$(case_bytes "$d" serial-kick)"
  want_match "the trace" "send $dev 40 40 40 40 40\$" "$(block "p.$d.serial-kick.trace")"
  verdict "10. serial drawer on the $what $dev, trigger=data at 1200 baud (kestrunectl open 1)" \
    "the responder received \"$(case_bytes "$d" serial-kick)\", as traced"
done

# Unplugged during a watch of the switch (wait-close on CTS, 2 s interval).
out=$(block p.ftdi.watch.out)
want "exit status" 1 "${reported[p.ftdi.watch.exit]-}"
want_match "the message names the device" "/dev/ttyUSB0" "$out"
want_match "the watch read CTS high first (trace)" "lines .*cts.* /dev/ttyUSB0\$" "$(block p.ftdi.watch.trace)"
want_within "from the guest kernel's first word of the unplug to the exit (ms)" "${reported[p.ftdi.watch.ms]-}" 0 1000
want "the adapter back" 0 "${reported[p.ftdi.watch.back]-}"
verdict "10. serial drawer on the FTDI adapter /dev/ttyUSB0, unplugged during a watch (wait-close --interval 2000)" \
  "QEMU's device_del while the watch waited on CTS (device_add 2.5 s later): exit 1 ${reported[p.ftdi.watch.ms]-} ms after the guest kernel's first word of the unplug (the hub's \"USB disconnect\" or a transfer failing), \"$(head -n 1 <<<"$out")\""
