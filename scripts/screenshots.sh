#!/bin/sh
# Makes docs/screenshots/{main,property,property-printer,property-serial,device-chooser,about,pulse,monitor,drawer-test,codepage-line}.png
# from the real dialogs (property-serial.png: a serial drawer's fields, with
# the serial ports of a simulated machine in its Device list; pulse.png: the main window with a pulse in progress;
# monitor.png: the port monitor with its timing strip; device-chooser.png: a
# printer model's Device list, over the devices the simulated printers answer
# on; drawer-test.png: the drawer test window during a run on a simulated
# drawer; codepage-line.png: a file written in Big5 read in a guessed code
# page, and the offer to read it in Big5):
# builds the tool kestrune-screenshots (tools/screenshots) when needed, then
# runs it on Qt's offscreen platform over a copy of examples/cashdrawer.ini;
# it drives the real dialogs on the simulated bus and printers.
# With a language (zh_TW, zh_CN) the dialogs speak it, and the pictures go
# to docs/screenshots/LANGUAGE/.
#   scripts/screenshots.sh            (build dir: build/screenshots)
#   scripts/screenshots.sh zh_TW
#   BUILD_DIR=build/app scripts/screenshots.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/screenshots}
out=$root/docs/screenshots
language=${1:-}
locale=C.UTF-8
case "$language" in
    "") ;;
    zh_TW | zh_CN)
        out=$out/$language
        locale=$language.UTF-8 ;;
    *)
        echo "screenshots.sh: no translations for \"$language\" (zh_TW, zh_CN)" >&2
        exit 2 ;;
esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
fi
cmake --build "$build" --target kestrune_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/cashdrawer.ini" "$work/cashdrawer.ini"
mkdir -p "$out"
# The language comes from the locale, as for a user; LANGUAGE and LC_ALL
# would override LANG.
(cd "$work" && env -u LC_ALL -u LC_MESSAGES LANGUAGE="$language" LANG="$locale" QT_QPA_PLATFORM=offscreen \
    "$build/tools/screenshots/kestrune-screenshots" --settings cashdrawer.ini "$out")
ls -l "$out"/main.png "$out"/property.png "$out"/property-printer.png "$out"/property-serial.png \
    "$out"/device-chooser.png "$out"/about.png \
    "$out"/pulse.png "$out"/monitor.png "$out"/drawer-test.png "$out"/codepage-line.png
