#!/usr/bin/env bash
# Runs postinst and postrm against stand-ins of the commands they call and
# checks the calls, in order: the group is created only when missing, owner
# and mode are set before the capability (changing the owner clears it), an
# administrator's dpkg-statoverride is kept, a file system without extended
# attributes only warns, and purge removes the lock folder, then the group.
# PATH holds only the stand-ins, so nothing on this machine is changed: a
# command without a stand-in is simply not found and fails the case.
#   check-maintainer-scripts.sh DEBIAN_DIR
set -euo pipefail
debian_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Each stand-in logs its call and exits with RC_<name> (default 0).
for name in getent groupadd groupdel chown chmod setcap dpkg-statoverride rm; do
  # shellcheck disable=SC2016 # $* and ${RC_...} belong to the stand-in.
  printf '#!/bin/sh\necho "%s $*" >>"$STUB_LOG"\nexit "${RC_%s:-0}"\n' "$name" "${name//-/_}" \
    >"$work/bin/$name"
  chmod +x "$work/bin/$name"
done

# The programs as postinst sees them, with DPKG_ROOT=/r.
kestrune_calls() {  # the owner, mode and capability calls for one program
  local with_owner=$1 program=$2
  echo "dpkg-statoverride --list /r/usr/bin/$program"
  if [ "$with_owner" = owner ]; then
    echo "chown root:kestrune /r/usr/bin/$program"
    echo "chmod 0750 /r/usr/bin/$program"
  fi
  echo "setcap cap_sys_rawio+ep /r/usr/bin/$program"
}
both() { kestrune_calls "$1" kestrune; kestrune_calls "$1" kestrunectl; }

failures=0
# check NAME SCRIPT ARG ENV-ASSIGNMENTS WANT-STATUS WANT-STDERR(empty|warning) <<< expected calls
check() {
  local name=$1 script=$2 arg=$3 env_assignments=$4 want_status=$5 want_stderr=$6
  local expected status=0 assignments
  expected=$(cat)
  read -ra assignments <<<"$env_assignments"
  : >"$work/log"
  env -i PATH="$work/bin" STUB_LOG="$work/log" DPKG_ROOT=/r "${assignments[@]}" \
    /bin/sh "$debian_dir/$script" "$arg" 2>"$work/stderr" || status=$?
  local problems=()
  [ "$status" -eq "$want_status" ] || problems+=("exit status $status, want $want_status")
  if [ "$want_stderr" = empty ] && [ -s "$work/stderr" ]; then problems+=("unexpected output on stderr"); fi
  if [ "$want_stderr" = warning ] && ! grep -q warning "$work/stderr"; then problems+=("no warning"); fi
  if ! diff -u <(printf '%s\n' "$expected" | sed '/^$/d') "$work/log" >"$work/diff"; then
    problems+=("calls differ (- expected, + made):"$'\n'"$(cat "$work/diff")")
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL: $name: ${problems[*]}" >&2
    cat "$work/stderr" >&2
    failures=$((failures + 1))
  fi
}

check "install creates the group" postinst configure "RC_getent=2 RC_dpkg_statoverride=1" 0 empty <<EOF
getent group kestrune
groupadd --system kestrune
$(both owner)
EOF
check "upgrade keeps the group" postinst configure "RC_dpkg_statoverride=1" 0 empty <<EOF
getent group kestrune
$(both owner)
EOF
check "statoverride wins over owner and mode" postinst configure "" 0 empty <<EOF
getent group kestrune
$(both keep)
EOF
check "no extended attributes only warns" postinst configure "RC_dpkg_statoverride=1 RC_setcap=1" 0 warning <<EOF
getent group kestrune
$(both owner)
EOF
check "a group that cannot be made fails" postinst configure "RC_getent=2 RC_groupadd=10" 10 empty <<EOF
getent group kestrune
groupadd --system kestrune
EOF
check "postinst abort-upgrade does nothing" postinst abort-upgrade "" 0 empty </dev/null
check "remove keeps the group" postrm remove "" 0 empty </dev/null
check "purge removes the lock folder and the group" postrm purge "" 0 empty <<EOF
rm -rf /r/run/kestrune
getent group kestrune
groupdel kestrune
EOF
check "purge without the group" postrm purge "RC_getent=2" 0 empty <<EOF
rm -rf /r/run/kestrune
getent group kestrune
EOF
check "purge when groupdel fails only warns" postrm purge "RC_groupdel=8" 0 warning <<EOF
rm -rf /r/run/kestrune
getent group kestrune
groupdel kestrune
EOF

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed" >&2; exit 1; }
echo "maintainer scripts OK"
