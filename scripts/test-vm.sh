#!/usr/bin/env bash
# The real Linux port back end (ioperm/iopl, 16-bit out, 8-bit in, the
# privilege taken first and every capability dropped) on a real kernel: boots
# Debian's own kernel in QEMU (no KVM needed) with a small initramfs holding
# busybox, the built kestrunectl and kestrune and the libraries ldd names,
# runs scripts/vm/guest-init.sh there, and judges from QEMU's own record of
# port accesses and from what the programs said. Then receipt printers on
# the kernel's own USB drivers: Debian's modules, a printer and a CDC-ACM
# gadget on dummy_hcd, answered by scripts/vm/printer-responder.c
# (scripts/vm/printers-guest.sh, judged by scripts/vm/printers-host.sh). Nothing here touches the
# host's ports: the programs run without --simulate only inside the guest.
#
#   scripts/test-vm.sh      # one line per check, PASS/FAIL/SKIP, then a total
#
# Work files in build/vm/: the kernel package and its vmlinuz (kept, so reruns
# need no download), the initramfs, and from the last run console.log (the
# guest's kernel console), results.log (what the guest reported) and
# ports.log (QEMU's record of port accesses). Exits non-zero when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
vm=$root/build/vm
started=$SECONDS

# The guest writes each check's number to port 3A4 before the check, and
# marks moments within a check on port 3A6 (scripts/vm/guest-init.sh).
readonly MARK_PORT=0x3a4 EVENT_PORT=0x3a6
# How much longer than Sleep a pulse may be, by the guest's trace: QEMU
# without KVM wakes the guest a few milliseconds late (more on a busy host).
readonly PULSE_SLACK_MS=10

# What the stage needs comes with the test packages (scripts/install-deps.sh).
for tool in qemu-system-x86_64 busybox cpio /usr/bin/strace /usr/sbin/setcap /usr/sbin/getcap; do
  command -v "$tool" >/dev/null || { scripts/install-deps.sh --test; break; }
done
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target kestrunectl kestrune

# --- The kernel: Debian's, unpacked, never installed ---------------------------
# Its /boot, and the modules the printer checks load (with what they need).
readonly PRINTER_MODULES="configfs libcomposite dummy_hcd usb_f_printer usb_f_acm usblp cdc-acm xhci-pci ftdi_sio"
mkdir -p "$vm"
kernel=$vm/vmlinuz
if [ ! -s "$kernel" ] || [ ! -d "$vm/kernel/lib/modules" ]; then
  kernel_package() {
    apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }'
  }
  pkg=$(kernel_package)
  if [ -z "$pkg" ]; then
    apt-get update -qq
    pkg=$(kernel_package)
  fi
  [ -n "$pkg" ] || { echo "test-vm: no Debian kernel package found (linux-image-amd64)" >&2; exit 1; }
  deb=$(find "$vm" -maxdepth 1 -name "${pkg}_*_amd64.deb" | head -n 1)
  if [ -z "$deb" ]; then
    echo "test-vm: downloading $pkg"
    (cd "$vm" && apt-get download -q -o APT::Sandbox::User=root "$pkg")
    deb=$(find "$vm" -maxdepth 1 -name "${pkg}_*_amd64.deb" | head -n 1)
  fi
  rm -rf "$vm/kernel"
  mkdir -p "$vm/kernel"
  # /boot and the USB drivers: nothing else of the package is used.
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$vm/kernel" ./boot --wildcards \
    './lib/modules/*/kernel/fs/configfs/*' './lib/modules/*/kernel/drivers/usb/*'
  grep -q '^CONFIG_X86_IOPL_IOPERM=y' "$vm"/kernel/boot/config-* ||
    { echo "test-vm: $pkg has no CONFIG_X86_IOPL_IOPERM" >&2; exit 1; }
  cp "$vm"/kernel/boot/vmlinuz-* "$kernel.tmp"
  mv "$kernel.tmp" "$kernel"
fi

