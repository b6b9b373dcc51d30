# shellcheck shell=bash disable=SC2154  # rootfs, vm, r, block ...: from scripts/test-vm.sh
# The verdicts on the receipt-printer checks of scripts/vm/printers-guest.sh,
# sourced by scripts/test-vm.sh (it provides r, block, want, want_match,
# want_within and verdict). What the guest's responders received is judged
# byte for byte.

readonly KICK1="1B 70 00 64 FA" KICK2="1B 70 01 64 FA" QUERY="10 04 01"
# TEXT N: TEXT N times, blank-separated.
times() { local out='' i; for ((i = 0; i < $2; i++)); do out+="${out:+ }$1"; done; echo "$out"; }
# TEXT: how many kicks of drawer 1 it holds.
kicks_in() { grep -o "$KICK1" <<<"$1" | wc -l; }

want "modules loaded" "" "$(r p.insmod-failed)$(block p.insmod.err)"
want "the gadget bound to dummy_hcd's controller and all four devices there" "dummy_udc.0 0" "$(r p.udc) $(r p.plugged)"
verdict "7. the printer gadget and the CDC-ACM gadget on dummy_hcd" \
  "Debian's own modules ($(tr '\n' ' ' <"$rootfs/vm/modules.list" | sed 's/ $//')) loaded with insmod in dependency order; one configfs gadget with a printer and an ACM function bound to $(r p.udc): the host side has /dev/usb/lp0 (usblp) and /dev/ttyACM0 (cdc-acm)"

# D DEVICE WHAT HINT KICKS HOW: the verdict on a printer that takes no
# bytes (HOW: what was filled); KICKS: how many times the refused kick
# arrived later after all.
no_bytes_verdict() {
  local p="p.$1" dev=$2
  want "takes no bytes: exit" 1 "$(r "$p.no-bytes.exit")"
  want_match "takes no bytes: message" "$dev did not take the bytes in time" "$(block "$p.no-bytes.out")"
  want_match "takes no bytes: hint" "$4" "$(block "$p.no-bytes.out")"
  want "takes no bytes: the refused kick arrived later after all" 0 "$5"
  # The send's deadline is 1.7 s from the command's start; the rest is the
  # program's start and end in a guest without KVM.
  want_within "takes no bytes: command time (ms)" "$(r "$p.no-bytes.ms")" 1700 5000
  verdict "7. $3: a printer that takes no bytes" \
    "with $6 ($(r "$p.fill" | sed 's/ *$//') bytes written), open 1 failed, exit 1 in $(r "$p.no-bytes.ms") ms, and the kick never arrived: \"$(block "$p.no-bytes.out" | head -n 1)\""
}
# D DEVICE WHAT UNPLUG REPLUG: the verdict on an unplug (UNPLUG: how)
# during a status wait and the replug (REPLUG: how).
unplug_verdict() {
  local p="p.$1" dev=$2
  want "unplugged during status: exit" 1 "$(r "$p.unplug.exit")"
  want_match "unplugged during status: message" "$dev (went away \\(unplugged\\?\\)|hung up) without answering" \
    "$(block "$p.unplug.out")"
  want_within "from the guest kernel's USB disconnect to the exit (ms)" "$(r "$p.unplug.ms")" 0 1000
  want "replugged" 0 "$(r "$p.replug.ok")"
  want "status after the replug" "0 Status: Close (model \"vm-$1\")" "$(r "$p.replugged.exit") $(block "$p.replugged.out")"
  verdict "7. $3: unplugged during a status wait, then plugged in" \
    "$4 200 ms after the query arrived: exit 1 $(r "$p.unplug.ms") ms after the guest kernel's \"USB disconnect\", \"$(block "$p.unplug.out" | head -n 1)\"; $5, back in $(r "$p.replug.ms") ms, status \"Status: Close\""
}
# D DEVICE WHAT GROUP: the verdict on the user tech, not in GROUP, the
# group of DEVICE.
group_verdict() {
  local p="p.$1" dev=$2 group=$4 out
  out=$(block "$p.group.out")
  want "without the group $group: exit" 1 "$(r "$p.group.exit")"
  want_match "without the group $group: message" "Cannot open $dev: Permission denied" "$out"
  want_match "without the group $group: hint" "$dev belongs to the group $group: join it \(sudo adduser \\\$USER $group\)" "$out"
  verdict "7. $3: the user tech, not in $group" "$(tr '\n' ' ' <<<"$out" | sed 's/ *$//')"
}

