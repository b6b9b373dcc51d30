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

want "modules loaded" "" "${reported[p.insmod-failed]-}$(block p.insmod.err)"
want "the gadget bound to dummy_hcd's controller and all four devices there" "dummy_udc.0 0" "${reported[p.udc]-} ${reported[p.plugged]-}"
verdict "7. the printer gadget and the CDC-ACM gadget on dummy_hcd" \
  "Debian's own modules ($(tr '\n' ' ' <"$rootfs/vm/modules.list" | sed 's/ $//')) loaded with insmod in dependency order; one configfs gadget with a printer and an ACM function bound to ${reported[p.udc]-}: the host side has /dev/usb/lp0 (usblp) and /dev/ttyACM0 (cdc-acm)"

# Where each device's bytes were logged: the guest's responders report
# them (R p.D.CASE.bytes), the host's responders (the devices QEMU
# emulates) have a log here, cut into cases by the guest's marks.
log_of() { case $1 in ftdi) echo "$vm/ftdi.log" ;; s2) echo "$vm/ttyS2.log" ;; esac; }
# The host's logs read once: "LOG:NAME" -> the bytes logged after each
# "MARK NAME" up to the next mark, blank-separated.
declare -A marks=()
for log in "$vm/ftdi.log" "$vm/ttyS2.log"; do
  [ -f "$log" ] || continue
  while IFS=$'\t' read -r name bytes; do marks[$log:$name]=$bytes; done < <(awk '
    $1 == "MARK" { n = $2; seen[n] = 1; next }
    n != "" { $1 = ""; b[n] = b[n] $0 }
    END { for (m in seen) { s = b[m]; sub(/^ /, "", s); print m "\t" s } }' "$log")
done
# LOG NAME: the bytes logged after "MARK NAME" up to the next mark.
marked() { printf '%s\n' "${marks[$1:$2]-}"; }
# LOG NAME: whether the log has the mark at all.
has_mark() { [[ -v marks[$1:$2] ]]; }
# D CASE: the bytes the printer received in the case.
case_bytes() {
  local log
  log=$(log_of "$1")
  if [ -n "$log" ]; then marked "$log" "$2"; else r "p.$1.$2.bytes"; fi
}
# D CASE: from the arrival of the case's last bytes at the printer (its
# status query) to the command's end, in ms, on one clock: the guest's for
# its responders (both from CLOCK_MONOTONIC there), the host's for the
# host's (the guest marks the end right after the command).
answer_wait() {
  local log
  log=$(log_of "$1")
  if [ -n "$log" ]; then
    awk -v n="$2" '
      $1 == "MARK" { if (p && $2 == n "-end") { if (last != "") printf "%d", ($3 - last) / 1000000; exit } p = ($2 == n); next }
      p { last = $1 }' "$log"
  else
    awk -v a="$(r "p.$1.$2.arrived")" -v e="$(r "p.$1.$2.end")" 'BEGIN { if (a != "" && e != "") print e - a }'
  fi
}

# D DEVICE WHAT HINT KICKS HOW: the verdict on a printer that takes no
# bytes (HOW: what was filled); KICKS: how many times the refused kick
# arrived later after all.
no_bytes_verdict() {
  local p="p.$1" dev=$2
  want "takes no bytes: exit" 1 "${reported[$p.no-bytes.exit]-}"
  want_match "takes no bytes: message" "$dev did not take the bytes in time" "$(block "$p.no-bytes.out")"
  want_match "takes no bytes: hint" "$4" "$(block "$p.no-bytes.out")"
  want "takes no bytes: the refused kick arrived later after all" 0 "$5"
  want_match "the filler's result (bytes written until the device took nothing)" '^[1-9][0-9]* ?$' "${reported[$p.fill]-}"
  # The README's promise: reported within 3 s. Timed by strace in the
  # guest from the device's open to the exit (the program's start under
  # TCG is not the program's to bound).
  want_within "takes no bytes: from the device's open to the exit (strace, ms)" "${reported[$p.no-bytes.open-to-exit]-}" 0 3000
  verdict "7. $3: a printer that takes no bytes" \
    "with $6 ($(r "$p.fill" | sed 's/ *$//') bytes written), open 1 failed, exit 1 ${reported[$p.no-bytes.open-to-exit]-} ms after opening the device (${reported[$p.no-bytes.ms]-} ms in all), and the kick never arrived: \"$(block "$p.no-bytes.out" | head -n 1)\""
}
# D DEVICE WHAT HINT: the two commands after the first on a printer that
# still takes no bytes: one started with every real-time signal ignored
# and blocked (the helper's own /proc status shows what it handed on:
# signals 34-64, glibc's SIGRTMIN on, so the program's reserved one among
# them), and the next one 1 s later. Each must fail as the first did,
# within its own deadline, and the second must find the device free. The
# first of them runs without strace (its ignored signals would reach the
# tracer and cut the close short all the same), so it is timed from its
# start: the README's 3 s from the device's open, and the program's start
# under QEMU's emulation (up to 1.5 s seen on a loaded host). A close left
# waiting for the printer would hold it 30 s.
readonly NO_BYTES_FROM_START_MS=4500
no_bytes_after_verdict() {
  local p="p.$1" dev=$2 name prev=no-bytes mask kind gaps=() took=()
  for kind in SigIgn SigBlk; do
    mask=$(awk -v k="$kind:" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"${reported[$p.without-rt.signals]-}")
    [[ $mask =~ ^[0-9a-f]{16}$ ]] && [ $((0x$mask & 0xfffffffe00000000)) -eq $((0xfffffffe00000000)) ] ||
      problems+=("the environment's $kind: \"${mask:-nothing}\", expected signals 34-64 in it")
  done
  for name in no-bytes-without-rt no-bytes-next; do
    want "$name: exit" 1 "${reported[$p.$name.exit]-}"
    want_match "$name: message" "$dev did not take the bytes in time" "$(block "$p.$name.out")"
    want_match "$name: hint" "$4" "$(block "$p.$name.out")"
    want "$name: no word of another program holding it" "" "$(block "$p.$name.out" | grep -i 'in use')"
    if [ $name = no-bytes-without-rt ]; then
      want_within "$name: from the command's start to its end (ms)" "${reported[$p.$name.ms]-}" 0 $NO_BYTES_FROM_START_MS
      took+=("${reported[$p.$name.ms]-} ms after its start")
    else
      want_within "$name: from the device's open to the exit (strace, ms)" "${reported[$p.$name.open-to-exit]-}" 0 3000
      took+=("${reported[$p.$name.open-to-exit]-} ms after opening the device")
    fi
    gaps+=("$(awk -v a="${reported[$p.$prev.end]-}" -v b="${reported[$p.$name.start]-}" 'BEGIN { if (a != "" && b != "") print b - a }')")
    want_within "$name: started after the one before it ended (ms)" "${gaps[-1]}" 1000 2000
    prev=$name
  done
  verdict "7. $3: a printer that takes no bytes, the next commands" \
    "while it still took nothing, open 1 started ${gaps[0]} ms later with every real-time signal ignored and blocked (SigIgn and SigBlk $(awk '{ print $2 }' <<<"${reported[$p.without-rt.signals]-}")) failed with exit 1 ${took[0]}, and the next open 1, ${gaps[1]} ms after that, found the device free and failed the same way ${took[1]}: \"$(block "$p.no-bytes-next.out" | head -n 1)\"; no kick arrived later"
}
# D DEVICE WHAT UNPLUG REPLUG: the verdict on an unplug (UNPLUG: how)
# during a status wait and the replug (REPLUG: how).
unplug_verdict() {
  local p="p.$1" dev=$2
  want "unplugged during status: exit" 1 "${reported[$p.unplug.exit]-}"
  want_match "unplugged during status: message" "$dev (went away \\(unplugged\\?\\)|hung up) without answering" \
    "$(block "$p.unplug.out")"
  want_within "from the guest kernel's first word of the unplug to the exit (ms)" "${reported[$p.unplug.ms]-}" 0 1000
  want "replugged" 0 "${reported[$p.replug.ok]-}"
  want "status after the replug" "0 Status: Close (model \"vm-$1\")" "${reported[$p.replugged.exit]-} $(block "$p.replugged.out")"
  verdict "7. $3: unplugged during a status wait, then plugged in" \
    "$4 200 ms after the query arrived: exit 1 ${reported[$p.unplug.ms]-} ms after the guest kernel's first word of the unplug, \"$(block "$p.unplug.out" | head -n 1)\"; $5, back in ${reported[$p.replug.ms]-} ms, status \"Status: Close\""
}
# D DEVICE WHAT GROUP: the verdict on the user tech, not in GROUP, the
# group of DEVICE.
group_verdict() {
  local p="p.$1" dev=$2 group=$4 out
  out=$(block "$p.group.out")
  want "without the group $group: exit" 1 "${reported[$p.group.exit]-}"
  want_match "without the group $group: message" "Cannot open $dev: Permission denied" "$out"
  want_match "without the group $group: hint" "$dev belongs to the group $group: join it \(sudo adduser \\\$USER $group\)" "$out"
  verdict "7. $3: the user tech, not in $group" "$(tr '\n' ' ' <<<"$out" | sed 's/ *$//')"
}
# D WHAT: the serial settings come back after the kick, but for echo and
# echonl (ECHO 0x8, ECHONL 0x40), which stay off as the README says.
settings_verdict() {
  local p="p.$1" before expected
  IFS=: read -r -a before <<<"${reported[$p.stty.before]-}"
  want "kick exit" 0 "${reported[$p.settings.exit]-}"
  want "the kick's bytes" "$KICK1" "$(case_bytes "$1" settings)"
  if [ ${#before[@]} -gt 4 ]; then
    expected=("${before[@]}")
    expected[3]=$(printf '%x' $((0x${before[3]} & ~0x48)))
    want "settings after (stty -g)" "$(IFS=:; echo "${expected[*]}")" "${reported[$p.stty.after]-}"
  else
    problems+=("no settings reported")
  fi
  verdict "7. $2: its settings put back" \
    "4800 baud, cs7, parenb, icanon, echo before a kick at 9600 raw (which sent exactly $KICK1): all back after it, echo and echonl left off (stty -g $(r "$p.stty.after" | cut -d: -f1-4))"
}

for d in lp acm ftdi s2; do
  case $d in
  lp)
    dev=/dev/usb/lp0 what="USB printer /dev/usb/lp0 (usblp <- /dev/g_printer0)" group=lp
    timeout_hint="loaded with paper" garbage_hint="another command set" ;;
  acm)
    dev=/dev/ttyACM0 what="CDC-ACM serial line /dev/ttyACM0 (cdc-acm <- /dev/ttyGS0)" group=dialout
    timeout_hint="speed \\(baud\\)" garbage_hint="speed \\(baud\\)" ;;
  ftdi)
    dev=/dev/ttyUSB0 what="FTDI adapter /dev/ttyUSB0 (ftdi_sio <- QEMU usb-serial)" group=dialout
    timeout_hint="speed \\(baud\\)" garbage_hint="speed \\(baud\\)" ;;
  s2)
    dev=/dev/ttyS2 what="16550 /dev/ttyS2 (8250 <- QEMU serial, I/O 3E8)" group=dialout
    timeout_hint="speed \\(baud\\)" garbage_hint="speed \\(baud\\)" ;;
  esac
  p="p.$d"
  log=$(log_of $d)
  # A host responder's log must be there, with every case marked: a
  # missing one would read as "no bytes".
  if [ -n "$log" ]; then
    [ -f "$log" ] || { problems+=("no log ${log#"$root"/}"); touch "$log"; }
    for m in open1 open2 kicks status-closed verify verify-never verify-open silent garbage late settings; do
      has_mark "$log" $m || problems+=("no mark \"$m\" in ${log#"$root"/}")
    done
  fi

  kicks=${reported[$p.kicks.exits]-}
  want "open 1 exit" 0 "${reported[$p.open1.exit]-}"
  want "open 2 exit" 0 "${reported[$p.open2.exit]-}"
  want "bytes of open 1" "$KICK1" "$(case_bytes $d open1)"
  want "bytes of open 2" "$KICK2" "$(case_bytes $d open2)"
  want_match "kicks in a row: exits" '^0+$' "$kicks"
  want "kicks in a row: bytes at the printer" "$(times "$KICK1" ${#kicks})" "$(case_bytes $d kicks)"
  verdict "7. $what: kicks" \
    "open 1 sent exactly $KICK1 and open 2 $KICK2 (${reported[$p.open1.ms]-} and ${reported[$p.open2.ms]-} ms); ${#kicks} x open 1: all exit 0, the printer received ${#kicks} kicks, nothing else"

  want "status (answer 12)" "0 Status: Close (model \"vm-$d\")" "${reported[$p.status-closed.exit]-} $(block "$p.status-closed.out")"
  want "status (answer 16)" "0 Status: Open (model \"vm-$d\")" "${reported[$p.status-open.exit]-} $(block "$p.status-open.out")"
  want "status: what reached the printer" "$QUERY" "$(case_bytes $d status-closed)"
  # --verify reads, kicks, reads again: on a drawer that opens when kicked
  # (query, kick, query: open), one that never opens (exit 4; queries
  # only, after the kick) and one that reads open already (refused, no kick).
  want "--verify: exit" 0 "${reported[$p.verify.exit]-}"
  want_match "--verify: message" '^Opened after [0-9]+ ms$' "$(block "$p.verify.out")"
  want "--verify: query, kick, query at the printer" "$QUERY $KICK1 $QUERY" "$(case_bytes $d verify)"
  want "--verify, never opens: exit" 4 "${reported[$p.verify-never.exit]-}"
  want_match "--verify, never opens: message" 'The drawer did not report open within 300 ms' "$(block "$p.verify-never.out")"
  want_match "--verify, never opens: query, kick, then queries only" "^$QUERY $KICK1( $QUERY)+\$" "$(case_bytes $d verify-never)"
  want "--verify, already open: exit" 1 "${reported[$p.verify-open.exit]-}"
  want_match "--verify, already open: message" 'The drawer already reports open' "$(block "$p.verify-open.out")"
  want "--verify, already open: one query, no kick" "$QUERY" "$(case_bytes $d verify-open)"
  verdict "7. $what: status and --verify" \
    "answer 12 reads \"Status: Close\", 16 \"Status: Open\" (${reported[$p.status-open.ms]-} ms), one query each; open 1 --verify: query, kick, query, \"$(block "$p.verify.out")\"; never opening: exit 4 with $(case_bytes $d verify-never | grep -o "$QUERY" | wc -l) queries and the one kick; already open: refused, one query, no kick"

  # The answer waits, on one clock: from the query's arrival to the
  # command's end. The wait is 1 s; the rest is the close and the exit
  # (up to half a second seen on a loaded host), still well short of the
  # command's 2.8 s limit.
  silent_wait=$(answer_wait $d silent) late_wait=$(answer_wait $d late) garbage_wait=$(answer_wait $d garbage)
  want "silent: exit" 1 "${reported[$p.silent.exit]-}"
  want_match "silent: message" "$dev sent no status byte within 1 s" "$(block "$p.silent.out")"
  want_within "silent: from the query's arrival to the command's end (ms)" "$silent_wait" 900 2300
  want "garbage: exit" 1 "${reported[$p.garbage.exit]-}"
  want_match "garbage: message" "$dev answered 0x41, which is not a printer status byte" "$(block "$p.garbage.out")"
  want_match "garbage: hint" "$garbage_hint" "$(block "$p.garbage.out")"
  want_within "garbage: from the query's arrival to the command's end (ms; answered at once)" "$garbage_wait" 0 950
  want "late: exit" 1 "${reported[$p.late.exit]-}"
  want_match "late: message" "$dev sent no status byte within 1 s" "$(block "$p.late.out")"
  want_within "late: from the query's arrival to the command's end (ms)" "$late_wait" 900 2300
  want "the query after a late answer (12) answered 16" "Status: Open (model \"vm-$d\")" "$(block "$p.after-late.out")"
  if [ -n "$log" ]; then
    late_bytes="$(marked "$log" late) $(marked "$log" late-end)"
  else
    late_bytes=${reported[$p.late.bytes]-}
  fi
  want "late: what reached the printer (the two queries, no echo)" "$QUERY $QUERY" "$late_bytes"
  verdict "7. $what: silent, garbage and late answers" \
    "silent: exit 1 naming $dev, $silent_wait ms from the query's arrival to the end (${reported[$p.silent.ms]-} ms in all); garbage: \"answered 0x41\", $garbage_wait ms; an answer 1.5 s late: \"sent no status byte within 1 s\" after $late_wait ms, the next status read its own answer (\"Status: Open\"), and the printer received only the two queries"

  case $d in
  lp)
    no_bytes_verdict $d "$dev" "$what" "$timeout_hint" "${reported[$p.no-bytes.kick-arrived]-}" "the gadget's buffers full and the filler gone"
    unplug_verdict $d "$dev" "$what" "UDC unbound" "bound again"
    not_applicable "$what, serial settings put back" "a USB printer has no line settings" ;;
  acm)
    no_bytes_verdict $d "$dev" "$what" "$timeout_hint" "${reported[$p.no-bytes.kick-arrived]-}" "the gadget's buffers full and the filler gone"
    no_bytes_after_verdict $d "$dev" "$what" "$timeout_hint"
    unplug_verdict $d "$dev" "$what" "UDC unbound" "bound again"
    settings_verdict $d "$what" ;;
  ftdi)
    settings_verdict $d "$what"
    unplug_verdict $d "$dev" "$what" "QEMU's device_del" "device_add a second later"
    not_applicable "$what, a printer that takes no bytes" "QEMU's usb-serial holds the whole machine while its chardev takes nothing" ;;
  s2)
    settings_verdict $d "$what"
    # The refused kick is counted in a log that must be there and read on:
    # the filler's bytes (46) come once the stall is over.
    has_mark "$log" no-bytes || problems+=("no mark \"no-bytes\" in ${log#"$root"/}")
    [ "$(marked "$log" no-bytes | grep -o 46 | wc -l)" -gt 0 ] ||
      problems+=("the filler's bytes never reached the responder after the stall: its log was not read")
    want "status once the printer reads again" "0 Status: Close (model \"vm-$d\")" \
      "${reported[$p.after-stall.exit]-} $(block "$p.after-stall.out")"
    no_bytes_verdict $d "$dev" "$what" "$timeout_hint" "$(kicks_in "$(marked "$log" no-bytes)")" \
      "the chardev socket, the UART's FIFO and the tty's buffer full, the filler still holding the port"
    not_applicable "$what, unplugged during a status wait" "QEMU's 16550 is not pluggable" ;;
  esac
  group_verdict $d "$dev" "$what" "$group"
