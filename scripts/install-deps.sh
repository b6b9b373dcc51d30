#!/usr/bin/env bash
# Installs the Debian packages Kestrune needs to build, run and test, skipping
# those already present. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libcap-dev libcap2-bin
  libgtest-dev googletest libbenchmark-dev libcli11-dev
  fonts-dejavu-core fonts-wqy-microhei
  # The translations: lupdate and lrelease, their CMake functions, and Qt's
  # own texts (message box buttons, file dialogs) in Chinese.
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
)
if [ "${1:-}" = "--test" ]; then
  # What the test run adds: a real X display for the end-to-end dialog test,
  # clang's sanitizer and fuzzer runtimes.
  packages+=(xvfb xdotool x11-utils clang libclang-rt-14-dev)
  # The packaging checks: the desktop entry and AppStream validators, the
  # manual page reader, file(1) for the icon, and the Debian package tools
  # (dpkg-shlibdeps for CPack's Depends, lintian).
  packages+=(desktop-file-utils appstream man-db file dpkg-dev lintian)
  # kestrunectl's end-to-end tests read its JSON output with python3.
  packages+=(python3)
  # Numbers and names must read the same in every locale: the tests run
  # under German (decimal comma), Russian and Turkish (dotless i) locales,
  # generated below.
  packages+=(locales)
  # The real port back end in a virtual machine (scripts/test-vm.sh): QEMU,
  # the guest's shell and tools, the initramfs packer, strace in the guest.
  packages+=(qemu-system-x86 busybox-static cpio strace)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--test" ]; then
  # The test locales, only those not there yet: enabled in /etc/locale.gen
  # (uncommented, or added), then built by locale-gen.
  absent=()
  have=$(locale -a 2>/dev/null || true)
  for l in de_DE.UTF-8 ru_RU.UTF-8 tr_TR.UTF-8; do
    # locale -a names them e.g. de_DE.utf8.
    grep -qix "${l%%.*}\.utf-\?8" <<<"$have" || absent+=("$l")
  done
  if [ ${#absent[@]} -gt 0 ]; then
    echo "Generating locales: ${absent[*]}"
    for l in "${absent[@]}"; do
      if grep -q "^# *$l UTF-8\$" /etc/locale.gen; then
        "${sudo[@]}" sed -i "s/^# *\($l UTF-8\)\$/\1/" /etc/locale.gen
      elif ! grep -q "^$l UTF-8\$" /etc/locale.gen; then
        echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
      fi
    done
    "${sudo[@]}" locale-gen
  fi
fi
