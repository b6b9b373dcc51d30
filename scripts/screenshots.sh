#!/bin/sh
# Makes docs/screenshots/{main,property,property-printer,device-chooser,about,pulse,monitor,drawer-test,codepage-line}.png
# from the real dialogs (pulse.png: the main window with a pulse in progress;
# monitor.png: the port monitor with its timing strip; device-chooser.png: a
# printer model's Device list, over stand-in devices; drawer-test.png: the
# drawer test window during a run on a simulated drawer; codepage-line.png: a
# file written in Big5 read in a guessed code page, and the offer to read it
# in Big5):
# builds kestrune when needed, then runs it on the simulated bus, on Qt's
# offscreen platform, over examples/cashdrawer.ini.
#   scripts/screenshots.sh            (build dir: build/screenshots)
#   BUILD_DIR=build/app scripts/screenshots.sh
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/screenshots}
out=$root/docs/screenshots

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
fi
cmake --build "$build" --target kestrune

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/cashdrawer.ini" "$work/cashdrawer.ini"
mkdir -p "$out"
(cd "$work" && QT_QPA_PLATFORM=offscreen "$build/src/app/kestrune" --screenshot "$out")
ls -l "$out"/main.png "$out"/property.png "$out"/property-printer.png "$out"/device-chooser.png "$out"/about.png \
    "$out"/pulse.png "$out"/monitor.png "$out"/drawer-test.png "$out"/codepage-line.png
