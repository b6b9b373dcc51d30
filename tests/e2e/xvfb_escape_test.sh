#!/bin/sh
# Runs the real program on an X server: starts Xvfb on a free display, runs
# `kestrune --simulate --trace FILE` in a fresh folder holding a small
# settings file, waits for the window titled "Kestrune", drives it from the
# keyboard into a state, then ends it with Escape (status 0 expected) or
# with a signal (the process must end by that very signal).
#   xvfb_escape_test.sh KESTRUNE SETTINGS.ini [MODE [SIGNAL]]
# MODE:
#   idle         nothing is pressed
#   pulse        OPEN CASHDRAWER1, then the end while its (long) pulse runs
#   drawer-test  "10 Sec.", then Start in the drawer test window; a simulated
#                drawer opens and is never closed, so the end comes while the
#                window asks for the drawer to be closed; its log must end
#                with the summary of a stopped run (with Escape: one
#                stops the run, one closes that window, one ends kestrune)
#   status       OPEN CASHDRAWER1 of a drawer that never opens, then the end
#                while the window still reads the status to say so
#   probe        Setting, then Probe in the property dialog of a network
#                printer that takes the status query and never answers; the
#                end comes while the probe waits for the answer (the ports
#                are simulated, the printer link is real: a local listener)
# SIGNAL: TERM or INT. In every case the last port write in the trace must
# be the close value and, after a pulse, come at once (not at the pulse's end).
# XVFB and XDOTOOL may name the programs to use.
set -u

KESTRUNE=$1
SETTINGS=$2
MODE=${3:-idle}
SIGNAL=${4:-}
XVFB=${XVFB:-Xvfb}
XDOTOOL=${XDOTOOL:-xdotool}
for tool in "$XVFB" "$XDOTOOL" perl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is missing (scripts/install-deps.sh --test installs Xvfb and xdotool)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
runner_pid=
printer_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$printer_pid" ] && kill "$printer_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in xvfb.log app.log trace.log; do
        [ -s "$work/$log" ] && { echo "--- $log" >&2; cat "$work/$log" >&2; }
    done
    exit 1
}

# Waits (up to 10 s) until the shell condition "$1" holds.
wait_for() {
    i=0
    until eval "$1"; do
        i=$((i + 1))
        [ $i -gt 100 ] && fail "$2"
        sleep 0.1
    done
}

writes() {
    grep -c ' write ' "$work/trace.log" 2>/dev/null || echo 0
}

if [ "$MODE" = probe ]; then
    # A printer on the network that takes what it is sent (written to
    # printer.log in hex) and never answers; @PORT@ in the settings names it.
    perl -MIO::Socket::INET -e '
        my ($portfile, $log) = @ARGV;
        my $l = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 4)
            or die "cannot listen: $!";
        open(my $p, ">", "$portfile.tmp") or die; print $p $l->sockport, "\n"; close $p;
        rename("$portfile.tmp", $portfile);
        my @kept;
        while (my $c = $l->accept) {
            push @kept, $c;
            my $bytes;
            next unless sysread($c, $bytes, 64);
            open(my $f, ">>", $log) or die; print $f unpack("H*", $bytes), "\n"; close $f;
        }' "$work/printer.port" "$work/printer.log" 2>"$work/printer.err" &
    printer_pid=$!
    wait_for '[ -s "$work/printer.port" ]' "the network printer did not start"
    sed "s/@PORT@/$(cat "$work/printer.port")/" "$SETTINGS" >"$work/cashdrawer.ini" || fail "cannot copy $SETTINGS"
else
    cp "$SETTINGS" "$work/cashdrawer.ini" || fail "cannot copy $SETTINGS"
fi

# -displayfd: Xvfb picks a free display and writes its number once it is ready.
"$XVFB" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for '[ -s "$work/display" ]' "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

simulate=--simulate
case $MODE in
    drawer-test) drawer="--simulate-drawer=open-ms=30,never-close" ;;
    status) drawer="--simulate-drawer=never-open" ;;
    probe) drawer= simulate=--simulate-ports ;;
    *) drawer= ;;
