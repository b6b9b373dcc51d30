#!/usr/bin/env bash
# Builds the Debian package into a temporary folder with CPack and checks it
# without installing it: the control fields and dependencies, the file list
# and ownership, the maintainer scripts, and lintian (no error).
#   check-deb.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build=$1 expected=$2
debian_dir=$(cd "$(dirname "$0")/../debian" && pwd)
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/kestrune_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: cpack made no single kestrune_*.deb" >&2
  exit 1
fi
deb=${debs[0]}
echo "built $(basename "$deb")"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb --field "$deb" "$1"; }

# Control fields: name, placement, the architecture dpkg builds for.
while read -r name want; do
  got=$(field "$name")
  [ "$got" = "$want" ] || fail "$name is '$got', want '$want'"
done <<FIELDS
Package kestrune
Section utils
Priority optional
Architecture $(dpkg --print-architecture)
FIELDS
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[[ "$(field Version)" =~ ^[0-9.]+-[0-9]+$ ]] || fail "Version '$(field Version)' has no Debian revision"

# Depends: what dpkg-shlibdeps finds, and setcap for postinst.
depends=$(field Depends)
depends_names=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libcap2-bin libcap2 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  grep -qxF "$package" <<<"$depends_names" || fail "Depends lacks $package: $depends"
done

# Exactly the installed tree, all owned by root.
contents=$(dpkg-deb --contents "$deb")
if ! diff -u <(grep -v '^#' "$expected" | sed 's|^|usr/|' | sort) \
        <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$contents" | sort); then
  fail "the package's files differ from $expected (- expected, + packaged)"
fi
not_root=$(awk '$2 != "root/root"' <<<"$contents")
[ -z "$not_root" ] || fail "entries not owned by root/root:"$'\n'"$not_root"

# The maintainer scripts ship as written, executable.
dpkg-deb --control "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "$script is missing or not executable"
  cmp -s "$debian_dir/$script" "$work/control/$script" || fail "$script differs from packaging/debian/$script"
done

# lintian: errors (or lintian failing to run) fail the test; warnings are shown.
lintian_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
cat "$work/lintian.log"
[ "$lintian_status" -eq 0 ] || fail "lintian exit status $lintian_status"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package OK"