# NAME: the module's file in the package (names use - and _ alike).
module_file() {
  find "$vm/kernel/lib/modules" -name "$1.ko" -o -name "$(tr _ - <<<"$1").ko" -o -name "$(tr - _ <<<"$1").ko" |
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

# FILE...: copies every library ldd names for each file to the same path in
# the initramfs.
add_libraries() {
  local f lib
  for f in "$@"; do
    for lib in $(ldd "$f" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'); do
      if [ ! -e "$rootfs$lib" ]; then
        mkdir -p "$rootfs$(dirname "$lib")"
        cp -L "$lib" "$rootfs$lib"
      fi
    done
  done
}
# FILE...: copies each file to the same path in the initramfs, with its libraries.
add_files() {
  local f
  for f in "$@"; do
    mkdir -p "$rootfs$(dirname "$f")"
    cp -L "$f" "$rootfs$f"
  done
  add_libraries "$@"
}
plugins=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null ||
  echo "/usr/lib/$(gcc -dumpmachine)/qt6/plugins")
add_files /usr/sbin/setcap /usr/sbin/getcap /usr/bin/strace "$plugins/platforms/libqoffscreen.so"
add_files /usr/bin/flock  # util-linux's: another process holding the port lock (busybox has none)
programs=(build/default/src/cli/kestrunectl build/default/src/app/kestrune)
add_libraries "${programs[@]}"
cp "${programs[@]}" "$rootfs/vm/"
cp /bin/busybox "$rootfs/usr/bin/busybox"
for applet in $(busybox --list-full); do
  [ -e "$rootfs/$applet" ] || [ -L "$rootfs/$applet" ] || ln -s /usr/bin/busybox "$rootfs/$applet"
done
# Fonts for the dialog on the offscreen platform: fontconfig's set-up, one face.
cp -rL /etc/fonts "$rootfs/etc/fonts"
mkdir -p "$rootfs/usr/share/fonts/truetype/dejavu"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$rootfs/usr/share/fonts/truetype/dejavu/"
cp scripts/vm/cashdrawer.ini "$rootfs/vm/cashdrawer.ini"
cp scripts/vm/guest-init.sh "$rootfs/init"
chmod 0755 "$rootfs/init"
# The printer checks: the modules, the guest's own printer responder and
# the kick benchmark.
ordered=
# shellcheck disable=SC2086
module_order $PRINTER_MODULES
mkdir -p "$rootfs/vm/modules"
for m in $ordered; do cp "$(module_file "$m")" "$rootfs/vm/modules/$m.ko"; done
printf '%s' "$ordered" >"$rootfs/vm/modules.list"
cc -O2 -Wall -Wextra -o "$vm/printer-responder" scripts/vm/printer-responder.c
cp "$vm/printer-responder" "$rootfs/vm/printer-responder"
cc -O2 -Wall -Wextra -o "$rootfs/vm/kick-timer" bench/vm/kick-timer.c
add_libraries "$rootfs/vm/printer-responder" "$rootfs/vm/kick-timer"
cp scripts/vm/printers-guest.sh "$rootfs/vm/printers-guest.sh"
cp scripts/vm/ports-concurrency-guest.sh "$rootfs/vm/ports-concurrency-guest.sh"
ldconfig -r "$rootfs"  # /etc/ld.so.cache, so the loader does not search
(cd "$rootfs" && find . | cpio -o -H newc -R 0:0 --quiet) >"$vm/initramfs.cpio"

# --- Boot -------------------------------------------------------------------------
accel=tcg
if [ -w /dev/kvm ]; then accel=kvm; fi
rm -f "$vm/console.log" "$vm/results.log" "$vm/ports.log"
echo "test-vm: booting Debian's kernel ($(basename "$(ls "$vm"/kernel/boot/vmlinuz-* 2>/dev/null || echo "$kernel")"), $accel) in QEMU"
boot_started=$SECONDS
qemu_status=0
# The printers QEMU emulates, answered from here: an FTDI adapter on xHCI
# (ftdi_sio, /dev/ttyUSB0) and a third 16550 (/dev/ttyS2, I/O 3E8), their
# chardevs on Unix sockets that the responders connect to. The FTDI
# adapter's responder also unplugs and replugs it through QEMU's monitor.
rm -f "$vm"/{ftdi,ttyS2,monitor}.sock "$vm"/ftdi.log "$vm"/ttyS2.log
ftdi_device=usb-serial,id=ftdi0,bus=xhci.0,chardev=ftdi
responders=()
"$vm/printer-responder" serve "unix:$vm/ftdi.sock" - "$vm/ftdi.log" "$vm/monitor.sock" "$ftdi_device" \
  2>"$vm/ftdi.responder.err" &
responders+=($!)
"$vm/printer-responder" serve "unix:$vm/ttyS2.sock" - "$vm/ttyS2.log" 2>"$vm/ttyS2.responder.err" &
responders+=($!)
timeout 480 nice -n -10 qemu-system-x86_64 -machine pc,accel=$accel -m 1024 -smp 1 \
  -nodefaults -display none -no-reboot \
  -kernel "$kernel" -initrd "$vm/initramfs.cpio" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1" \
  -serial "file:$vm/console.log" -serial "file:$vm/results.log" \
  -chardev "socket,id=ttyS2,path=$vm/ttyS2.sock,server=on,wait=off" -serial chardev:ttyS2 \
  -chardev "socket,id=ftdi,path=$vm/ftdi.sock,server=on,wait=off" \
  -device qemu-xhci,id=xhci -device "$ftdi_device" -monitor "unix:$vm/monitor.sock,server=on,wait=off" \
  -chardev null,id=debugcon -device isa-debugcon,iobase=0x330,chardev=debugcon,readback=0xe9 \
  -msg timestamp=on -D "$vm/ports.log" \
  -trace enable=memory_region_ops_write -trace enable=memory_region_ops_read \
  </dev/null || qemu_status=$?
kill "${responders[@]}" 2>/dev/null || true
wait "${responders[@]}" 2>/dev/null || true
echo "test-vm: the guest ran $((SECONDS - boot_started)) s (QEMU status $qemu_status)"

# --- What the guest reported and what QEMU recorded ------------------------------
results=$vm/results.log
touch "$results" "$vm/ports.log"
# R KEY VALUE: the value.
r() { awk -v k="$1" '{ sub(/\r$/, "") } $1 == "R" && $2 == k { sub(/^R [^ ]+ ?/, ""); print; exit }' "$results"; }
# BEGIN NAME ... END NAME: the lines between.
block() { awk -v n="$1" '{ sub(/\r$/, "") } $0 == "END " n { p = 0 } p { print } $0 == "BEGIN " n { p = 1 }' "$results"; }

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
    if (port >= 760 && port <= 767) next            # ttyS1, 2F8-2FF: the report
    if (port >= 1016 && port <= 1023) next          # ttyS0, 3F8-3FF: the console
    if (port >= 1000 && port <= 1007) next          # ttyS2, 3E8-3EF: a printer (after the checks)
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
passed=0 failed=0 skipped=0
problems=()
# WHAT EXPECTED ACTUAL
want() { [ "$2" = "$3" ] || problems+=("$1: expected \"$2\", got \"$3\""); }
# WHAT EXTENDED-REGEX TEXT
want_match() { grep -Eq -- "$2" <<<"$3" || problems+=("$1: no /$2/ in \"$(head -c 300 <<<"$3" | tr '\n' '|')\""); }
# WHAT VALUE LOW HIGH
want_within() {
  awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v != "" && v + 0 >= lo && v + 0 <= hi) }' ||
    problems+=("$1: ${2:-nothing}, expected $3 to $4")
}
# WHAT MS SLEEP SLACK: a pulse or pause of MS milliseconds for SLEEP, at most SLACK longer.
want_length() {
  awk -v v="$2" -v lo="$3" -v hi="$(($3 + $4))" 'BEGIN { exit !(v != "" && v + 0 >= lo && v + 0 <= hi) }' ||
    problems+=("$1: ${2:-nothing} ms, expected $3 to $(($3 + $4)) (host load average $(cut -d' ' -f1-3 /proc/loadavg): QEMU without KVM wakes the guest late on a busy host)")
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

echo "test-vm: guest kernel $(r kernel), lockdown: $(r lockdown); $(r getcap | tr ';' ' ')"
echo "test-vm: user: $(r tech-id)"
want "QEMU's status" 0 "$qemu_status"
want "the guest's report" END-OF-RESULTS "$(grep -x END-OF-RESULTS "$results")"
want "the checks' marks in QEMU's record" "1 2 3 4 5 6 7 8 9 10 11 12 255" \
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
  want "exit status" 0 "$(r "$name.exit")"
  want "QEMU's record" "$gpio_setup 3E0=$open/2 3E0=A0C0/2" "$(qemu "$check" write)"
  want "the guest's trace" "$gpio_setup 3E0=$open/2 3E0=A0C0/2" "$(trace_writes $name)"
  pulse=$(ms "$(trace_time $name 3E0 $open)" "$(trace_time $name 3E0 A0C0)")
  want_length "pulse (guest trace)" "$pulse" 300 $PULSE_SLACK_MS
  verdict "1. root, OPEN CASHDRAWER$drawer (kestrunectl open $drawer, model vm-gpio)" \
    "set-up writes 3E2=1A2B 3E4=3C4D 3E2=5E6F, open 3E0=$open, close 3E0=A0C0, each 16-bit, in this order and nothing else (QEMU's record); pulse $pulse ms by the guest's trace for Sleep 300 ($(ms "$(qemu_time $check 3E0 $open)" "$(qemu_time $check 3E0 A0C0)") ms by QEMU's clock)"
done

# GET STATUS against the isa-debugcon's E9 (1110 1001).
for c in "3 status-open 9 Open" "4 status-close 10 Close"; do
  read -r check name mask answer <<<"$c"
  want "exit status" 0 "$(r "$name.exit")"
  want "output" "Status: $answer (model \"vm-$name\")" "$(block "$name.out")"
  want "QEMU's record, reads" "330=E9/1" "$(qemu "$check" read)"
  want "QEMU's record, writes" "" "$(qemu "$check" write)"
  verdict "1. root, GET STATUS (kestrunectl status, mask $mask)" \
    "one 8-bit read of 330 answered E9 (QEMU's record), E9 & $mask gives \"Status: $answer\"; nothing written"
done

# Open Port: QEMU drops 16-bit writes to odd unassigned ports (2F, 48F).
open_port="2E=87/2 2E=87/2 2E=7/2 2F=7/2 2E=F1/2 2F=FF/2 2F=F1/2 48F=8/2"
want "exit status" 0 "$(r open-port.exit)"
want "the guest's trace" "$open_port" "$(trace_writes open-port)"
want "QEMU's record (the writes to even ports)" "2E=87/2 2E=87/2 2E=7/2 2E=F1/2" "$(qemu 5 write)"
pause=$(ms "$(trace_time open-port 2F FF)" "$(trace_time open-port 2F F1)")
want_length "pause after 2F=FF (guest trace)" "$pause" 200 $PULSE_SLACK_MS
verdict "1. root, Open Port (kestrunectl open-port)" \
  "QEMU recorded the 16-bit writes to the even port 2E in order (87, 87, 07, F1); the guest's trace has all 8 writes in order and the $pause ms pause (200) after 2F=FF. Not observable in QEMU: the 3 writes to 2F and the one to 48F (QEMU drops 16-bit writes to odd unassigned ports), so the pause too is measured in the guest only"

# 2. The ordinary user, program without the capability.
out=$(block nocap.out)
want "exit status" 1 "$(r nocap.exit)"
want_match "message" '^IO initialize fail$' "$out"
want_match "reason" 'lacks the CAP_SYS_RAWIO capability' "$out"
want "QEMU's record, writes" "" "$(qemu 6 write)"
want "QEMU's record, reads" "" "$(qemu 6 read)"
want "the guest's trace" "" "$(block nocap.trace)"
verdict "2. user tech without the capability (kestrunectl open 1)" \
  "\"IO initialize fail\" with the reason (CAP_SYS_RAWIO missing), exit 1, no port written or read (QEMU's record), empty trace"

# 3. The ordinary user, program with cap_sys_rawio+ep (root:kestrune 0750).
want "exit status" 0 "$(r user.exit)"
want "QEMU's record" "3E6=B161/2 3E6=B0C0/2" "$(qemu 7 write)"
pulse=$(ms "$(trace_time user 3E6 B161)" "$(trace_time user 3E6 B0C0)")
# The length is judged in check 1. Here the guest's shell reads /proc just
# after the open, on the guest's one CPU, and the program's wait, whose
# deadline counts from its own start rather than from the open write, starts
# later by that much: tens of milliseconds in this guest.
want_length "pulse (guest trace)" "$pulse" 1500 200
want "/proc read during the pulse (writes in the trace by then)" 1 "$(r user.writes-when-read)"
want "/proc/PID/status" "Name=kestrunectl,Uid=1000 1000 1000 1000,$NO_CAPS" \
  "$(proc_status user.status Name Uid CapInh CapPrm CapEff CapAmb NoNewPrivs)"
verdict "3. user tech with cap_sys_rawio+ep (kestrunectl open 1, model vm-user)" \
  "pulse 3E6=B161 then 3E6=B0C0 (QEMU's record), $pulse ms for Sleep 1500; mid-pulse /proc/PID/status: uid 1000, CapInh CapPrm CapEff CapAmb all 0, NoNewPrivs 1 (CapBnd $(proc_status user.status CapBnd | cut -d= -f2): the bounding set needs CAP_SETPCAP to shrink)"

read -r inode_before _ <<<"$(r add.before)"
read -r inode_after owner_after <<<"$(r add.after)"
want "exit status" 0 "$(r add.exit)"
want "owner of the saved file" tech:tech "$owner_after"
[ -n "$inode_after" ] && [ "$inode_after" != "$inode_before" ] ||
  problems+=("the file was not replaced (inode $inode_before, then $inode_after)")
want_match "models after add" '(^|,)vm-added,' "$(r add.list)"
want "QEMU's record, writes" "" "$(qemu 8 write)"
verdict "3. user tech with cap_sys_rawio+ep (kestrunectl add)" \
  "the settings file the program wrote anew (inode $inode_before -> $inode_after) belongs to $owner_after and lists vm-added; no port written"

# 4. SIGTERM in the middle of a 4 s pulse.
want "exit status (killed by SIGTERM)" 143 "$(r term.exit)"
want "QEMU's record, in order" "write:3A0=C171 event:3A6=1 write:3A0=C0C0 event:3A6=2" "$(qemu_sequence 9)"
want "the guest's trace" "3A0=C171/2 3A0=C0C0/2" "$(trace_writes term)"
cut_at=$(ms "$(qemu_time 9 3A0 C171)" "$(qemu_time 9 3A0 C0C0)")
want_within "pulse cut short at (QEMU's clock, ms)" "$cut_at" 900 3000
want_within "from the signal to the end (guest, centiseconds)" "$(r term.end-after-kill-cs)" 0 100
verdict "4. root, SIGTERM during a 4000 ms pulse (kestrunectl open 1, model vm-long)" \
  "QEMU recorded open 3A0=C171, the signal, close 3A0=C0C0 ($cut_at ms after the open), then the program's end; exit by SIGTERM within $(cs_ms "$(r term.end-after-kill-cs)") ms of the signal"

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
want "exit status (killed by SIGTERM)" 143 "$(r dialog.exit)"
want "/proc/PID/status" "Name=kestrune,Uid=1000 1000 1000 1000,$NO_CAPS" \
  "$(proc_status dialog.status Name Uid CapInh CapPrm CapEff CapAmb NoNewPrivs)"
want "QEMU's record" "event:3A6=1 event:3A6=2" "$(qemu_sequence 10)"
want "still running after the signal" no "$(r dialog.alive-after)"
verdict "5. user tech, kestrune on QT_QPA_PLATFORM=offscreen with cap_sys_rawio+ep" \
  "strace: ioperm(0, 0x10000, 1) = 0, then capset to empty sets, before Qt's platform plugin and the settings file; in the event loop ($(r dialog.wchan)) /proc/PID/status: CapInh CapPrm CapEff CapAmb all 0, NoNewPrivs 1; SIGTERM ended it within $(cs_ms "$(r dialog.end-after-kill-cs)") ms, no port touched"

# 6. The 10,000 ms pulse limit (being added in parallel): sleep=10001.
limit_out=$(block limit.out)
limit_writes=$(qemu 11 write)
if [ "$(r limit.exit)" = 1 ] && grep -Eqi '10[ ,.]?000|limit' <<<"$limit_out"; then
  want "QEMU's record, writes" "" "$limit_writes"
  want "the guest's trace" "" "$(trace_writes limit)"
  verdict "6. root, OPEN of a model over the pulse limit (sleep=10001)" \
    "refused with \"$(tr '\n' ' ' <<<"$limit_out" | sed 's/ *$//')\", exit 1, no port written"
elif [ "$limit_writes" = "3A2=D181/2 3A2=D0C0/2" ]; then
  echo "SKIP  6. root, OPEN of a model over the pulse limit (sleep=10001): skipped (no pulse limit in this build): it pulsed 3A2=D181 and, stopped by the guest's 2 s timeout, wrote the close 3A2=D0C0"
  skipped=$((skipped + 1))
else
  problems+=("neither refused (exit $(r limit.exit): \"$(tr '\n' ' ' <<<"$limit_out")\") nor pulsed and closed (QEMU's record: \"$limit_writes\")")
  verdict "6. root, OPEN of a model over the pulse limit (sleep=10001)" ""
fi

# 6. One command at a time on the port bus.
# shellcheck source=scripts/vm/ports-concurrency-host.sh
. scripts/vm/ports-concurrency-host.sh

# 7-8. Receipt printers on the real USB drivers, and the kick benchmark.
# shellcheck source=scripts/vm/printers-host.sh
. scripts/vm/printers-host.sh

echo "test-vm: $passed passed, $failed failed, $skipped skipped"
echo "test-vm: $((SECONDS - started)) s in all; logs in ${vm#"$root"/}/ (console.log, results.log, ports.log, ports-by-check.txt)"
[ "$failed" -eq 0 ]
