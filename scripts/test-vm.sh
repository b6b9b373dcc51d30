#!/usr/bin/env bash
# The real Linux port back end (ioperm/iopl, 16-bit out, 8-bit in, the
# privilege taken first and every capability dropped) on a real kernel: boots
# Debian's own kernel in QEMU (no KVM needed) with a small initramfs holding
# busybox, the built kestrunectl and kestrune and the libraries ldd names,
# runs scripts/vm/guest-init.sh there, and judges from QEMU's own record of
# port accesses and from what the programs said. Then receipt printers on
# the kernel's own USB drivers: Debian's modules, a printer and a CDC-ACM
# gadget on dummy_hcd, answered by scripts/vm/printer-responder.c
# (scripts/vm/printers-guest.sh, judged by scripts/vm/printers-host.sh), and
# drawers on a serial port: line pulses, power and the switch on the 16550
# of ttyS2 from QEMU's record of its modem control register, data kicks on
# the USB serial lines too (scripts/vm/serial-drawers-guest.sh and -host.sh,
# and printers-guest.sh). Nothing here touches the
# host's ports: the programs run without --simulate only inside the guest.
#
#   scripts/test-vm.sh      # one line per check, PASS/FAIL/N/A, then a total
#   KESTRUNE_VM_KICKS=100 scripts/test-vm.sh   # the kick benchmark's 100 kicks
#                                              # and its pseudo-terminal figure
#
# The kernel package is unpacked (its /boot and USB modules) into a cache
# outside the work tree, KESTRUNE_VM_CACHE or ~/.cache/kestrune-vm, and kept
# there for as long as its version is the one apt offers: reruns, and fresh
# clones on the same machine, need no download. Work files in build/vm/:
# the initramfs, and from the last run console.log (the guest's kernel
# console), results.log (what the guest reported) and ports.log (QEMU's
# record of port accesses, during the port checks). Exits
# non-zero when a check fails, or when one cannot be made without the README
# naming it as not applicable on QEMU. QEMU is ended when the guest reports
# nothing for WATCHDOG_S seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
vm=$root/build/vm
cache=${KESTRUNE_VM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-vm}
started=$SECONDS

# The guest writes each check's number to port 3A4 before the check, and
# marks moments within a check on port 3A6 (scripts/vm/guest-init.sh).
readonly MARK_PORT=0x3a4 EVENT_PORT=0x3a6
# How much longer than Sleep a pulse may be, by QEMU's clock: QEMU without
# KVM wakes the guest a few milliseconds late (more on a busy host).
readonly PULSE_SLACK_MS=10
# How far the guest's trace may put a pulse's ends from where QEMU saw the
# writes: the trace stamps each write just beside it.
readonly TRACE_AGREES_MS=3
# The guest reports something every few seconds: this much silence is a hang.
readonly WATCHDOG_S=90
# And the whole run may take this long, however chatty.
readonly GUEST_LIMIT_S=600

# What the stage needs comes with the test packages (scripts/install-deps.sh).
for tool in qemu-system-x86_64 busybox cpio /usr/bin/strace /usr/sbin/setcap /usr/sbin/getcap; do
  command -v "$tool" >/dev/null || { scripts/install-deps.sh --test; break; }
done
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target kestrunectl kestrune
built_at=$SECONDS

# --- The kernel: Debian's, unpacked, never installed ---------------------------
# Its /boot, and the modules the printer checks load (with what they need).
readonly PRINTER_MODULES="configfs libcomposite dummy_hcd usb_f_printer usb_f_acm usblp cdc-acm uhci-hcd ftdi_sio"
mkdir -p "$vm" "$cache"
# One stage at a time unpacks into the cache (several work trees share it).
exec 8>"$cache/lock"
flock 8
# The package and version apt offers now ("PACKAGE VERSION").
kernel_package() {
  local pkg
  pkg=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }')
  [ -z "$pkg" ] || echo "$pkg $(apt-cache policy "$pkg" | awk '$1 == "Candidate:" { print $2; exit }')"
}
# apt is asked (seconds of work) only when its lists or set-up changed
# since the last answer: otherwise it still offers the same.
if [ ! -s "$cache/candidate" ] ||
  [ -n "$(find /var/lib/apt/lists /etc/apt -newer "$cache/candidate" ! -name lock ! -path '*/partial*' -print -quit 2>/dev/null)" ]; then
  wanted=$(kernel_package)
  if [ -z "$wanted" ] && [ ! -s "$cache/candidate" ]; then
    apt-get update -qq
    wanted=$(kernel_package)
  fi
  # Offline (no answer): what is there.
  [ -z "$wanted" ] || echo "$wanted" >"$cache/candidate"
fi
read -r pkg version <"$cache/candidate" || true
if [ -z "${pkg:-}" ] || [ -z "${version:-}" ] || [ "$version" = "(none)" ]; then
  echo "test-vm: no Debian kernel package found (linux-image-amd64)" >&2
  exit 1
