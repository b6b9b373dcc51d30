#!/usr/bin/env bash
# Installs the build into a staging folder under the prefix /usr, as a package
# build does, and checks the tree: exactly the expected files, a valid desktop
# entry and AppStream file that point at what is installed, readable manual
# pages that cover every option, the icon in both forms, the example file.
#   check-install.sh BUILD_DIR SOURCE_DIR EXPECTED_FILES
set -euo pipefail
build=$1 source=$2 expected=$3
export LC_ALL=C.UTF-8

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Nothing outside /usr, nothing missing, nothing stray.
if ! diff -u <(grep -v '^#' "$expected" | sort) \
        <(cd "$usr" && find . -type f -o -type l | sed 's|^\./||' | sort); then
  fail "the installed files differ from $expected (- expected, + installed)"
fi
outside=$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside /usr: $outside"

for program in kestrune kestrunectl; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program is not executable"
done

# The desktop entry starts an installed program with an installed icon.
desktop=$usr/share/applications/io.kestrune.Kestrune.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for path in "48x48/apps/$icon.png" "scalable/apps/$icon.svg"; do
  [ -f "$usr/share/icons/hicolor/$path" ] || fail "Icon=$icon: no hicolor/$path"
done

# The icon: a 48 x 48 PNG and an SVG.
file -b "$usr/share/icons/hicolor/48x48/apps/$icon.png" | grep -q '^PNG image data, 48 x 48,' ||
  fail "the PNG icon is not 48 x 48: $(file -b "$usr/share/icons/hicolor/48x48/apps/$icon.png")"
file -b "$usr/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q 'SVG' ||
  fail "the scalable icon is not SVG"

# The AppStream file: valid, named after its id, launching the desktop entry,
# and describing the version that is installed.
metainfo=$usr/share/metainfo/io.kestrune.Kestrune.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null ||
  { appstreamcli validate --no-net "$metainfo" >&2 || true; fail "appstreamcli rejects $metainfo"; }
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the AppStream id $id does not name its file"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$usr/share/applications/$launchable" ] || fail "launchable $launchable is not installed"
release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo")
version=$("$usr/bin/kestrunectl" --version)
[ "$version" = "kestrunectl $release" ] || fail "AppStream release $release, program says '$version'"

# Manual pages: gzip, no troff warnings, and every option of --help described.
for program in kestrune kestrunectl; do
  page=$usr/share/man/man1/$program.1.gz
  gzip -t "$page" || { fail "$page is not gzip"; continue; }
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$program.1: $warnings"
  text=$(MANWIDTH=80 MANPAGER=cat man -l "$page" 2>/dev/null)
  for option in $(QT_QPA_PLATFORM=offscreen "$usr/bin/$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$program.1 does not describe $option"
  done
done

cmp -s "$source/examples/cashdrawer.ini" "$usr/share/doc/kestrune/examples/cashdrawer.ini" ||
  fail "the installed example differs from examples/cashdrawer.ini"
head -n 1 "$usr/share/doc/kestrune/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed tree OK"
