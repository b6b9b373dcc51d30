#!/bin/sh
# Runs the real program on an X server: starts Xvfb on a free display, runs
# `kestrune --simulate` in a fresh folder holding a small settings file, waits
# for the window titled "Kestrune", sends it Escape and expects the program to
# end by itself with status 0.
#   xvfb_escape_test.sh KESTRUNE SETTINGS.ini [pulse]
# With "pulse", OPEN CASHDRAWER1 is pressed first (from the keyboard) and
# Escape comes while its pulse runs: the close value must be written at once,
# before the program ends. XVFB and XDOTOOL may name the programs to use.
set -u

KESTRUNE=$1
SETTINGS=$2
MODE=${3:-}
XVFB=${XVFB:-Xvfb}
XDOTOOL=${XDOTOOL:-xdotool}
for tool in "$XVFB" "$XDOTOOL"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is missing (scripts/install-deps.sh --test installs Xvfb and xdotool)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in xvfb.log app.log; do
        [ -s "$work/$log" ] && { echo "--- $log" >&2; cat "$work/$log" >&2; }
    done
    exit 1
}

cp "$SETTINGS" "$work/cashdrawer.ini" || fail "cannot copy $SETTINGS"

# -displayfd: Xvfb picks a free display and writes its number once it is ready.
"$XVFB" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "Xvfb did not start"
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

(cd "$work" && QT_QPA_PLATFORM=xcb exec "$KESTRUNE" --simulate --trace "$work/trace.log") \
    >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 "$XDOTOOL" search --sync --onlyvisible --name '^Kestrune$' | head -n 1)
[ -n "$window" ] || fail "no window titled Kestrune appeared"

if [ "$MODE" = pulse ]; then
    # The list has the focus; Add Model, Setting, then OPEN CASHDRAWER1.
    "$XDOTOOL" key --window "$window" Tab Tab Tab space
    i=0
    until grep -q write "$work/trace.log" 2>/dev/null; do
        i=$((i + 1))
        [ $i -gt 100 ] && fail "the pulse did not start"
        sleep 0.1
    done
    sleep 0.3
fi
"$XDOTOOL" key --window "$window" Escape

i=0
while kill -0 "$app_pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -gt 100 ] && fail "kestrune still runs 10 s after Escape"
    sleep 0.1
done
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "kestrune ended with status $status"
[ -f "$work/trace.log" ] || fail "no trace file was written"
if [ "$MODE" = pulse ]; then
    # The status read before the pulse (for the line after OPEN), open, then
    # close: the pulse cut short (under 2 s of its 5), the close value the
    # last access.
    lines=$(wc -l <"$work/trace.log")
    [ "$lines" -eq 3 ] || fail "trace: $(cat "$work/trace.log")"
    head -n 1 "$work/trace.log" | grep -q 'read 0x0379 ' || fail "no status read first: $(cat "$work/trace.log")"
    tail -n 1 "$work/trace.log" | grep -q 'write 0x0378 0x0000 2$' || fail "no close write: $(cat "$work/trace.log")"
    awk 'NR == 2 { t = $1 } NR == 3 { exit !($1 - t < 2.0) }' "$work/trace.log" ||
        fail "the pulse ran on after Escape: $(cat "$work/trace.log")"
    echo "PASS: Escape during a pulse wrote the close value at once, then ended kestrune with status 0"
    exit 0
fi
echo "PASS: window found, Escape ended kestrune with status 0"