fi
kdir=$cache/${pkg}_${version//:/%3a}
kernel=$kdir/vmlinuz
if [ ! -s "$kernel" ] || [ ! -d "$kdir/lib/modules" ]; then
  deb=$cache/${pkg}_${version//:/%3a}_amd64.deb
  if [ ! -s "$deb" ]; then
    echo "test-vm: downloading $pkg $version"
    (cd "$cache" && apt-get download -q -o APT::Sandbox::User=root "$pkg=$version")
  fi
  [ -s "$deb" ] || { echo "test-vm: $deb missing after the download" >&2; exit 1; }
  rm -rf "$kdir" "$kdir.new"
  mkdir -p "$kdir.new"
  # /boot and the USB drivers: nothing else of the package is used.
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$kdir.new" ./boot --wildcards \
    './lib/modules/*/kernel/fs/configfs/*' './lib/modules/*/kernel/drivers/usb/*'
  grep -q '^CONFIG_X86_IOPL_IOPERM=y' "$kdir.new"/boot/config-* ||
    { echo "test-vm: $pkg has no CONFIG_X86_IOPL_IOPERM" >&2; exit 1; }
  cp "$kdir.new"/boot/vmlinuz-* "$kdir.new/vmlinuz"
  mv "$kdir.new" "$kdir"
  # Only this version is kept.
  find "$cache" -mindepth 1 -maxdepth 1 ! -name lock ! -name candidate ! -path "$kdir" -exec rm -rf {} +
fi

kernel_at=$SECONDS

# NAME: the module's file in the package (names use - and _ alike).
module_file() {
  find "$kdir/lib/modules" -name "$1.ko" -o -name "$(tr _ - <<<"$1").ko" -o -name "$(tr - _ <<<"$1").ko" |
    head -n 1
}
# NAME...: the modules and all they depend on (their .modinfo "depends="),
# each after its dependencies: the order insmod needs. The package has no
# modules.dep (depmod makes it when the package is installed).
module_order() {
  local m f deps
  for m in "$@"; do
    grep -qx -- "$m" <<<"${ordered:-}" && continue
    f=$(module_file "$m")
    [ -n "$f" ] || { echo "test-vm: module $m is not in the kernel package" >&2; exit 1; }
    deps=$(objcopy -O binary --only-section=.modinfo "$f" /dev/stdout | tr '\0' '\n' |
      sed -n 's/^depends=//p' | tr ',' ' ')
    # shellcheck disable=SC2086  # one word a module
    [ -z "$deps" ] || module_order $deps
    grep -qx -- "$m" <<<"${ordered:-}" || ordered+="$m"$'\n'
  done
}

# --- The initramfs --------------------------------------------------------------
rootfs=$vm/rootfs
rm -rf "$rootfs"
mkdir -p "$rootfs"/usr/{bin,sbin,lib,lib64} "$rootfs"/{proc,sys,dev,tmp,etc,vm}
for d in bin sbin lib lib64; do ln -s "usr/$d" "$rootfs/$d"; done

# FILE...: copies every library ldd names for the files to the same path in
# the initramfs (one ldd and one cp for all: each process counts here).
add_libraries() {
  local lib missing=()
  for lib in $(ldd "$@" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// && $1 !~ /:$/ { print $1 }' | sort -u); do
    [ -e "$rootfs$lib" ] || missing+=("$lib")
  done
  [ ${#missing[@]} -eq 0 ] || cp -L --parents "${missing[@]}" "$rootfs"
}
# FILE...: copies each file to the same path in the initramfs, with its libraries.
add_files() {
  cp -L --parents "$@" "$rootfs"
  add_libraries "$@"
}
plugins=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null ||
  echo "/usr/lib/$(gcc -dumpmachine)/qt6/plugins")
# util-linux's flock: another process holding the port lock (busybox has none).
add_files /usr/sbin/setcap /usr/sbin/getcap /usr/bin/strace /usr/bin/flock "$plugins/platforms/libqoffscreen.so"
programs=(build/default/src/cli/kestrunectl build/default/src/app/kestrune)
add_libraries "${programs[@]}"
# The programs as built, without their debug information (half the
# initramfs otherwise, which the guest's kernel unpacks at every boot).
for p in "${programs[@]}"; do objcopy --strip-debug "$p" "$rootfs/vm/$(basename "$p")"; done
cp /bin/busybox "$rootfs/usr/bin/busybox"
busybox --install -s "$rootfs/usr/bin"  # beside what is there, never over it
# Fonts for the dialog on the offscreen platform: fontconfig's set-up, one face.
cp -rL /etc/fonts "$rootfs/etc/fonts"
mkdir -p "$rootfs/usr/share/fonts/truetype/dejavu"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$rootfs/usr/share/fonts/truetype/dejavu/"
cp scripts/vm/cashdrawer.ini "$rootfs/vm/cashdrawer.ini"
cp scripts/vm/guest-init.sh "$rootfs/init"
chmod 0755 "$rootfs/init"
# The printer checks: the modules, the guest's own printer responder and
# the kick benchmark.
# Found once per kernel (and list of modules): kept beside the unpacked kernel.
modules=$kdir/printer-modules
if [ "$(head -n 1 "$modules/wanted" 2>/dev/null)" != "$PRINTER_MODULES" ]; then
  ordered=
  # shellcheck disable=SC2086
  module_order $PRINTER_MODULES
  rm -rf "$modules"
  mkdir -p "$modules"
  for m in $ordered; do cp "$(module_file "$m")" "$modules/$m.ko"; done
  printf '%s' "$ordered" >"$modules/modules.list"
  echo "$PRINTER_MODULES" >"$modules/wanted"
fi
mkdir -p "$rootfs/vm/modules"
cp "$modules"/*.ko "$rootfs/vm/modules/"
cp "$modules/modules.list" "$rootfs/vm/modules.list"
exec 8>&-  # the cache's lock
cc -O2 -Wall -Wextra -o "$vm/printer-responder" scripts/vm/printer-responder.c
cp "$vm/printer-responder" "$rootfs/vm/printer-responder"
head -c 64 /dev/urandom >"$rootfs/vm/random-seed"  # the guest's random pool, credited at boot
cc -O2 -Wall -Wextra -o "$rootfs/vm/kick-timer" bench/vm/kick-timer.c
cc -O2 -Wall -Wextra -o "$rootfs/vm/pulse-helper" scripts/vm/pulse-helper.c
add_libraries "$rootfs/vm/printer-responder" "$rootfs/vm/kick-timer" "$rootfs/vm/pulse-helper"
cp scripts/vm/printers-guest.sh "$rootfs/vm/printers-guest.sh"
cp scripts/vm/ports-concurrency-guest.sh "$rootfs/vm/ports-concurrency-guest.sh"
cp scripts/vm/serial-drawers-guest.sh "$rootfs/vm/serial-drawers-guest.sh"
cp scripts/vm/pulse-events-guest.sh "$rootfs/vm/pulse-events-guest.sh"
ldconfig -r "$rootfs"  # /etc/ld.so.cache, so the loader does not search
(cd "$rootfs" && find . | cpio -o -H newc -R 0:0 --quiet) >"$vm/initramfs.cpio"
packed_at=$SECONDS

# --- Boot -------------------------------------------------------------------------
accel=tcg
if [ -w /dev/kvm ]; then accel=kvm; fi
rm -f "$vm/console.log" "$vm/results.log" "$vm/ports.log" "$vm/monitor.log"
echo "test-vm: booting Debian's kernel ($(basename "$(ls "$kdir"/boot/vmlinuz-* 2>/dev/null || echo "$kernel")"), $accel) in QEMU"
boot_started=$SECONDS
qemu_status=0
# The printers QEMU emulates, answered from here: an FTDI adapter on UHCI
# (ftdi_sio, /dev/ttyUSB0) and a third 16550 (/dev/ttyS2, I/O 3E8), their
# chardevs on Unix sockets that the responders connect to. The FTDI
# adapter's responder also unplugs and replugs it through QEMU's monitor.
# UHCI, not xHCI or OHCI: a transfer to a device QEMU has removed fails at
# once on QEMU's UHCI (a transaction error, as a real controller reports
# it), where QEMU's xHCI and OHCI drop a transfer begun between the removal
# and the guest's hub seeing it without a word, so that the driver's read
# waits out the kernel's 5 s control timeout: an unplug check there times
# the emulator (5 s in about one run in six), not the program. Measured
# with modem-line reads (TIOCMGET) on the adapter while QEMU removed it, 30
# unplugs each, every 10 ms on a busy guest / back to back on an idle one:
# the read at the removal took 5.2 s in 2 / 2 runs on xHCI, 3 / 17 on OHCI,
# none on UHCI (33 ms at most).
rm -f "$vm"/{ftdi,ttyS2,monitor}.sock "$vm"/ftdi.log "$vm"/ttyS2.log
ftdi_device=usb-serial,id=ftdi0,bus=uhci.0,chardev=ftdi
responders=()
"$vm/printer-responder" serve "unix:$vm/ftdi.sock" - "$vm/ftdi.log" "$vm/monitor.sock" "$ftdi_device" \
  2>"$vm/ftdi.responder.err" &
responders+=($!)
"$vm/printer-responder" serve "unix:$vm/ttyS2.sock" - "$vm/ttyS2.log" 2>"$vm/ttyS2.responder.err" &
responders+=($!)
kicks=${KESTRUNE_VM_KICKS:+ kestrune.kicks=$KESTRUNE_VM_KICKS}
# Two processors, the second brought up by the guest for the printers'
# groups of cases, which run side by side (scripts/vm/guest-init.sh): the
# port checks run on one, as they were measured (with two, a command that
# finds the port lock taken cannot always name the holder yet, which writes
# its id just after taking it).
nice -n -10 qemu-system-x86_64 -machine pc,accel=$accel -m 1024 -smp 2 \
  -nodefaults -display none -no-reboot \
  -kernel "$kernel" -initrd "$vm/initramfs.cpio" \
  -append "console=ttyS0 quiet loglevel=5 panic=-1 maxcpus=1$kicks" \
  -serial "file:$vm/console.log" -serial "file:$vm/results.log" \
  -chardev "socket,id=ttyS2,path=$vm/ttyS2.sock,server=on,wait=off" -serial chardev:ttyS2 \
  -chardev "socket,id=ftdi,path=$vm/ftdi.sock,server=on,wait=off" \
  -device piix3-usb-uhci,id=uhci -device "$ftdi_device" -monitor "unix:$vm/monitor.sock,server=on,wait=off" \
  -chardev null,id=debugcon -device isa-debugcon,iobase=0x330,chardev=debugcon,readback=0xe9 \
  -device pc-testdev \
  -msg timestamp=on -D "$vm/ports.log" \
  -trace enable=memory_region_ops_write -trace enable=memory_region_ops_read \
  </dev/null &
qemu_pid=$!  # nice runs QEMU in its own process
trap 'kill "$qemu_pid" 2>/dev/null' EXIT
# The watchdog: the guest's report (results.log) grows every few seconds;
# silence for WATCHDOG_S seconds (or a run past GUEST_LIMIT_S) ends QEMU.
# Once the port checks are over (the guest's phase "printers", after the
# last mark), QEMU stops recording device accesses (the printers' USB
# traffic would fill the record for nothing).
stopped=
tracing=yes
report_size=0 quiet_since=$SECONDS
while kill -0 "$qemu_pid" 2>/dev/null; do
  sleep 1
  size=$(stat -c %s "$vm/results.log" 2>/dev/null || echo 0)
  [ "$size" = "$report_size" ] || { report_size=$size; quiet_since=$SECONDS; }
  if [ $tracing = yes ] && grep -q '^R phase printers ' "$vm/results.log" 2>/dev/null; then
    "$vm/printer-responder" monitor "$vm/monitor.sock" "trace-event memory_region_ops_write off" \
      "trace-event memory_region_ops_read off" 2>>"$vm/monitor.log"
    tracing=no
  fi
  if [ $((SECONDS - quiet_since)) -ge $WATCHDOG_S ]; then
    stopped="the guest reported nothing for $WATCHDOG_S s"
  elif [ $((SECONDS - boot_started)) -ge $GUEST_LIMIT_S ]; then
    stopped="the guest ran past $GUEST_LIMIT_S s"
  fi
  if [ -n "$stopped" ]; then
    kill "$qemu_pid" 2>/dev/null
    break
  fi
done
wait "$qemu_pid" || qemu_status=$?
trap - EXIT
guest_ended=$SECONDS
kill "${responders[@]}" 2>/dev/null || true
wait "${responders[@]}" 2>/dev/null || true
echo "test-vm: the guest ran $((SECONDS - boot_started)) s (QEMU status $qemu_status)"
if [ -n "$stopped" ]; then
  echo "test-vm: WATCHDOG: $stopped: ended QEMU (PID $qemu_pid). Its last report lines (${vm#"$root"/}/results.log):"
  grep -a '^\(R \|BEGIN \)' "$vm/results.log" | tail -n 5 | cut -c1-200 | sed 's/^/      /'
fi

# --- What the guest reported and what QEMU recorded ------------------------------
results=$vm/results.log
touch "$results" "$vm/ports.log"
# The report read once: "R KEY VALUE" lines (the first of each key counts)
# and "BEGIN NAME" ... "END NAME" blocks (one name's blocks run together).
declare -A reported=() blocks=()
in_block=
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  if [ -n "$in_block" ]; then
    if [ "$line" = "END $in_block" ]; then in_block=; else blocks[$in_block]+=$line$'\n'; fi
  elif [[ $line == "BEGIN "?* ]]; then
    in_block=${line#BEGIN }
    blocks[$in_block]+=
  elif [[ $line == "R "?* ]]; then
    key=${line#R }
    key=${key%% *}
    value=${line#"R $key"}
    [[ -v reported[$key] ]] || reported[$key]=${value# }
  fi
done <"$results"
# KEY: the value reported.
r() { printf '%s\n' "${reported[$1]-}"; }
# NAME: the lines of the block.
block() { printf '%s' "${blocks[$1]-}"; }

# QEMU's record, cut into checks at the guest's marks, as
#   CHECK SECONDS read|write|event|mark PORT VALUE SIZE
# for the I/O ports only, without the guest's own serial ports (its console
# and the report) and the marks; values in upper-case hexadecimal.
awk -v mark="$MARK_PORT" -v event_port="$EVENT_PORT" '
  function dec(h,   i, v) {
    h = tolower(h); sub(/^0x/, "", h); v = 0
    for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
    return v
  }
  function hex(h) { h = toupper(h); sub(/^0X/, "", h); return h }
  /memory_region_ops_(read|write) / {
    kind = $0 ~ /memory_region_ops_write / ? "write" : "read"
    when = $1; sub(/^[0-9]+@/, "", when); sub(/:.*/, "", when)
    for (i = 2; i < NF; i++) {
      if ($i == "addr") addr = $(i + 1)
      else if ($i == "value") value = $(i + 1)
      else if ($i == "size") size = $(i + 1)
    }
    port = dec(addr)
    if (port > 65535) next                          # memory-mapped
    if (kind == "read" && port >= 224 && port <= 227) next  # E0-E3: the guest reading the latch
    if (port >= 760 && port <= 767) next            # ttyS1, 2F8-2FF: the report
    if (port >= 1016 && port <= 1023) next          # ttyS0, 3F8-3FF: the console
    # ttyS2, 3E8-3EF, the serial drawers UART: its modem control register
    # (mcr), modem status reads (msr) and the bytes sent (thr, not while
    # the line control register opens the divisor latch), each a kind of
    # its own; nothing else of it.
    if (port >= 1000 && port <= 1007) {
      if (kind == "write" && port == 1003) { dlab = dec(value) >= 128; next }
      if (kind == "write" && port == 1004) kind = "mcr"
      else if (kind == "read" && port == 1006) kind = "msr"
      else if (kind == "write" && port == 1000 && !dlab) kind = "thr"
      else next
    }
    if (kind == "write" && size == 1 && port == dec(mark)) {
      check = dec(value)
      kind = "mark"
    } else if (kind == "write" && size == 1 && port == dec(event_port)) {
      kind = "event"
    }
    if (check != "" && (check != 255 || kind == "mark")) print check, when, kind, hex(addr), hex(value), size
  }' "$vm/ports.log" >"$vm/ports-by-check.txt"

# CHECK KIND: the accesses of that kind in the check, in order, as PORT=VALUE/SIZE.
qemu() { awk -v c="$1" -v k="$2" '$1 == c && $3 == k { printf "%s%s=%s/%s", n++ ? " " : "", $4, $5, $6 } END { print "" }' "$vm/ports-by-check.txt"; }
# CHECK: the accesses and marked moments of the check, in order, as KIND:PORT=VALUE.
qemu_sequence() { awk -v c="$1" '$1 == c && $3 != "mark" { printf "%s%s:%s=%s", n++ ? " " : "", $3, $4, $5 } END { print "" }' "$vm/ports-by-check.txt"; }
# CHECK PORT VALUE: QEMU's time of the first write of VALUE to PORT.
qemu_time() { awk -v c="$1" -v p="$2" -v v="$3" '$1 == c && $3 == "write" && $4 == p && $5 == v { print $2; exit }' "$vm/ports-by-check.txt"; }
# CHECK VALUE: QEMU's time of the guest's first event VALUE in the check.
event_time() { awk -v c="$1" -v v="$2" '$1 == c && $3 == "event" && $5 == v { print $2; exit }' "$vm/ports-by-check.txt"; }
# NAME: the writes of the guest's trace NAME.trace as PORT=VALUE/SIZE.
trace_writes() {
  block "$1.trace" | awk '
    function hex(h) { h = toupper(h); sub(/^0X/, "", h); sub(/^0+/, "", h); return h == "" ? "0" : h }
    $2 == "write" { printf "%s%s=%s/%s", n++ ? " " : "", hex($3), hex($4), $5 } END { print "" }'
}
# NAME PORT VALUE: the trace's time of the first write of VALUE to PORT.
trace_time() {
  block "$1.trace" | awk -v p="$2" -v v="$3" '
    function hex(h) { h = toupper(h); sub(/^0X/, "", h); sub(/^0+/, "", h); return h == "" ? "0" : h }
    $2 == "write" && hex($3) == p && hex($4) == v { print $1; exit }'
}
# FROM TO: milliseconds between two times in seconds (empty when one is missing).
ms() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "") printf "%.1f", (b - a) * 1000 }'; }
# CENTISECONDS: in milliseconds ("?" when missing).
cs_ms() { awk -v c="$1" 'BEGIN { print c == "" ? "?" : c * 10 }'; }
# NAME KEY...: the fields of /proc/PID/status saved as block NAME, "KEY=VALUE,...".
proc_status() {
  local name=$1
  shift
  block "$name" | awk -v keys="$*" '
    BEGIN { n = split(keys, k, " "); for (i = 1; i <= n; i++) want[k[i] ":"] = i }
    ($1 in want) { line = $0; sub(/^[^:]*:[ \t]*/, "", line); gsub(/[ \t]+/, " ", line); v[want[$1]] = line }
    END { for (i = 1; i <= n; i++) printf "%s%s=%s", (i > 1 ? "," : ""), k[i], v[i]; print "" }'
}
readonly NO_CAPS="CapInh=0000000000000000,CapPrm=0000000000000000,CapEff=0000000000000000,CapAmb=0000000000000000,NoNewPrivs=1"