for d in lp acm; do
  if [ $d = lp ]; then
    dev=/dev/usb/lp0 what="USB printer /dev/usb/lp0 (usblp <- /dev/g_printer0)" group=lp
    timeout_hint="loaded with paper" garbage_hint="another command set"
  else
    dev=/dev/ttyACM0 what="CDC-ACM serial line /dev/ttyACM0 (cdc-acm <- /dev/ttyGS0)" group=dialout
    timeout_hint="speed \\(baud\\)" garbage_hint="speed \\(baud\\)"
  fi
  p="p.$d"

  for drawer in 1 2; do
    want "open $drawer exit" 0 "$(r "$p.open$drawer.exit")"
  done
  want "bytes of open 1" "$KICK1" "$(r "$p.open1.bytes")"
  want "bytes of open 2" "$KICK2" "$(r "$p.open2.bytes")"
  want "20 kicks: exits" 00000000000000000000 "$(r "$p.kicks20.exits")"
  want "20 kicks: bytes at the printer" "$(times "$KICK1" 20)" "$(r "$p.kicks20.bytes")"
  verdict "7. $what: kicks" \
    "open 1 sent exactly $KICK1 and open 2 $KICK2 ($(r "$p.open1.ms") and $(r "$p.open2.ms") ms); 20 x open 1: all exit 0, the printer received 20 kicks, nothing else"

  want "status (answer 12) exit" 0 "$(r "$p.status-closed.exit")"
  want "status (answer 12)" "Status: Close (model \"vm-$d\")" "$(block "$p.status-closed.out")"
  want "status (answer 16) exit" 0 "$(r "$p.status-open.exit")"
  want "status (answer 16)" "Status: Open (model \"vm-$d\")" "$(block "$p.status-open.out")"
  want "3 x open 1 --verify: exits" 000 "$(r "$p.verify3.exits")"
  want "3 x open 1 --verify: kicks at the printer" 3 "$(kicks_in "$(r "$p.verify3.bytes")")"
  verdict "7. $what: status and --verify" \
    "answer 12 reads \"Status: Close\", 16 \"Status: Open\" ($(r "$p.status-open.ms") ms); 3 x open 1 --verify on a drawer that opens when kicked: all exit 0, 3 kicks arrived"

  want "silent: exit" 1 "$(r "$p.silent.exit")"
  want_match "silent: message" "$dev sent no status byte within 1 s" "$(block "$p.silent.out")"
  # The wait is 1 s; the rest is the program's start and end in a guest
  # without KVM, which took up to 3.8 s on a loaded host. A wait that did
  # not end (a hang on the tty's close) takes 30 s.
  want_within "silent: command time (ms)" "$(r "$p.silent.ms")" 1000 5000
  want "garbage: exit" 1 "$(r "$p.garbage.exit")"
  want_match "garbage: message" "$dev answered 0x41, which is not a printer status byte" "$(block "$p.garbage.out")"
  want_match "garbage: hint" "$garbage_hint" "$(block "$p.garbage.out")"
  want "late: exit" 1 "$(r "$p.late.exit")"
  want "the query after a late answer (12) answered 16" "Status: Open (model \"vm-$d\")" "$(block "$p.after-late.out")"
  want "late: what reached the printer (the two queries, no echo)" "$QUERY $QUERY" "$(r "$p.late.bytes")"
  verdict "7. $what: silent, garbage and late answers" \
    "silent: exit 1 in $(r "$p.silent.ms") ms naming $dev; garbage: \"answered 0x41\" in $(r "$p.garbage.ms") ms; an answer 1.5 s late: exit 1 ($(r "$p.late.ms") ms), the next status read its own answer (\"Status: Open\"), and the printer received only the two queries"

  no_bytes_verdict $d $dev "$what" "$timeout_hint" "$(r "$p.no-bytes.kick-arrived")" "the gadget's buffers full and the filler gone"
  unplug_verdict $d $dev "$what" "UDC unbound" "bound again"
  group_verdict $d $dev "$what" $group
done