done

scan=$(block p.lp.scan.out)
want "scan exit" 0 "${reported[p.lp.scan.exit]-}"
want_match "scan: the USB printer" '^/dev/usb/lp0 +USB printer +1d6b:0104 Kestrune VM receipt printer$' "$scan"
want_match "scan: the ACM line" '^/dev/ttyACM0 +USB serial +1d6b:0104 Kestrune VM receipt printer$' "$scan"
want_match "scan: ttyS0" '^/dev/ttyS0 +serial port +16550A UART, I/O 0x3F8, IRQ 4$' "$scan"
want_match "scan: the FTDI adapter" '^/dev/ttyUSB0 +USB serial +0403:6001' "$scan"
want_match "scan: ttyS2" '^/dev/ttyS2 +serial port +16550A UART, I/O 0x3E8, IRQ 4$' "$scan"
verdict "7. scan on the guest's sysfs" "$(tr '\n' '|' <<<"$scan" | sed 's/|$//; s/  */ /g')"

# scan --probe: each device's own answer (16 or 12, as its responder was
# set), one query at each, none at the console (ttyS0: console.log here);
# on a serial line then its input lines that read high: QEMU's FTDI adapter
# and its 16550 on a socket report DSR, CTS and DCD, and so does cdc-acm
# (CTS always, DSR and DCD as the gadget's ACM function reports an open
# port at its end).
probe=$(block p.lp.probe.out)
want "scan --probe exit" 0 "${reported[p.lp.probe.exit]-}"
for c in "usb/lp0 lp status byte 16" "ttyACM0 acm status byte 12  modem lines high: dsr,cts,dcd" \
  "ttyUSB0 ftdi status byte 16  modem lines high: dsr,cts,dcd" \
  "ttyS2 s2 status byte 12  modem lines high: dsr,cts,dcd"; do
  read -r node d answer <<<"$c"
  want_match "--probe: $node" "/$node +.* +$answer\$" "$probe"
  want "--probe: the query at $node" "$QUERY" "$(case_bytes "$d" probe)"
done
want_match "--probe: ttyS0" '/ttyS0 +.* +not probed: the system console$' "$probe"
want "--probe: status queries on the console (ttyS0)" 0 "$(LC_ALL=C grep -c -a -F $'\x10\x04\x01' "$vm/console.log")"
verdict "7. scan --probe on the guest's sysfs (consoles: ${reported[p.consoles]-})" \
  "each device answered as its responder was set, one query each, the console skipped and sent nothing: $(tr '\n' '|' <<<"$probe" | sed 's/|$//; s/  */ /g')"

bench=$(block p.bench.out)
n=${reported[p.bench.kicks]-}
want "benchmark exit" 0 "${reported[p.bench.exit]-}"
want_match "benchmark" "^kicks $n, delivered $n, exit 0: $n;" "$bench"
bench_pty=$(block p.bench-pty.out)
[ -z "$bench_pty" ] || want "pseudo-terminal benchmark exit" 0 "${reported[p.bench-pty.exit]-}"
verdict "8. kick benchmark in the guest, $n x kestrunectl open 1" "usblp: $bench${bench_pty:+ pseudo-terminal: $bench_pty}"