# --- Verdicts ---------------------------------------------------------------------
passed=0 failed=0 na_count=0
problems=()
# WHAT EXPECTED ACTUAL
want() { [ "$2" = "$3" ] || problems+=("$1: expected \"$2\", got \"$3\""); }
# WHAT EXTENDED-REGEX TEXT
want_match() {
  local line
  while IFS= read -r line; do [[ $line =~ $2 ]] && return 0; done <<<"$3"
  problems+=("$1: no /$2/ in \"$(head -c 300 <<<"$3" | tr '\n' '|')\"")
}
# WHAT VALUE LOW HIGH
want_within() {
  awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v != "" && v + 0 >= lo && v + 0 <= hi) }' ||
    problems+=("$1: ${2:-nothing}, expected $3 to $4")
}
# WHAT MS SLEEP SLACK: a pulse or pause of MS milliseconds for SLEEP, at
# most SLACK longer (and not shorter, but for QEMU's stamps' rounding).
want_length() {
  awk -v v="$2" -v lo="$(($3 - 1))" -v hi="$(($3 + $4))" 'BEGIN { exit !(v != "" && v + 0 >= lo && v + 0 <= hi) }' ||
    problems+=("$1: ${2:-nothing} ms, expected $3 to $(($3 + $4)) (host load average $(cut -d' ' -f1-3 /proc/loadavg): QEMU without KVM wakes the guest late on a busy host)")
}
# WHAT A B MS: A and B (milliseconds) at most MS apart.
want_agree() {
  awk -v a="$2" -v b="$3" -v d="$4" 'BEGIN { exit !(a != "" && b != "" && a - b <= d && b - a <= d) }' ||
    problems+=("$1: ${2:-nothing} and ${3:-nothing} ms, expected at most $4 ms apart")
}
# TITLE REASON: a case this stage cannot make. It passes as N/A only when
# the README lists TITLE under what is not applicable on QEMU; anything
# else left out is a failure, never a quiet skip.
not_applicable() {
  if awk '/^  Not applicable on QEMU/ { p = 1 } p && /^$/ { exit } p' README.md | grep -qF -- "- $1:"; then
    echo "N/A   $1: $2"
    na_count=$((na_count + 1))
  else
    echo "FAIL  $1: not made ($2), and the README does not list it as not applicable on QEMU"
    failed=$((failed + 1))
  fi
}
# TITLE DETAIL: PASS with the detail, or FAIL with the problems found.
verdict() {
  if [ ${#problems[@]} -eq 0 ]; then
    echo "PASS  $1: $2"
    passed=$((passed + 1))
  else
    echo "FAIL  $1: $(printf '%s; ' "${problems[@]}")"
    failed=$((failed + 1))
  fi
  problems=()
}

echo "test-vm: guest kernel ${reported[kernel]-}, lockdown: ${reported[lockdown]-}; $(r getcap | tr ';' ' ')"
echo "test-vm: user: ${reported[tech-id]-}"
[ -z "$stopped" ] || problems+=("WATCHDOG: $stopped, QEMU ended; the last report: $(grep -a '^R ' "$results" | tail -n 1)")
want "QEMU's status" 0 "$qemu_status"
want "the guest's report" END-OF-RESULTS "$(grep -x END-OF-RESULTS "$results")"
want "the checks' marks in QEMU's record" "1 2 3 4 5 6 7 8 9 10 11 12 13 14 20 21 22 15 16 17 18 19 23 24 25 255" \
  "$(awk '$3 == "mark" { printf "%s%s", n++ ? " " : "", $1 }' "$vm/ports-by-check.txt")"
guest_failed=${#problems[@]}
verdict "0. the guest" "Debian's kernel booted in QEMU ($accel), ran every check, and QEMU recorded each check's mark"
if [ "$guest_failed" -ne 0 ]; then
  echo "      The end of the guest's console (${vm#"$root"/}/console.log):"
  tail -n 30 "$vm/console.log" | sed 's/^/      /'
fi

# 1. As root: the pulse of a model with GPIO set-up writes, drawers 1 and 2.
gpio_setup="3E2=1A2B/2 3E4=3C4D/2 3E2=5E6F/2"
for drawer in 1 2; do
  check=$drawer name=open$drawer open=A${drawer}4${drawer}
  want "exit status" 0 "${reported[$name.exit]-}"
  want "QEMU's record" "$gpio_setup 3E0=$open/2 3E0=A0C0/2" "$(qemu "$check" write)"
  want "the guest's trace" "$gpio_setup 3E0=$open/2 3E0=A0C0/2" "$(trace_writes $name)"
  pulse=$(ms "$(qemu_time $check 3E0 $open)" "$(qemu_time $check 3E0 A0C0)")
  traced=$(ms "$(trace_time $name 3E0 $open)" "$(trace_time $name 3E0 A0C0)")
  want_length "pulse (QEMU's clock)" "$pulse" 300 $PULSE_SLACK_MS
  want_agree "pulse by QEMU's clock and by the guest's trace" "$pulse" "$traced" $TRACE_AGREES_MS
  verdict "1. root, OPEN CASHDRAWER$drawer (kestrunectl open $drawer, model vm-gpio)" \
    "set-up writes 3E2=1A2B 3E4=3C4D 3E2=5E6F, open 3E0=$open, close 3E0=A0C0, each 16-bit, in this order and nothing else (QEMU's record); pulse $pulse ms by QEMU's clock for Sleep 300 ($traced ms by the guest's trace)"
done

# GET STATUS against the isa-debugcon's E9 (1110 1001): open when every bit
# of the mask is set (mask 11 has one of two), statusinvert swapping.
for c in "3 status-open 9 Open" "4 status-close 10 Close" "12 status-some 11 Close" \
  "13 status-invert9 9 Close statusinvert=1" "14 status-invert10 10 Open statusinvert=1"; do
  read -r check name mask answer invert <<<"$c"
  want "exit status" 0 "${reported[$name.exit]-}"
  want "output" "Status: $answer (model \"vm-$name\")" "$(block "$name.out")"
  want "QEMU's record, reads" "330=E9/1" "$(qemu "$check" read)"
  want "QEMU's record, writes" "" "$(qemu "$check" write)"
  verdict "1. root, GET STATUS (kestrunectl status, mask $mask${invert:+, $invert})" \
    "one 8-bit read of 330 answered E9 (QEMU's record), E9 & $mask${invert:+ with $invert} gives \"Status: $answer\"; nothing written"
done

# Open Port: QEMU drops 16-bit writes to odd unassigned ports (2F, 48F).
open_port="2E=87/2 2E=87/2 2E=7/2 2F=7/2 2E=F1/2 2F=FF/2 2F=F1/2 48F=8/2"
want "exit status" 0 "${reported[open-port.exit]-}"
want "the guest's trace" "$open_port" "$(trace_writes open-port)"
want "QEMU's record (the writes to even ports)" "2E=87/2 2E=87/2 2E=7/2 2E=F1/2" "$(qemu 5 write)"
pause=$(ms "$(trace_time open-port 2F FF)" "$(trace_time open-port 2F F1)")
want_length "pause after 2F=FF (guest trace)" "$pause" 200 $PULSE_SLACK_MS
# QEMU's clock sees the pause only from the outside: from the last write it
# records (2E=F1, just before 2F=FF) to the program's end there must be at
# least the pause.
last_to_end=$(ms "$(qemu_time 5 2E F1)" "$(event_time 5 2)")
want_within "from 2E=F1 to the program's end (QEMU's clock, ms)" "$last_to_end" 200 30000
verdict "1. root, Open Port (kestrunectl open-port)" \
  "QEMU recorded the 16-bit writes to the even port 2E in order (87, 87, 07, F1) and $last_to_end ms from 2E=F1 to the program's end (at least the pause); the guest's trace has all 8 writes in order and the $pause ms pause (200) after 2F=FF. Not in QEMU's record: the 3 writes to 2F and the one to 48F (QEMU drops 16-bit writes to odd unassigned ports), so the pause's own length is the trace's"

# 2. The ordinary user, program without the capability.
out=$(block nocap.out)
want "exit status" 1 "${reported[nocap.exit]-}"
want_match "message" '^IO initialize fail$' "$out"
want_match "reason" 'lacks the CAP_SYS_RAWIO capability' "$out"
want "QEMU's record, writes" "" "$(qemu 6 write)"
want "QEMU's record, reads" "" "$(qemu 6 read)"
want "the guest's trace" "" "$(block nocap.trace)"
verdict "2. user tech without the capability (kestrunectl open 1)" \
  "\"IO initialize fail\" with the reason (CAP_SYS_RAWIO missing), exit 1, no port written or read (QEMU's record), empty trace"

# 3. The ordinary user, program with cap_sys_rawio+ep (root:kestrune 0750).
want "exit status" 0 "${reported[user.exit]-}"
want "QEMU's record" "E0=B161/2 E0=B0C0/2" "$(qemu 7 write)"
pulse=$(ms "$(qemu_time 7 E0 B161)" "$(qemu_time 7 E0 B0C0)")
# The length is judged closely in check 1. Here the guest's shell reads /proc
# during the pulse, on the guest's one CPU, so the program may wake from its
# wait (whose deadline counts from the open write) late by as much.
want_length "pulse (QEMU's clock)" "$pulse" 1500 200
want "/proc read during the pulse (the latch at E0 still at the open value after it)" 61 "${reported[user.latch-after-read]-}"
want "/proc/PID/status" "Name=kestrunectl,Uid=1000 1000 1000 1000,$NO_CAPS" \
  "$(proc_status user.status Name Uid CapInh CapPrm CapEff CapAmb NoNewPrivs)"
verdict "3. user tech with cap_sys_rawio+ep (kestrunectl open 1, model vm-user)" \
  "pulse E0=B161 then E0=B0C0 (QEMU's record), $pulse ms for Sleep 1500; mid-pulse /proc/PID/status: uid 1000, CapInh CapPrm CapEff CapAmb all 0, NoNewPrivs 1 (CapBnd $(proc_status user.status CapBnd | cut -d= -f2): the bounding set needs CAP_SETPCAP to shrink)"

read -r inode_before _ <<<"${reported[add.before]-}"
read -r inode_after owner_after <<<"${reported[add.after]-}"
want "exit status" 0 "${reported[add.exit]-}"
want "owner of the saved file" tech:tech "$owner_after"
[ -n "$inode_after" ] && [ "$inode_after" != "$inode_before" ] ||
  problems+=("the file was not replaced (inode $inode_before, then $inode_after)")
want_match "models after add" '(^|,)vm-added,' "${reported[add.list]-}"
want "QEMU's record, writes" "" "$(qemu 8 write)"
verdict "3. user tech with cap_sys_rawio+ep (kestrunectl add)" \
  "the settings file the program wrote anew (inode $inode_before -> $inode_after) belongs to $owner_after and lists vm-added; no port written"

# 4. SIGTERM in the middle of a 4 s pulse.
want "exit status (killed by SIGTERM)" 143 "${reported[term.exit]-}"
want "QEMU's record, in order" "write:E0=C171 event:3A6=1 write:E0=C0C0 event:3A6=2" "$(qemu_sequence 9)"
want "the guest's trace" "E0=C171/2 E0=C0C0/2" "$(trace_writes term)"
cut_at=$(ms "$(qemu_time 9 E0 C171)" "$(qemu_time 9 E0 C0C0)")
signal_to_close=$(ms "$(event_time 9 1)" "$(qemu_time 9 E0 C0C0)")
signal_to_end=$(ms "$(event_time 9 1)" "$(event_time 9 2)")
want_within "pulse cut short at (QEMU's clock, ms)" "$cut_at" 400 3000
# The mark is written just before the shell's kill: the rest is the signal
# waking the program, which writes the close value at once.
want_within "from the signal's mark to the close write (QEMU's clock, ms)" "$signal_to_close" 0 500
want_within "from the signal's mark to the end (QEMU's clock, ms)" "$signal_to_end" 0 1000
verdict "4. root, SIGTERM during a 4000 ms pulse (kestrunectl open 1, model vm-long)" \
  "QEMU recorded open E0=C171, the signal, close E0=C0C0 ($cut_at ms after the open, $signal_to_close ms after the signal's mark), then the program's end ($signal_to_end ms after the mark); exit by SIGTERM"

# 5. The dialog program.
strace_log=$(block dialog.strace)
order=$(awk '
  /^ioperm\(0, 0x10000, 1\) += 0$/ || /^iopl\(3\) += 0$/ { if (!p) p = NR }
  /^capset\(.*\{effective=0, permitted=0, inheritable=0\}\) += 0$/ { if (!c) c = NR }
  /cashdrawer\.ini/ { if (!s) s = NR }
  /libqoffscreen/ { if (!q) q = NR }
  END { print (p && c && s && q && p < c && c < s && c < q) ? "ok" : "privilege " p ", capabilities dropped " c ", settings read " s ", platform plugin " q }' <<<"$strace_log")
want "order in strace (ioperm, capset, then settings and Qt's platform)" ok "$order"
want_match "end (strace)" '^\+\+\+ killed by SIGTERM \+\+\+$' "$strace_log"
want "exit status (killed by SIGTERM)" 143 "${reported[dialog.exit]-}"
want "/proc/PID/status" "Name=kestrune,Uid=1000 1000 1000 1000,$NO_CAPS" \
  "$(proc_status dialog.status Name Uid CapInh CapPrm CapEff CapAmb NoNewPrivs)"
want "QEMU's record" "event:3A6=1 event:3A6=2" "$(qemu_sequence 10)"
want "still running after the signal" no "${reported[dialog.alive-after]-}"
# From the mark before the kill to the one after strace saw the end: Qt's
# shutdown under TCG, far from a window left open.
dialog_end=$(ms "$(event_time 10 1)" "$(event_time 10 2)")
want_within "from the signal's mark to the end (QEMU's clock, ms)" "$dialog_end" 0 3000
verdict "5. user tech, kestrune on QT_QPA_PLATFORM=offscreen with cap_sys_rawio+ep" \
  "strace: ioperm(0, 0x10000, 1) = 0, then capset to empty sets, before Qt's platform plugin and the settings file; in the event loop (${reported[dialog.wchan]-}) /proc/PID/status: CapInh CapPrm CapEff CapAmb all 0, NoNewPrivs 1; SIGTERM ended it within $dialog_end ms (QEMU's clock), no port touched"

# 6. The 10,000 ms pulse limit: sleep=10001 is refused and nothing written.
limit_out=$(block limit.out)
want "exit status" 1 "${reported[limit.exit]-}"
want_match "message" 'pulse of 10001 ms, longer than the limit of 10000 ms: the drawer was not opened' "$limit_out"
want "QEMU's record, writes" "" "$(qemu 11 write)"
want "QEMU's record, reads" "" "$(qemu 11 read)"
want "the guest's trace" "" "$(trace_writes limit)"
verdict "6. root, OPEN of a model over the pulse limit (sleep=10001)" \
  "refused with \"$(tr '\n' ' ' <<<"$limit_out" | sed 's/ *$//')\", exit 1, no port written or read"

# 6. One command at a time on the port bus.
# shellcheck source=scripts/vm/ports-concurrency-host.sh
. scripts/vm/ports-concurrency-host.sh

# 7-8. Receipt printers on the real USB drivers, and the kick benchmark.
# shellcheck source=scripts/vm/printers-host.sh
. scripts/vm/printers-host.sh

# 10. Drawers on a serial port: the 16550, the FTDI adapter and the ACM line.
# shellcheck source=scripts/vm/serial-drawers-host.sh
. scripts/vm/serial-drawers-host.sh

# 11. What a pulse survives: its trace's reader gone, Ctrl-Z, an outsider
# at the bus lock, a second command, a kill and a probe on the 16550.
# shellcheck source=scripts/vm/pulse-events-host.sh
. scripts/vm/pulse-events-host.sh

# The guest kernel's health over the whole run: its log at the end, and the
# console (warnings and worse reach it, loglevel=5: all there is when the
# guest did not get to the end).
health=$( (block dmesg; cat "$vm/console.log") | grep -a -E 'BUG:|WARNING:|Oops|Call Trace|blocked for more than' | sort -u || true)
want "kernel warnings, oopses, stuck tasks (dmesg and console)" "" "$health"
want "the kernel's log at the end" yes "$(block dmesg | grep -q 'kestrune-vm: lp exited' && echo yes || echo no)"
verdict "9. the guest kernel's health" \
  "its log ($(block dmesg | wc -l) lines, dumped at the end) and the console hold no BUG:, WARNING:, Oops, Call Trace or \"blocked for more than\" (hung tasks reported after 30 s)"

echo "test-vm: $passed passed, $failed failed, $na_count not applicable on QEMU (README)"
# Where the time went: the host's steps, and the guest's phases by its clock
# ("R phase NAME SECONDS [GROUP]"): its main sequence, then the phases of
# the groups of cases that ran beside it (each group's sequence ends with
# the phase "-").
phases=$(awk '{ sub(/\r$/, "") } $1 == "R" && $2 == "phase" {
    g = $5
    if (g in name) {
      took = sprintf("%s %.0f s", name[g], $4 - at[g])
      if (g == "") main = main (main == "" ? "" : ", ") took
      else beside = beside (beside == "" ? "" : ", ") took
      delete name[g]
    }
    if ($3 != "-") { name[g] = $3; at[g] = $4 } }
  END { printf "%s%s", main == "" ? "no phases reported" : main, beside == "" ? "" : "; beside them: " beside }' "$results")
echo "test-vm: times: build $((built_at - started)) s, kernel $((kernel_at - built_at)) s, initramfs $((packed_at - kernel_at)) s, guest $((guest_ended - boot_started)) s (boot $(r phase | awk '$1 == "ports" { printf "%.0f", $2 }') s, $phases), judging $((SECONDS - guest_ended)) s"
echo "test-vm: $((SECONDS - started)) s in all; logs in ${vm#"$root"/}/ (console.log, results.log, ports.log, ports-by-check.txt)"
[ "$failed" -eq 0 ]