esac
# perl (always there on Debian) runs the program and records how it ended:
# the shell cannot tell a death by a signal from an exit with 128 + its number.
(cd "$work" && QT_QPA_PLATFORM=xcb exec perl -e '
    my $out = shift;
    my $pid = fork;
    # A background job starts with SIGINT ignored (and kestrune keeps it
    # so); run it as from a terminal, where Ctrl-C reaches it.
    if ($pid == 0) { $SIG{INT} = "DEFAULT"; exec @ARGV; exit 127 }
    open(my $f, ">", "$out.pid") or die; print $f "$pid\n"; close $f;
    waitpid($pid, 0);
    open($f, ">", "$out.tmp") or die;
    print $f (($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8)), "\n";
    close $f; rename("$out.tmp", $out);' \
    "$work/ended" "$KESTRUNE" $simulate --trace "$work/trace.log" $drawer) >"$work/app.log" 2>&1 &
runner_pid=$!
wait_for '[ -s "$work/ended.pid" ]' "kestrune was not started"
app_pid=$(cat "$work/ended.pid")

window=$(timeout 20 "$XDOTOOL" search --sync --onlyvisible --name '^Kestrune$' | head -n 1)
[ -n "$window" ] || fail "no window titled Kestrune appeared"

# The list has the focus at start; tab order: Add Model, Setting,
# OPEN CASHDRAWER1, GET STATUS, OPEN CASHDRAWER2, "10 Sec.".
case $MODE in
    pulse)
        "$XDOTOOL" key --window "$window" Tab Tab Tab space
        wait_for '[ "$(writes)" -ge 1 ]' "the pulse did not start"
        sleep 0.3
        ;;
    drawer-test)
        "$XDOTOOL" key --window "$window" Tab Tab Tab Tab Tab Tab space
        test_window=$(timeout 10 "$XDOTOOL" search --sync --onlyvisible --name '^Drawer test - Till$' | head -n 1)
        [ -n "$test_window" ] || fail "no window titled \"Drawer test - Till\" appeared"
        # Start has the focus; two fields back is the log file.
        "$XDOTOOL" key --window "$test_window" shift+Tab shift+Tab
        "$XDOTOOL" type --window "$test_window" "$work/drawer.jsonl"
        "$XDOTOOL" key --window "$test_window" Return  # Start, the default button
        # The pulse is out and the drawer reads open: the close is awaited.
        wait_for '[ "$(writes)" -ge 2 ] && [ "$(grep -c " read 0x0379 0x00FF" "$work/trace.log")" -ge 2 ]' \
            "the drawer test did not pulse and watch the drawer"
        sleep 0.3
        ;;
    status)
        "$XDOTOOL" key --window "$window" Tab Tab Tab space
        wait_for '[ "$(writes)" -ge 2 ]' "the pulse did not end"
        sleep 0.2
        ;;
    probe)
        "$XDOTOOL" key --window "$window" Tab Tab space  # Setting
        property=$(timeout 10 "$XDOTOOL" search --sync --onlyvisible --name '^Property$' | head -n 1)
        [ -n "$property" ] || fail "no window titled Property appeared"
        # OK has the focus; Probe is the sixth field after it.
        "$XDOTOOL" key --window "$property" Tab Tab Tab Tab Tab Tab space
        wait_for 'grep -q "^100401$" "$work/printer.log" 2>/dev/null' \
            "the probe's status query did not reach the printer (is Probe still six fields after OK?)"
        ;;
esac

reads() {
    grep -c ' read ' "$work/trace.log" 2>/dev/null || echo 0
}
if [ "$MODE" = drawer-test ] && [ -z "$SIGNAL" ]; then
    # Keys go to the window with the focus: the drawer test. Escape stops
    # the run (the status is read no more), Escape again closes the window.
    "$XDOTOOL" key --window "$test_window" Escape
    sleep 0.5
    before=$(reads)
    sleep 0.5
    [ "$(reads)" -eq "$before" ] || fail "the drawer test went on after Escape"
    kill -0 "$app_pid" 2>/dev/null || fail "Escape in the drawer test window ended kestrune"
    "$XDOTOOL" key --window "$test_window" Escape
    wait_for '! "$XDOTOOL" search --onlyvisible --name "^Drawer test - Till\$" >/dev/null 2>&1' \
        "the drawer test window stayed open after a second Escape"
    # Without a window manager the focus has to be handed back by hand; the
    # program may hear of it late, so Escape is sent until it ends.
    "$XDOTOOL" windowfocus --sync "$window" 2>/dev/null
    i=0
    while [ ! -s "$work/ended" ] && [ $i -lt 10 ]; do
        sleep 0.5
        [ -s "$work/ended" ] || "$XDOTOOL" key --window "$window" Escape 2>/dev/null
        i=$((i + 1))
    done
fi
if [ -n "$SIGNAL" ]; then
    kill -s "$SIGNAL" "$app_pid"
elif [ ! -s "$work/ended" ]; then
    "$XDOTOOL" key --window "$window" Escape
fi
wait_for '[ -s "$work/ended" ]' "kestrune still runs 10 s after ${SIGNAL:-Escape}"
wait "$runner_pid"
app_pid=
ended=$(cat "$work/ended")
if [ -n "$SIGNAL" ]; then
    case $SIGNAL in
        TERM) expected="signal 15" ;;
        INT) expected="signal 2" ;;
        *) fail "unknown signal $SIGNAL" ;;
    esac
else
    expected="exit 0"
fi
[ "$ended" = "$expected" ] || fail "kestrune ended with $ended, not $expected"
grep -qi 'abort\|core dumped' "$work/app.log" && fail "kestrune aborted"
[ -f "$work/trace.log" ] || fail "no trace file was written"

if [ "$MODE" != idle ] && [ "$MODE" != probe ]; then
    # The last write is the close value; after a long pulse it came at once.
    grep ' write ' "$work/trace.log" | tail -n 1 | grep -q 'write 0x0378 0x0000 2$' ||
        fail "the last write is not the close value"
    if [ "$MODE" = pulse ]; then
        [ "$(writes)" -eq 2 ] || fail "not one pulse of two writes"
        grep ' write ' "$work/trace.log" | awk 'NR == 1 { t = $1 } NR == 2 { exit !($1 - t < 2.0) }' ||
            fail "the pulse ran on after ${SIGNAL:-Escape}"
    fi
fi
if [ "$MODE" = drawer-test ]; then
    # The run ended in order: its log closes with the summary of a stopped run.
    [ "$(head -n 1 "$work/drawer.jsonl" | grep -c '"event":"start"')" -eq 1 ] || fail "no log start line"
    tail -n 1 "$work/drawer.jsonl" | grep '"event":"summary"' | grep -q '"end":"interrupted"' ||
        fail "the log does not end with the summary of an interrupted run: $(cat "$work/drawer.jsonl")"
fi
if [ "$MODE" = probe ]; then
    [ "$(grep -c . "$work/printer.log")" -eq 1 ] || fail "not one status query: $(cat "$work/printer.log")"
    echo "PASS: probe, then ${SIGNAL:-Escape}: kestrune ended with $ended while the probe waited"
else
    echo "PASS: $MODE, then ${SIGNAL:-Escape}: kestrune ended with $ended, the close value written last"
fi