# The printers QEMU emulates: their bytes from the host's responder logs.
# LOG NAME: the bytes logged after "MARK NAME" up to the next mark.
marked() { awk -v n="$2" '$1 == "MARK" { p = ($2 == n); next } p { $1 = ""; printf "%s", $0 } END { print "" }' "$1" | sed 's/^ //'; }
for d in ftdi s2; do
  if [ $d = ftdi ]; then
    dev=/dev/ttyUSB0 what="FTDI adapter /dev/ttyUSB0 (ftdi_sio <- QEMU usb-serial)" log=$vm/ftdi.log
  else
    dev=/dev/ttyS2 what="16550 /dev/ttyS2 (8250 <- QEMU serial, I/O 3E8)" log=$vm/ttyS2.log
  fi
  p="p.$d"
  touch "$log"
  want "open 1 exit" 0 "$(r "$p.open1.exit")"
  want "open 2 exit" 0 "$(r "$p.open2.exit")"
  want "bytes of open 1" "$KICK1" "$(marked "$log" open1)"
  want "bytes of open 2" "$KICK2" "$(marked "$log" open2)"
  want "20 kicks: exits" 00000000000000000000 "$(r "$p.kicks20.exits")"
  want "20 kicks: bytes at the printer" "$(times "$KICK1" 20)" "$(marked "$log" kicks20)"
  verdict "7. $what: kicks" \
    "open 1 sent exactly $KICK1 and open 2 $KICK2 ($(r "$p.open1.ms") and $(r "$p.open2.ms") ms); 20 x open 1: all exit 0, the printer received 20 kicks, nothing else"

  want "status (answer 12)" "0 Status: Close (model \"vm-$d\")" "$(r "$p.status-closed.exit") $(block "$p.status-closed.out")"
  want "status (answer 16)" "0 Status: Open (model \"vm-$d\")" "$(r "$p.status-open.exit") $(block "$p.status-open.out")"
  want "3 x open 1 --verify: exits" 000 "$(r "$p.verify3.exits")"
  want "3 x open 1 --verify: kicks at the printer" 3 "$(kicks_in "$(marked "$log" verify)")"
  want "silent: exit" 1 "$(r "$p.silent.exit")"
  want_match "silent: message" "$dev sent no status byte within 1 s" "$(block "$p.silent.out")"
  want "garbage: exit" 1 "$(r "$p.garbage.exit")"
  want_match "garbage: message" "$dev answered 0x41" "$(block "$p.garbage.out")"
  want "late: exit" 1 "$(r "$p.late.exit")"
  want "the query after a late answer (12) answered 16" "Status: Open (model \"vm-$d\")" "$(block "$p.after-late.out")"
  want "late: what reached the printer (the two queries, no echo)" "$QUERY $QUERY" "$(marked "$log" late)"
  verdict "7. $what: status, --verify, silent, garbage and late answers" \
    "12 reads Close, 16 Open; 3 x --verify exit 0 with 3 kicks; silent: exit 1 in $(r "$p.silent.ms") ms; garbage: exit 1; an answer 1.5 s late: exit 1, the next status read its own answer, the printer received only the two queries"

  IFS=: read -r -a before <<<"$(r "$p.stty.before")"
  want "kick exit" 0 "$(r "$p.settings.exit")"
  if [ ${#before[@]} -gt 4 ]; then
    expected=("${before[@]}")
    expected[3]=$(printf '%x' $((0x${before[3]} & ~0x48)))
    want "settings after (stty -g)" "$(IFS=:; echo "${expected[*]}")" "$(r "$p.stty.after")"
  else
    problems+=("no settings reported")
  fi
  verdict "7. $what: its settings put back" "4800 baud, cs7, parenb, icanon before a kick at 9600 raw: all back after it, echo and echonl left off"

  # Not pluggable: the 16550. Not made to take no bytes: the FTDI adapter
  # (scripts/vm/printers-guest.sh says why).
  if [ $d = ftdi ]; then
    unplug_verdict $d $dev "$what" "QEMU's device_del" "device_add a second later"
  else
    no_bytes_verdict $d $dev "$what" "speed \\(baud\\)" "$(kicks_in "$(marked "$log" no-bytes)")" \
      "the chardev socket, the UART's FIFO and the tty's buffer full, the filler still holding the port"
  fi
  group_verdict $d $dev "$what" dialout
done

# The serial settings: all put back, but echo stays off (ECHO 0x8, ECHONL 0x40).
IFS=: read -r -a before <<<"$(r p.acm.stty.before)"
IFS=: read -r -a after <<<"$(r p.acm.stty.after)"
want "kick exit" 0 "$(r p.acm.settings.exit)"
if [ ${#before[@]} -gt 4 ]; then
  expected=("${before[@]}")
  expected[3]=$(printf '%x' $((0x${before[3]} & ~0x48)))
  want "settings after (stty -g)" "$(IFS=:; echo "${expected[*]}")" "$(r p.acm.stty.after)"
else
  problems+=("no settings reported")
fi
verdict "7. CDC-ACM serial line /dev/ttyACM0: its settings put back" \
  "4800 baud, cs7, parenb, icanon before the kick at 9600 raw: all back after it (stty -g ${after[*]:0:4}), echo and echonl left off"

scan=$(block p.lp.scan.out)
want "scan exit" 0 "$(r p.lp.scan.exit)"
want_match "scan: the USB printer" '^/dev/usb/lp0 +USB printer +1d6b:0104 Kestrune VM receipt printer$' "$scan"
want_match "scan: the ACM line" '^/dev/ttyACM0 +USB serial +1d6b:0104 Kestrune VM receipt printer$' "$scan"
want_match "scan: ttyS0" '^/dev/ttyS0 +serial port +I/O 0x3F8, IRQ 4$' "$scan"
want_match "scan: the FTDI adapter" '^/dev/ttyUSB0 +USB serial +0403:6001' "$scan"
want_match "scan: ttyS2" '^/dev/ttyS2 +serial port +I/O 0x3E8, IRQ 4$' "$scan"
probe=$(block p.lp.probe.out)
want "scan --probe exit" 0 "$(r p.lp.probe.exit)"

verdict "7. scan and scan --probe on the guest's sysfs (consoles: $(r p.consoles))" \
  "scan: $(tr '\n' '|' <<<"$scan" | sed 's/|$//; s/  */ /g'); --probe: $(tr '\n' '|' <<<"$probe" | sed 's/|$//; s/  */ /g')"

bench=$(block p.bench.out)
want "benchmark exit" 0 "$(r p.bench.exit)"
want_match "benchmark" '^kicks 100, delivered 100, exit 0: 100;' "$bench"
bench_pty=$(block p.bench-pty.out)
want "pseudo-terminal benchmark exit" 0 "$(r p.bench-pty.exit)"
verdict "8. kick benchmark in the guest, 100 x kestrunectl open 1" "usblp: $bench pseudo-terminal: $bench_pty"
