#!/usr/bin/env bash
# End-to-end tests of kestrunectl against the fixture settings files, always on
# the simulated bus. Usage: cli_e2e.sh GROUP KESTRUNECTL FIXTURE_DIR [PRINTER_PEER]
# Each group is a table of rows; every row runs the program once in a scratch
# copy of the fixtures and checks exit status, standard output (trace times
# masked as T) and standard error (a glob pattern; "" means nothing).
# The printer groups reach real kernel objects, never a device of the
# machine: PRINTER_PEER holds a pseudo-terminal or a loopback TCP port and
# answers as a receipt printer (--simulate-ports keeps the ports simulated).
set -u

group=$1
bin=$2
fixtures=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
peer_bin=${4:-}
simulate=--simulate

work=$(mktemp -d)
# Test printers still running (a group that failed half-way) end with it.
trap 'jobs=$(jobs -p); [[ -n $jobs ]] && kill $jobs 2>/dev/null; rm -rf "$work"' EXIT
cp "$fixtures"/*.ini "$work"/
cd "$work" || exit 1

# The settings file's search reaches the configuration folder, and the code
# page of files that are not UTF-8 and the language of the texts come from
# the locale: all are the scratch folder's and fixed here, whatever the
# caller's environment says.
export HOME=$work/home XDG_CONFIG_HOME=$work/config LANG=C.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE KESTRUNE_CODEPAGE
mkdir -p "$HOME"

failures=0
fail() {
    echo "FAIL [$group] $*" >&2
    failures=$((failures + 1))
}

# Variables put into the program's environment only (env VAR=VALUE ...).
envs=()

# Runs kestrunectl on the simulated bus ($simulate); sets rc, out and err.
run() {
    out=$(env "${envs[@]}" "$bin" "$simulate" "$@" 2>"$work/stderr.txt")
    rc=$?
    err=$(cat "$work/stderr.txt")
}

# Trace lines have the time as seconds with exactly six decimals.
mask() { sed -E 's/^[0-9]+\.[0-9]{6} /T /'; }

# expect NAME RC STDOUT STDERR_GLOB ARGS...: one table row.
expect() {
    local name=$1 want_rc=$2 want_out=$3 want_err=$4
    shift 4
    run "$@"
    local got_out
    got_out=$(mask <<<"$out")
    [[ $rc == "$want_rc" ]] || fail "$name: exit $rc, expected $want_rc; stderr: $err"
    [[ $got_out == "$want_out" ]] || fail "$name: stdout was"$'\n'"$got_out"$'\n'"expected"$'\n'"$want_out"
    # shellcheck disable=SC2053  # the expected stderr is a pattern
    [[ $err == $want_err ]] || fail "$name: stderr was \"$err\", expected \"$want_err\""
}

# The file's bytes are exactly those of the expected file.
expect_file() {
    cmp -s "$1" "$2" || fail "$3: $1 differs from $(basename "$2"):"$'\n'"$(diff "$2" "$1")"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# start_peer NAME pty|tcp BEHAVIOUR...: a test printer in the background; sets
# peer_NAME_pid and prints nothing; its device text goes to NAME.dev, the
# bytes it receives to NAME.log.
start_peer() {
    local name=$1
    shift
    rm -f "$name.dev" "$name.log"
    "$peer_bin" "$@" "$name.log" >"$name.dev" &
    printf -v "peer_${name}_pid" %s $!
    for _ in $(seq 100); do
        [[ -s $name.dev ]] && return
        sleep 0.05
    done
    fail "printer peer $name did not start"
}
stop_peer() {
    local pid_var="peer_${1}_pid"
    kill "${!pid_var}" 2>/dev/null
    wait "${!pid_var}" 2>/dev/null
}
# The bytes a peer received, after the last command had time to reach it.
peer_log() {
    sleep 0.2
    cat "$1.log" 2>/dev/null
}
# set_device MODEL DEVICE: points a model of printers.ini at a device.
set_device() {
    awk -v model="[$1]" -v device="$2" '
        /^\[/ { here = ($0 == model) }
        here && /^device=/ { $0 = "device=" device }
        { print }' printers.ini >printers.tmp && mv printers.tmp printers.ini
}

no_model='No model is selected. Choose a model in the list (or add one with Add Model) first.'
usage='kestrunectl: *'$'\n'"Try 'kestrunectl --help'."
show_alpha=$'[alpha]\nGPIO=0\nopenaddr=3F8\nopen1=1\nclose=0\nstatus=3F9\nstatusmask=30\nsleep=0\nopen2=2\ninitGPIO='
show_beta=$'[Beta]\nGPIO=1\nopenaddr=2F\nopen1=F1\nclose=F0\nstatus=2E\nstatusmask=80\nsleep=150\nopen2=5\ninitGPIO=2E,87,2E,07,2F'

case $group in
list)
    cp models.ini cashdrawer.ini
    expect "sorted without regard to case" 0 $'alpha\nBeta\nZeta' "" --settings models.ini list
    expect "default settings path" 0 $'alpha\nBeta\nZeta' "" list
    expect "file without sections" 0 "" "" --settings empty.ini list
    expect "missing file: said, and an empty list" 0 "" "The settings file missing.ini does not exist." \
        --settings missing.ini list
    ;;
show)
    expect "default: first by name, not first in file" 0 "$show_alpha" "" --settings models.ini show
    expect "GPIO model, list trimmed and joined" 0 "$show_beta" "" --settings models.ini --model Beta show
    expect "open2 missing falls back, sleep signed" 0 \
        $'[Zeta]\nGPIO=0\nopenaddr=48F\nopen1=1\nclose=0\nstatus=2E1\nstatusmask=10\nsleep=-1\nopen2=1\ninitGPIO=' "" \
        --settings models.ini --model Zeta show
    expect "--model is case-sensitive" 1 "" 'No model named "beta" in models.ini.'$'\n''Did you mean "Beta"? '"'kestrunectl list' lists every model." \
        --settings models.ini --model beta show
    expect "no model" 1 "" "$no_model" --settings empty.ini show
    ;;
open_trace)
    expect "GPIO pairs, odd last entry dropped" 0 \
        $'T write 0x002E 0x0087 2\nT write 0x002E 0x0007 2\nT write 0x002F 0x00F1 2\nT write 0x002F 0x00F0 2' "" \
        --settings models.ini --model Beta --trace - open 1
    expect "drawer 2 of a GPIO model uses its open2 key" 0 \
        $'T write 0x002E 0x0087 2\nT write 0x002E 0x0007 2\nT write 0x002F 0x0005 2\nT write 0x002F 0x00F0 2' "" \
        --settings models.ini --model Beta --trace - open 2
    expect "drawer 2 without GPIO" 0 $'T write 0x03F8 0x0002 2\nT write 0x03F8 0x0000 2' "" \
        --settings models.ini --trace - open 2
    expect "open-port sequence" 0 \
        "$(printf 'T write 0x%s 2\n' '002E 0x0087' '002E 0x0087' '002E 0x0007' '002F 0x0007' \
            '002E 0x00F1' '002F 0x00FF' '002F 0x00F1' '048F 0x0008')" "" \
        --settings models.ini --trace - open-port
    expect "no model" 1 "" "$no_model" --settings empty.ini --trace - open 1
    # Zeta's file holds sleep=-1: kept as stored, never driven, not a port written.
    expect "stored pulse over the limit" 1 "" \
        'The model "Zeta" has a pulse of -1 ms (taken as 4294967295 ms), longer than the limit of 10000 ms: the drawer was not opened.'$'\n''Nothing was written to the ports.*' \
        --settings models.ini --model Zeta --trace - open 2

    # The trace file holds the same lines, and the close write comes a whole
    # pulse (150 ms) after the open write.
    expect "trace to a file" 0 "" "" --settings models.ini --model Beta --trace trace.txt open 1
    [[ $(mask <trace.txt | tail -n 2) == $'T write 0x002F 0x00F1 2\nT write 0x002F 0x00F0 2' ]] ||
        fail "trace file: $(cat trace.txt)"
    awk 'NR > 1 { d = $1 - prev } { prev = $1 } END { exit !(d >= 0.1499) }' trace.txt ||
        fail "pulse shorter than 150 ms: $(cat trace.txt)"
    ;;
status)
    # alpha reads port 3F9 with mask 30: open only when both bits are set.
    expect "floating bus reads FF" 0 $'T read 0x03F9 0x00FF 1\nStatus: Open (model "alpha")' "" \
        --settings models.ini --trace - status
    expect "mask bits set" 0 "Status: Open (model \"alpha\")" "" --settings models.ini --input 3F9=30 status
    expect "one mask bit clear" 0 "Status: Close (model \"alpha\")" "" --settings models.ini --input 3F9=EF status
    expect "prefix and lower case" 0 "Status: Close (model \"alpha\")" "" --settings models.ini --input 0x3f9=0f status
    expect "another port's input" 0 "Status: Open (model \"alpha\")" "" --settings models.ini --input 3F8=00 status
    expect "last --input wins" 0 "Status: Close (model \"alpha\")" "" --settings models.ini --input 3F9=FF --input 3F9=00 status
    expect "no model" 1 "" "$no_model" --settings empty.ini status
    ;;
add)
    cp models.ini original.ini
    expect "duplicate in another case" 1 "" $'The Model is existed!!\nThere is already a model named "alpha": "ALPHA" was not added.' \
        --settings models.ini add ALPHA
    expect_file models.ini original.ini "refused add leaves the file"
    expect "blank name" 1 "" "Plese enter model name!!" --settings models.ini add "   "
    expect_file models.ini original.ini "refused add leaves the file"

    # Typed as into the dialog, strictly: a number with stray characters, and
    # a system port, are refused with the file left alone.
    expect "stray characters" 1 "" \
        'Open Address (openaddr): "48G" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x.' \
        --settings models.ini add Pad openaddr=48G
    expect "no number" 1 "" \
        'Sleep (sleep): "250ms" is not allowed; type digits only, a number from 0 to 10000.' \
        --settings models.ini add Pad sleep=250ms
    expect "a system port" 1 "" \
        'The model "Pad" has a system port as its open port: 0x0064 is a system port (keyboard controller and system port B, 0060-0064).'$'\n''Nothing was saved. Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command.' \
        --settings models.ini add Pad openaddr=64
    expect_file models.ini original.ini "refused values leave the file"
    # Name trimmed, "0x48f" read as a number, open2 not given keeps the
    # selected model's value.
    expect "new section" 0 "" "" --settings models.ini add "  Pad  " gpio=no openaddr=0x48f \
        open1=1 close=0 status=48E statusmask=1 sleep=250
    expect_file models.ini "$fixtures/models-after-add.ini" "add"
    expect "added name in list order" 0 $'alpha\nBeta\nPad\nZeta' "" --settings models.ini list

    # Fields not given keep the --model values, but the GPIO box starts clear.
    expect "copy of --model" 0 "" "" --settings models.ini --model Beta add Copy sleep=5
    expect "copy shown" 0 $'[Copy]\nGPIO=0\nopenaddr=2F\nopen1=F1\nclose=F0\nstatus=2E\nstatusmask=80\nsleep=5\nopen2=5\ninitGPIO=' "" \
        --settings models.ini --model Copy show
    cp models.ini before-limit.ini
    expect "sleep over the limit" 1 "" "Sleep must be from 0 to 10000 ms; 20000 is not." \
        --settings models.ini add Long sleep=20000
    expect_file models.ini before-limit.ini "a refused add leaves the file"
    expect "GPIO list with an empty item" 1 "" \
        'GPIO initial. (initGPIO): "2E, 87,,2F" is not allowed; an empty item is not a hexadecimal number of 1 to 4 digits; type port,value pairs of hexadecimal numbers of 1 to 4 digits each, such as 2E,87,2E,87.' \
        --settings models.ini add G gpio=TRUE "initgpio=2E, 87,,2F"
    expect "GPIO list as typed" 0 "" "" --settings models.ini add G gpio=TRUE "initgpio=2E, 87"
    # A GPIO model's save writes no open2, so drawer 2 falls back to open1.
    expect "GPIO model shown" 0 $'[G]\nGPIO=1\nopenaddr=3F8\nopen1=1\nclose=0\nstatus=3F9\nstatusmask=30\nsleep=0\nopen2=1\ninitGPIO=2E,87' "" \
        --settings models.ini --model G show
    ;;
set)
    # Edit mode shows the model: the GPIO box and list stay unless given.
    expect "GPIO model keeps its box" 0 "" "" --settings models.ini --model Beta set sleep=300 open2=9
    expect "GPIO model after" 0 "${show_beta/sleep=150/sleep=300}" "" --settings models.ini --model Beta show
    expect "open2 no number" 1 "" \
        'CashDrawer2 Value (open2): "zz" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x.' \
        --settings models.ini --model Beta set gpio=0 open2=zz
    expect "box cleared" 0 "" "" --settings models.ini --model Beta set gpio=0
    expect "cleared box after" 0 $'[Beta]\nGPIO=0\nopenaddr=2F\nopen1=F1\nclose=F0\nstatus=2E\nstatusmask=80\nsleep=300\nopen2=5\ninitGPIO=' "" \
        --settings models.ini --model Beta show
    cp models.ini before-typing.ini
    expect "a value that starts with a minus" 1 "" \
        'Open Address (openaddr): "-1" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x.' \
        --settings models.ini set openaddr=-1
    expect "a value over 16 bits" 1 "" \
        'Close Value (close): "1FFFF" is not allowed; type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x.' \
        --settings models.ini set close=1FFFF
    expect "the PCI reset register" 1 "" \
        'The model "alpha" has a system port as its open port: 0x0CF9 is a system port (PCI configuration and reset, 0CF8-0CFF).'$'\n''Nothing was saved. Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command.' \
        --settings models.ini set openaddr=CF9
    expect_file models.ini before-typing.ini "refused values leave the file"
    expect "with 0x, in any case" 0 "" "" --settings models.ini set openaddr=0X4Fe close=0xffff
    expect "0x values after" 0 $'[alpha]\nGPIO=0\nopenaddr=4FE\nopen1=1\nclose=FFFF\nstatus=3F9\nstatusmask=30\nsleep=0\nopen2=2\ninitGPIO=' "" \
        --settings models.ini show
    # The pulse limit: 10000 ms; a negative sleep is 49 days to the wait.
    cp models.ini before-limit.ini
    expect "sleep over the limit" 1 "" "Sleep must be from 0 to 10000 ms; 10001 is not." \
        --settings models.ini set sleep=10001
    expect "negative sleep" 1 "" "Sleep must be from 0 to 10000 ms; -5 is not." \
        --settings models.ini set sleep=-5
    expect_file models.ini before-limit.ini "a refused set leaves the file"
    # Zeta's file holds sleep=-1: any set must put it right first.
    expect "stored sleep over the limit" 1 "" "Sleep must be from 0 to 10000 ms; -1 is not." \
        --settings models.ini --model Zeta set open1=2
    expect "sleep at the limit" 0 "" "" --settings models.ini set sleep=10000
    expect "no model" 1 "" "$no_model" --settings empty.ini set sleep=1
    # Another program keeps the file locked: refused within the lock's bound
    # (3 s), naming the holder, nothing written.
    cp models.ini before-lock.ini
    flock models.ini sleep 30 &
    holder=$!
    for _ in $(seq 100); do
        grep -q " FLOCK .*:$(stat -c %i models.ini) " /proc/locks 2>/dev/null && break
        sleep 0.05
    done
    started=$(now_ms)
    expect "a locked settings file" 1 "" \
        $'The model "alpha" could not be saved.\nCannot write '"$work"'/models.ini: the settings file is locked by another program (PID '"$holder"')' \
        --settings models.ini set sleep=5
    took=$(($(now_ms) - started))
    ((took >= 2900 && took < 20000)) || fail "a locked settings file: answered after $took ms"
    # flock(1) holds the lock and its child sleep the open file: both go.
    kill $(pgrep -P "$holder") "$holder"
    wait "$holder" 2>/dev/null
    expect_file models.ini before-lock.ini "a locked file is left alone"
    ;;
usage)
    while IFS= read -r row; do
        read -ra args <<<"$row"
        expect "usage: $row" 2 "" "$usage" --settings models.ini "${args[@]}"
    done <<'EOF'
frobnicate
--bogus list
open
open 3
open 1 2
list extra
add
set colour=red
set sleep
set gpio=maybe
--input 3F9 status
--input 3F9=100 status
--input 10000=1 status
--model
wait-close --timeout soon
wait-close --interval 0
cycle
cycle 3
cycle 1 2
cycle 1 --count 0
cycle 1 --count many
cycle 1 --count 1000001
cycle 1 --close-timeout soon
cycle 1 --close-timeout -1
cycle 1 --pause -1
cycle 1 --log
cycle 1 --log=
cycle 1 --verify
cycle 1 --within
open 1 --within 100
open 1 --interval 5
open 1 --verify --within soon
open 1 --verify --interval 0
open 1 --verify=yes
open 1 --verify=
scan --probe=
open 1 --log x.log
--simulate-drawer status
--simulate-drawer bogus status
--simulate-drawer open-ms=x status
--simulate-drawer open-ms=-1 status
--simulate-drawer fail-every=0 status
--simulate-drawer never-open=1 status
--simulate-drawer open-ms=80,,never-close status
--simulate-drawer open-ms=80, status
--json=1 list
EOF
    expect "usage: no command" 2 "" "$usage" --settings models.ini
    ;;
command_line)
    # Every command has its own help; none of them touches the file.
    cp models.ini original.ini
    for command in list show open status open-port add set remove rename check wait-close cycle scan; do
        run --settings models.ini "$command" --help
        [[ $rc == 0 && -z $err && $out == "Usage: kestrunectl [OPTIONS] $command"* ]] ||
            fail "$command --help: exit $rc, stdout \"${out%%$'\n'*}\", stderr \"$err\""
    done
    # A name that starts with "-" only after "--".
    run --settings models.ini add -h sleep=1
    [[ $rc == 0 && $out == "Usage: kestrunectl [OPTIONS] add [--] NAME [FIELD=TEXT]..."* ]] || fail "add -h: $out"
    expect "add with an option it does not know" 2 "" \
        'kestrunectl: add: unknown option "-x" (a model name that starts with "-" goes after "--")'$'\n'"Try 'kestrunectl --help'." \
        --settings models.ini add -x
    expect "set without fields" 2 "" \
        "kestrunectl: set needs one FIELD=TEXT or more (kestrunectl set --help)"$'\n'"Try 'kestrunectl --help'." \
        --settings models.ini set
    expect_file models.ini original.ini "help and usage errors leave the file"
    expect "a name after --" 0 "" "" --settings models.ini add -- --help sleep=5
    expect "the name in the list" 0 $'--help\nalpha\nBeta\nZeta' "" --settings models.ini list
    run show --model=--help --settings models.ini
    [[ $rc == 0 && $out == "[--help]"$'\n'* ]] || fail "general options after the command: exit $rc, $out"
    cp original.ini models.ini

    # A model name that is not there: the close ones, and where to see them all.
    list_all="'kestrunectl list' lists every model."
    while IFS='|' read -r given hint; do
        expect "no model $given" 1 "" "No model named \"$given\" in models.ini."$'\n'"$hint" \
            --settings models.ini --model "$given" show
    done <<ROWS
BETA|Did you mean "Beta"? $list_all
zeat|Did you mean "Zeta"? $list_all
Bet|Did you mean "Beta"? $list_all
aplha|Did you mean "alpha"? $list_all
Beta 2|Did you mean "Beta"? $list_all
gamma|$list_all
ROWS
    run --json --settings models.ini --model beta status
    json_detail=$(python3 -c 'import json, sys; print(json.loads(sys.stdin.read())["detail"])' <<<"$out")
    [[ $rc == 1 && $json_detail == "Did you mean \"Beta\"? $list_all" ]] || fail "no model, as JSON: $out"

    # --settings: a file that is not there is said (add creates it); a folder is refused.
    expect "missing file, show" 1 "" "The settings file new.ini does not exist."$'\n'"$no_model" --settings new.ini show
    expect "missing file, add creates it" 0 "" "The settings file new.ini does not exist yet; add creates it." \
        --settings new.ini add Pad openaddr=48F
    expect "created" 0 "Pad" "" --settings new.ini list
    mkdir folder
    for row in list "add Pad" "show --encoding" "open 1"; do
        read -ra args <<<"$row"
        expect "folder: $row" 2 "" \
            "kestrunectl: --settings folder is a folder; name the settings file in it, such as folder/cashdrawer.ini."$'\n'"Try 'kestrunectl --help'." \
            --settings folder "${args[@]}"
    done
    [[ -z $(ls folder) ]] || fail "a file was made in the folder: $(ls folder)"
    ;;
strict)
    # Typed values are taken whole or refused, the file untouched; system
    # ports only with --allow-system-ports, for that one command.
    cp models.ini original.ini
    hex="type 1 to 4 hexadecimal digits (0 to FFFF), with or without 0x."
    while IFS='|' read -r field refusal; do
        for command in set "add New"; do
            read -ra words <<<"$command"
            expect "${words[0]} $field" 1 "" "$refusal" --settings models.ini "${words[@]}" "$field"
            expect_file models.ini original.ini "${words[0]} $field leaves the file"
        done
    done <<ROWS
openaddr=48G|Open Address (openaddr): "48G" is not allowed; $hex
open1=12345|CashDrawer1 Value (open1): "12345" is not allowed; $hex
openaddr=zz|Open Address (openaddr): "zz" is not allowed; $hex
openaddr=-1|Open Address (openaddr): "-1" is not allowed; $hex
sleep=12abc|Sleep (sleep): "12abc" is not allowed; type digits only, a number from 0 to 10000.
sleep=abc|Sleep (sleep): "abc" is not allowed; type digits only, a number from 0 to 10000.
ROWS
    lift="Nothing was saved. Only for a board that really needs this port: kestrunectl --allow-system-ports lifts the check for one command."
    while IFS='|' read -r fields refusal; do
        read -ra words <<<"$fields"
        expect "set $fields" 1 "" "The model \"alpha\" has a system port $refusal"$'\n'"$lift" \
            --settings models.ini set "${words[@]}"
        expect "add $fields" 1 "" "The model \"New\" has a system port $refusal"$'\n'"$lift" \
            --settings models.ini add New "${words[@]}"
        expect_file models.ini original.ini "$fields leaves the file"
        expect "set $fields --allow-system-ports" 0 "" "" --allow-system-ports --settings models.ini set "${words[@]}"
        cp original.ini models.ini
    done <<ROWS
openaddr=CF9|as its open port: 0x0CF9 is a system port (PCI configuration and reset, 0CF8-0CFF).
openaddr=64|as its open port: 0x0064 is a system port (keyboard controller and system port B, 0060-0064).
openaddr=70|as its open port: 0x0070 is a system port (CMOS, 0070-0071).
status=70|as its status port: 0x0070 is a system port (CMOS, 0070-0071).
gpio=1 initgpio=2E,87,71,0|in its GPIO set-up: 0x0071 is a system port (CMOS, 0070-0071).
openaddr=B2|as its open port: 0x00B2 is a system port (APM and SMI command port, 00B2-00B3).
openaddr=1EF|as its open port: a 16-bit write to 0x01EF also writes 0x01F0, a system port (primary ATA disk controller, 01F0-01F7).
status=3F6|as its status port: 0x03F6 is a system port (primary ATA disk control, 03F6).
gpio=1 initgpio=2E,87,4D0,0|in its GPIO set-up: 0x04D0 is a system port (interrupt edge/level control, 04D0-04D1).
ROWS
    # Port FFFF: a 16-bit write there faults the CPU, so no switch lifts it;
    # as a status port (one byte read) it is fine.
    fault="a 16-bit write to 0xFFFF also reaches port 0x10000, outside the I/O permission bitmap: the CPU faults and the program is killed."
    while IFS='|' read -r fields refusal; do
        read -ra words <<<"$fields"
        for allow in "" --allow-system-ports; do
            expect "set $fields $allow" 1 "" "The model \"alpha\" has port FFFF $refusal: $fault" \
                $allow --settings models.ini set "${words[@]}"
            expect "add $fields $allow" 1 "" "The model \"New\" has port FFFF $refusal: $fault" \
                $allow --settings models.ini add New "${words[@]}"
            expect_file models.ini original.ini "$fields leaves the file"
        done
    done <<ROWS
openaddr=FFFF|as its open port
gpio=1 initgpio=2E,87,ffff,1|in its GPIO set-up
ROWS
    expect "status port FFFF" 0 "" "" --settings models.ini set status=FFFF
    cp original.ini models.ini
    printf '[Last]\nGPIO=1\ninitGPIO=2E,87,FFFF,1\nopenaddr=48F\nopen1=1\nstatus=48E\nsleep=10\n' >last.ini
    expect "port FFFF in the file's GPIO set-up" 1 "" "The model \"Last\" has port FFFF in its GPIO set-up: $fault"$'\n'"Nothing was written to the ports.*" \
        --allow-system-ports --settings last.ini --trace trace.txt open 1
    [[ ! -s trace.txt ]] || fail "a refused open touched the ports: $(cat trace.txt)"
    expect "check: port FFFF" 1 \
        "[Last]"$'\n'"  error: initGPIO=2E,87,FFFF,1: ${fault%.}: OPEN refuses this model"$'\n'"$work/last.ini: 1 model, 1 error, 0 warnings" "" \
        --allow-system-ports --settings last.ini check

    # What a Chinese or Japanese input method types in full width is read,
    # and saved, in ASCII; anything else is refused as before.
    expect "full-width digits and letters" 0 "" "" --settings models.ini set openaddr=４８Ｆ "close=０ｘ１" \
        gpio=１ "initgpio=2E，87　,2F,ｆ１"
    expect "saved in ASCII" 0 $'[alpha]\nGPIO=1\nopenaddr=48F\nopen1=1\nclose=1\nstatus=3F9\nstatusmask=30\nsleep=0\nopen2=2\ninitGPIO=2E,87,2F,f1' "" \
        --settings models.ini show
    cp original.ini models.ini
    expect "full-width letters past F" 1 "" "Open Address (openaddr): \"48G\" is not allowed; $hex" \
        --settings models.ini set openaddr=４８Ｇ
    # Superscript two and the ff ligature are no digits, whatever NFKC says.
    expect "other look-alikes" 1 "" "Open Address (openaddr): \"4²ﬀ\" is not allowed; $hex" \
        --settings models.ini set openaddr=4²ﬀ
    expect_file models.ini original.ini "refused look-alikes leave the file"
    # At use: a model the file gives a system port is refused before any
    # port is touched, unless the one command allows it.
    printf '[Reset]\nopenaddr=CF9\nopen1=6\nclose=0\nstatus=48E\nstatusmask=10\nsleep=10\n' >system.ini
    expect "open a system port" 1 "" "The model \"Reset\" has a system port as its open port: *--allow-system-ports*" \
        --settings system.ini --trace trace.txt open 1
    [[ ! -s trace.txt ]] || fail "a refused open touched the ports: $(cat trace.txt)"
    expect "open a system port, allowed" 0 $'T write 0x0CF9 0x0006 2\nT write 0x0CF9 0x0000 2' "" \
        --allow-system-ports --settings system.ini --trace - open 1

    # check: exit 0 when clean, 1 otherwise; text or JSON.
    expect "check: not clean" 1 \
        $'[Zeta]\n  error: sleep=-1: Sleep is over the limit of 10000 ms: OPEN refuses this model\n[Beta]\n  error: initGPIO=2E , 87,2E,07,2F: an odd number of items: the last port, 2F, has no value and is never written'"
$work/models.ini: 3 models, 2 errors, 0 warnings" "" --settings models.ini check
    run --settings system.ini --json check
    python3 -c '
import json, sys
found = json.loads(sys.stdin.read())
assert found["clean"] is False and found["exit"] == 1, found
assert [(f["section"], f["key"], f["severity"]) for f in found["findings"]] == [("Reset", "openaddr", "error")]' \
        <<<"$out" 2>py.txt || fail "check --json: $(cat py.txt)"$'\n'"$out"
    [[ $rc == 1 ]] || fail "check --json: exit $rc"
    expect "check: a system port allowed is clean" 0 \
        $'[Reset]\n  warning: openaddr=CF9: 0x0CF9 is a system port (PCI configuration and reset, 0CF8-0CFF): used only because system ports are allowed'"
$work/system.ini: 1 model, 0 errors, 1 warning" "" --allow-system-ports --settings system.ini check
    expect_file models.ini original.ini "check leaves the file"

    # remove and rename: the name in any case; refusals leave the file.
    expect "remove" 0 'The model "Beta" was removed.' "" --settings models.ini remove beta
    expect "removed from the list" 0 $'alpha\nZeta' "" --settings models.ini list
    cp models.ini before.ini
    expect "remove a name that is not there" 1 "" \
        'No model named "Zet" in models.ini.'$'\n''Did you mean "Zeta"? '"'kestrunectl list' lists every model." \
        --settings models.ini remove Zet
    expect "rename onto another model, in another case" 1 "" \
        'There is already a model named "Zeta": "alpha" was not renamed.' --settings models.ini rename alpha ZETA
    expect_file models.ini before.ini "refused remove and rename leave the file"
    expect "rename" 0 'The model "alpha" was renamed to "-spare".' "" --settings models.ini rename -- alpha -spare
    expect "renamed in the list" 0 $'-spare\nZeta' "" --settings models.ini list
    ;;
wait_close)
    expect "already closed" 0 "Status: Close" "" --settings models.ini --input 3F9=00 wait-close --timeout 1
    start=$(now_ms)
    expect "stays open" 3 "" "The drawer did not close within 0.3 s." \
        --settings models.ini --input 3F9=FF wait-close --timeout 0.3 --interval 50
    elapsed=$(($(now_ms) - start))
    ((elapsed >= 300 && elapsed < 3000)) || fail "timeout after $elapsed ms, expected 300 ms"
    ;;
locale)
    # Numbers and names read the same in every locale. QCoreApplication sets
    # the C locale from the environment: German and Russian write 1,5 there,
    # and Turkish lower-cases I to a dotless i.
    have=$(locale -a 2>/dev/null)
    for loc in de_DE.UTF-8 ru_RU.UTF-8 tr_TR.UTF-8; do
        if ! grep -qix "${loc%%.*}\.utf-\?8" <<<"$have"; then
            # scripts/install-deps.sh --test generates them; scripts/test.sh requires them.
            if [[ -n ${KESTRUNE_LOCALES_REQUIRED:-} ]]; then
                fail "the locale $loc is not installed"
            else
                echo "SKIP: the locale $loc is not installed (scripts/install-deps.sh --test generates it)"
                skipped=1
            fi
            continue
        fi
        envs=(LC_ALL="$loc")
        expect "$loc: --timeout with a decimal point" 0 "Status: Close" "" \
            --settings models.ini --input 3F9=00 wait-close --timeout 1.5
        expect "$loc: a timeout that runs out" 3 "" "The drawer did not close within 0.25 s." \
            --settings models.ini --input 3F9=FF wait-close --timeout 0.25 --interval 50
        expect "$loc: --timeout with a decimal comma" 2 "" \
            "kestrunectl: wait-close: --timeout takes seconds (a number 0 or more), got \"1,5\""$'\n'"Try 'kestrunectl --help'." \
            --settings models.ini wait-close --timeout 1,5
        # --pause is read after --close-timeout: its error says the other was taken.
        expect "$loc: --close-timeout" 2 "" "kestrunectl: cycle: --pause takes whole milliseconds *" \
            --settings models.ini cycle 1 --close-timeout 0.5 --pause -1
        expect "$loc: --input PRINTER=BYTE" 0 $'alpha\nBeta\nZeta' "" --settings models.ini --input PRINTER=12 list
        cp models.ini original.ini
        expect "$loc: field names with I" 0 "" "" --settings models.ini set GPIO=YES INITGPIO=2E,87 OPENADDR=48F
        expect "$loc: saved" 0 $'[alpha]\nGPIO=1\nopenaddr=48F\nopen1=1\nclose=0\nstatus=3F9\nstatusmask=30\nsleep=0\nopen2=2\ninitGPIO=2E,87' "" \
            --settings models.ini show
        cp original.ini models.ini
        expect "$loc: --codepage" 0 $'Generic\n錢箱也久么' "" --codepage BIG5 --settings big5.ini list
    done
    envs=()
    ;;
codepage)
    # big5.ini is a settings file from a Traditional Chinese Windows, in Big5
    # (code page 950); the second bytes of 也久么 are "]", "[" and "\".
    big5_list=$'Generic\n錢箱也久么'
    expect "--codepage" 0 "$big5_list" "" --codepage 950 --settings big5.ini list
    expect "the encoding line" 0 "$work/big5.ini (given with --settings): Big5 (code page 950), from --codepage; the file is not UTF-8" "" \
        --codepage Big5 --settings big5.ini show --encoding
    help_line=$("$bin" --codepage 950 --settings big5.ini --help | tail -n 1)
    [[ $help_line == "Settings file now: $work/big5.ini (given with --settings): Big5 (code page 950), from --codepage; the file is not UTF-8" ]] ||
        fail "--help: $help_line"
    envs=(KESTRUNE_CODEPAGE=cp950)
    expect "KESTRUNE_CODEPAGE" 0 "$big5_list" "" --settings big5.ini list
    # The code page from a Chinese locale, the texts in English.
    envs=(LANG=zh_TW.UTF-8 LANGUAGE=en)
    expect "the locale's code page" 0 "$big5_list" "" --settings big5.ini list
    expect "the locale in the encoding line" 0 \
        "$work/big5.ini (given with --settings): Big5 (code page 950), from the locale zh_TW.UTF-8; the file is not UTF-8" "" \
        --settings big5.ini show --encoding
    envs=(LANG=zh_TW.UTF-8 LANGUAGE=en KESTRUNE_CODEPAGE=1251)
    expect "the variable before the locale, the option before both" 0 "$big5_list" "" \
        --codepage 950 --settings big5.ini list
    envs=()
    # ... and the line names the code pages its bytes read cleanly in.
    expect "other locales read it as windows-1252" 0 \
        "$work/big5.ini (given with --settings): windows-1252, from the locale C.UTF-8; the file is not UTF-8; its bytes outside ASCII read cleanly as Big5 (code page 950), GBK (code page 936) or Shift-JIS (code page 932), but were read as windows-1252 (give the code page with --codepage)" "" \
        --settings big5.ini show --encoding

    # A model added with a Chinese name goes into the file in Big5, the rest
    # of the file byte for byte as it was.
    expect "add in Big5" 0 "" "" --codepage 950 --settings big5.ini --model 錢箱也久么 add 新錢箱 sleep=50
    expect_file big5.ini "$fixtures/big5-after-add.ini" "add in Big5"
    cp big5.ini before.ini
    expect "a name Big5 cannot hold" 1 "" \
        $'The model "Kassenlade Ä" could not be saved.\nCannot write *big5.ini: the text cannot be stored in the file\'s encoding, Big5 (code page 950): it has no "Ä" (U+00C4)' \
        --codepage 950 --settings big5.ini add "Kassenlade Ä"
    expect_file big5.ini before.ini "refused name leaves the file"

    expect "unknown --codepage" 2 "" "kestrunectl: --codepage: unknown code page \"klingon\" (known: *"$'\n'"Try 'kestrunectl --help'." \
        --codepage klingon list
    expect "empty --codepage" 2 "" "$usage" --codepage= list
    envs=(KESTRUNE_CODEPAGE=klingon)
    expect "unknown KESTRUNE_CODEPAGE" 2 "" "kestrunectl: KESTRUNE_CODEPAGE: unknown code page \"klingon\" (known: *" list
    envs=()
    ;;
config_folder)
    # Without --settings and without ./cashdrawer.ini: the configuration
    # folder, made with the file by the first save.
    mkdir elsewhere && cd elsewhere || exit 1
    config=$XDG_CONFIG_HOME/kestrune/cashdrawer.ini
    expect "nothing there yet" 0 "$config (in the configuration folder): not there yet; the first save creates it in UTF-8" "" \
        show --encoding
    expect "an empty list" 0 "" "" list
    [[ ! -e $XDG_CONFIG_HOME ]] || fail "reading made $XDG_CONFIG_HOME"
    [[ $("$bin" --help | tail -n 1) == "Settings file now: $config (in the configuration folder): not there yet; the first save creates it in UTF-8" ]] ||
        fail "--help: $("$bin" --help | tail -n 1)"
    expect "a new file in the chosen code page" 0 "" "" --codepage 950 add 錢箱 openaddr=48F
    [[ $(stat -c %a "$XDG_CONFIG_HOME/kestrune") == 700 ]] || fail "folder mode $(stat -c %a "$XDG_CONFIG_HOME/kestrune")"
    [[ $(od -An -tx1 -N7 "$config" | tr -d ' ') == 5bbffabd635d0a ]] || fail "not Big5: $(od -An -tx1 "$config")"
    expect "found there" 0 "錢箱" "" --codepage 950 list
    expect "the encoding line without the code page" 0 \
        "$config (in the configuration folder): windows-1252, from the locale C.UTF-8; the file is not UTF-8; its bytes outside ASCII read cleanly as Big5 (code page 950), GBK (code page 936), Shift-JIS (code page 932) or windows-949, but were read as windows-1252 (give the code page with --codepage)" "" \
        show --encoding
    # A working-folder file comes first once there is one.
    cp ../models.ini cashdrawer.ini
    expect "the working folder first" 0 $'alpha\nBeta\nZeta' "" list
    expect "the working folder in the encoding line" 0 "$PWD/cashdrawer.ini (in the working folder): UTF-8 (ASCII only)" "" \
        show --encoding
    ;;
signal)
    # A stop signal during a pulse: the pulse is cut short, its end (close
    # value, line dropped) still written as the last access, the program says
    # "Drawer 1 was stopped after N ms." (with --json, as the error object
    # with "stopped_ms" and the signal's exit), never that it was done, and
    # ends by the signal. With --verify no status is watched after the cut
    # pulse. SETTINGS STARTED TRACE LIMIT_S WHAT [OPTIONS...]
    stop_mid_pulse() {
        local settings=$1 started=$2 want=$3 limit=$4 what=$5 sig code pid rc n json
        shift 5
        for json in "" --json; do
            for row in "INT 130" "TERM 143"; do
                read -r sig code <<<"$row"
                rm -f trace.txt
                # Background jobs of a script ignore SIGINT; give the program the default.
                env --default-signal=INT,TERM "$bin" --simulate --settings "$settings" --trace trace.txt $json \
                    open 1 "$@" >out.txt 2>err.txt &
                pid=$!
                for _ in $(seq 100); do
                    grep -q "$started" trace.txt 2>/dev/null && break
                    sleep 0.05
                done
                sleep 0.3
                kill -"$sig" "$pid"
                wait "$pid"
                rc=$?
                local name="SIG$sig, $what ${json:-text} $*"
                [[ $rc == "$code" ]] || fail "$name: exit $rc, expected $code; stderr: $(cat err.txt)"
                [[ $(mask <trace.txt) == "$want" ]] || fail "$name: trace was"$'\n'"$(cat trace.txt)"
                awk -v limit="$limit" 'END { exit !($1 < limit) }' trace.txt ||
                    fail "$name: not cut short: $(cat trace.txt)"
                n=
                if [[ $(head -n 1 err.txt) =~ ^Drawer\ 1\ was\ stopped\ after\ ([0-9]+)\ ms\.$ ]]; then
                    n=${BASH_REMATCH[1]}
                    # Up 0.3 s at least before the signal; never longer than the
                    # trace saw it, from the open write to the close.
                    awk -v n="$n" 'NR == 1 { t = $1 } END { exit !(n >= 250 && n <= ($1 - t) * 1000 + 1) }' \
                        trace.txt || fail "$name: stopped after $n ms; trace: $(cat trace.txt)"
                else
                    fail "$name: stderr was \"$(cat err.txt)\""
                fi
                if [[ -n $json && -n $n ]]; then
                    python3 -c '
import json, sys
lines = [json.loads(l) for l in open("out.txt").read().splitlines()]
assert len(lines) == 1, lines
o = lines[0]
assert o["error"] == "Drawer 1 was stopped after %s ms." % sys.argv[1], o
assert o["stopped_ms"] == int(sys.argv[1]) and o["exit"] == int(sys.argv[2]), o
assert o.get("opened", False) is False, o
' "$n" "$code" 2>py.txt || fail "$name: $(cat py.txt)"$'\n'"stdout was: $(cat out.txt)"
                elif [[ -z $json ]]; then
                    [[ ! -s out.txt ]] || fail "$name: stdout was $(cat out.txt)"
                fi
            done
        done
    }
    # A 2000 ms pulse on the ports; with --verify the status is read before
    # it, and never after it.
    pulse_trace=$'T write 0x0378 0x0001 2\nT write 0x0378 0x0000 2'
    stop_mid_pulse slow.ini write "$pulse_trace" 1.5 pulse
    stop_mid_pulse slow.ini write $'T read 0x0379 0x0000 1\n'"$pulse_trace" 1.5 pulse --verify --input 379=0
    # A serial drawer's line pulse: the line drops first.
    printf '[Line]\nconnection=serial\ndevice=/dev/ttyS0\ntrigger=rts\nsleep=5000\n' >line.ini
    stop_mid_pulse line.ini "rts 1" $'T rts 0 /dev/ttyS0\nT rts 1 /dev/ttyS0\nT rts 0 /dev/ttyS0' 2.5 "line pulse"
    ;;
verify | cycle | json | log | cycle_signal)
    # shellcheck source=tests/e2e/cli_e2e_checks.sh
    source "$here/cli_e2e_checks.sh"
    "check_$group"
    ;;
printer_sim)
    # Simulated printers: every kick and query in the trace, the answer 16
    # unless --input printer=BYTE says otherwise; no port is touched.
    usb=(--settings printers.ini --model "Drawer USB")
    expect "printer model: its keys after the others" 0 \
        $'[Drawer USB]\nGPIO=0\nopenaddr=0\nopen1=0\nclose=0\nstatus=0\nstatusmask=4\nsleep=100\nopen2=0\ninitGPIO=\nconnection=printer\ndevice=/dev/usb/lp0\nbaud=9600\nflow=none\npulseoff=500\nkick1=\nkick2=\nstatusquery=\nstatusinvert=0' \
        "" "${usb[@]}" show
    expect "port model: as ever" 0 \
        $'[Plain]\nGPIO=0\nopenaddr=378\nopen1=1\nclose=0\nstatus=379\nstatusmask=40\nsleep=150\nopen2=2\ninitGPIO=' "" \
        --settings printers.ini --model Plain show
    expect "kick of drawer 1" 0 "T send /dev/usb/lp0 1B 70 00 32 FA" "" "${usb[@]}" --trace - open 1
    expect "kick of drawer 2" 0 "T send /dev/usb/lp0 1B 70 01 32 FA" "" "${usb[@]}" --trace - open 2
    expect "status: 16 is open" 0 $'T send /dev/usb/lp0 10 04 01\nT recv /dev/usb/lp0 16\nStatus: Open (model "Drawer USB")' "" \
        "${usb[@]}" --trace - status
    expect "status: 12 is closed" 0 "Status: Close (model \"Drawer USB\")" "" "${usb[@]}" --input printer=12 status
    expect "statusinvert swaps" 0 "Status: Close (model \"Drawer net\")" "" --settings printers.ini --model "Drawer net" status
    expect "statusinvert swaps back" 0 "Status: Open (model \"Drawer net\")" "" --settings printers.ini --model "Drawer net" \
        --input PRINTER=0x12 status
    expect "not a status byte" 1 "" \
        $'The status could not be read. /dev/usb/lp0 answered 0x41, which is not a printer status byte.\n*' \
        "${usb[@]}" --input printer=41 status
    expect "wait-close asks the printer" 0 "Status: Close" "" "${usb[@]}" --input printer=12 wait-close --timeout 1
    expect "verify: the printer's drawer stays shut" 4 "" "The drawer did not report open within 100 ms*" \
        "${usb[@]}" --input printer=12 open 1 --verify --within 100
    expect "verify: the printer is named when its answer is no status" 1 "" \
        $'The status could not be read. /dev/usb/lp0 answered 0x41, which is not a printer status byte.\n*' \
        "${usb[@]}" --input printer=41 open 1 --verify
    expect "status as JSON" 0 '{"model":"Drawer USB","open":false}' "" "${usb[@]}" --input printer=12 --json status
    expect "trace to a file" 0 "" "" "${usb[@]}" --trace trace.txt open 1
    [[ $(mask <trace.txt) == "T send /dev/usb/lp0 1B 70 00 32 FA" ]] || fail "trace file: $(cat trace.txt)"

    # add and set take the printer keys as fields, and refuse what cannot work.
    cp printers.ini before.ini
    expect "add without a device" 1 "" "A receipt-printer model needs a device*" \
        --settings printers.ini add Kitchen connection=printer
    expect_file printers.ini before.ini "refused add leaves the file"
    expect "set bytes that are not bytes" 1 "" 'kick1 "1B zz" is not a list of hexadecimal bytes*' \
        "${usb[@]}" set "kick1=1B zz"
    expect_file printers.ini before.ini "refused set leaves the file"
    # A speed is refused when it is typed, not when the port is opened.
    expect "set a speed no serial port takes" 1 "" 'baud 250000 is not a serial speed (one of 300, *, 4000000).' \
        "${usb[@]}" set baud=250000
    expect_file printers.ini before.ini "refused speed leaves the file"
    # Port fields typed for a printer model would be left out of the file:
    # refused, never a silent success.
    expect "set a port field of a printer model" 1 "" \
        'Open Address (openaddr), Status Address (status): not used by the printer model "Drawer USB", whose drawer opens by the kick it sends to the printer. Nothing was saved. To drive ports instead, give connection=ports as well.' \
        "${usb[@]}" set openaddr=48F sleep=120 status=48E
    expect "add a printer model with a port field" 1 "" '*GPIO (GPIO): not used by the printer model "Till"*' \
        --settings printers.ini add Till connection=printer device=/dev/usb/lp1 gpio=1
    expect_file printers.ini before.ini "refused port fields leave the file"
    expect "switch to ports with its fields" 0 "" "" "${usb[@]}" set connection=ports openaddr=48F open1=1 status=48E
    expect "switched model shown" 0 \
        $'[Drawer USB]\nGPIO=0\nopenaddr=48F\nopen1=1\nclose=0\nstatus=48E\nstatusmask=4\nsleep=100\nopen2=0\ninitGPIO=\ndevice=/dev/usb/lp0' \
        "" "${usb[@]}" show
    cp before.ini printers.ini
    expect "add a network printer" 0 "" "" --settings printers.ini --model Plain add Kitchen \
        connection=PRINTER device=tcp:10.0.0.5:9100 flow=XonXoff "kick1=1b,70,0,19,fa" statusinvert=yes
    # A printer model is saved without port keys: they read back as zero.
    expect "added model shown" 0 \
        $'[Kitchen]\nGPIO=0\nopenaddr=0\nopen1=0\nclose=0\nstatus=0\nstatusmask=4\nsleep=150\nopen2=0\ninitGPIO=\nconnection=printer\ndevice=tcp:10.0.0.5:9100\nbaud=9600\nflow=xonxoff\npulseoff=500\nkick1=1B 70 00 19 FA\nkick2=\nstatusquery=\nstatusinvert=1' \
        "" --settings printers.ini --model Kitchen show
    expect "its own kick" 0 "T send tcp:10.0.0.5:9100 1B 70 00 19 FA" "" \
        --settings printers.ini --model Kitchen --trace - open 1
    expect "set a port model's statusinvert" 0 "" "" --settings printers.ini --model Plain set statusinvert=1
    expect "port model shows the key it changed" 0 \
        $'[Plain]\nGPIO=0\nopenaddr=378\nopen1=1\nclose=0\nstatus=379\nstatusmask=40\nsleep=150\nopen2=2\ninitGPIO=\nstatusinvert=1' \
        "" --settings printers.ini --model Plain show
    expect "inverted port status" 0 "Status: Close (model \"Plain\")" "" --settings printers.ini --model Plain --input 379=40 status

    for row in "set connection=parallel" "set flow=dtr" "--input printer=100 status" "--input printer status" \
        "scan extra"; do
        read -ra args <<<"$row"
        expect "usage: $row" 2 "" "$usage" --settings printers.ini "${args[@]}"
    done
    simulate=--simulate-ports
    expect "usage: printer input without simulated printers" 2 "" "$usage" \
        --settings printers.ini --input printer=16 status
    ;;
printer_pty)
    # A pseudo-terminal pair as the serial printer; the ports stay simulated.
    simulate=--simulate-ports
    start_peer answering pty answer 16
    dev=$(head -n 1 answering.dev)
    set_device "Drawer USB" "$dev"
    usb=(--settings printers.ini --model "Drawer USB")
    expect "status over the port" 0 "T send $dev 10 04 01"$'\n'"T recv $dev 16"$'\nStatus: Open (model "Drawer USB")' "" \
        "${usb[@]}" --trace - status
    expect "kick over the port" 0 "T send $dev 1B 70 01 32 FA" "" "${usb[@]}" --trace - open 2
    [[ $(peer_log answering) == "10 04 01 1B 70 01 32 FA" ]] || fail "the printer got: $(peer_log answering)"
    # A watch keeps one link open: a status read every 10 ms is a query
    # and its answer, not an open and close each (scripts/bench.sh measures
    # the rate; 50 a second and more on an idle machine). Half of that
    # here, for a loaded one.
    expect "a watch of a printer that stays open" 3 "" "The drawer did not close within 2 s." \
        "${usb[@]}" --trace watch.txt wait-close --interval 10 --timeout 2
    answers=$(grep -c " recv $dev 16" watch.txt)
    ((answers >= 50)) || fail "a watch of 2 s every 10 ms got $answers answers"
    stop_peer answering

    start_peer silent pty silent
    dev=$(head -n 1 silent.dev)
    set_device "Drawer USB" "$dev"
    start=$(now_ms)
    expect "silent printer" 1 "" "The status could not be read. $dev sent no status byte within 1 s."$'\n*' \
        "${usb[@]}" status
    elapsed=$(($(now_ms) - start))
    ((elapsed >= 900 && elapsed < 3000)) || fail "silent printer answered after $elapsed ms, expected 1 to 3 s"
    stop_peer silent

    set_device "Drawer USB" /nonexistent/ttyUSB9
    expect "no such device" 1 "" \
        $'Drawer 1 was not opened. Cannot open /nonexistent/ttyUSB9: No such file or directory.\n*kestrunectl scan*' \
        "${usb[@]}" open 1
    ;;
printer_tcp)
    # A loopback TCP server as the network printer.
    simulate=--simulate-ports
    start_peer net tcp answer 12
    dev=$(head -n 1 net.dev)
    set_device "Drawer net" "$dev"
    net=(--settings printers.ini --model "Drawer net")
    expect "status over the network, inverted" 0 \
        "T send $dev 10 04 01"$'\n'"T recv $dev 12"$'\nStatus: Open (model "Drawer net")' "" "${net[@]}" --trace - status
    expect "kick over the network" 0 "" "" "${net[@]}" open 2
    [[ $(peer_log net) == "10 04 01 1B 70 01 64 32" ]] || fail "the printer got: $(peer_log net)"
    stop_peer net
    start=$(now_ms)
    expect "nobody listens any more" 1 "" "Drawer 2 was not opened. Cannot connect to ${dev#tcp:}: Connection refused."$'\n*' \
        "${net[@]}" open 2
    elapsed=$(($(now_ms) - start))
    ((elapsed < 3000)) || fail "refusal took $elapsed ms"
    ;;
scan)
    # A made-up machine: the scan lists, and only --probe writes, there.
    root=$PWD/machine
    mkdir -p "$root/dev/usb" "$root/sys/class/tty/ttyS0" "$root/sys/class/tty/ttyS1" \
        "$root/sys/devices/usb1/1-1/1-1:1.0" "$root/sys/class/usbmisc/lp0"
    ln -s /dev/null "$root/dev/usb/lp0"
    ln -s /dev/null "$root/dev/ttyS0"
    ln -s /dev/null "$root/dev/ttyS1"
    printf '04b8\n' >"$root/sys/devices/usb1/1-1/idVendor"
    printf '0202\n' >"$root/sys/devices/usb1/1-1/idProduct"
    printf 'EPSON\n' >"$root/sys/devices/usb1/1-1/manufacturer"
    printf 'TM-T88V\n' >"$root/sys/devices/usb1/1-1/product"
    ln -s "$root/sys/devices/usb1/1-1/1-1:1.0" "$root/sys/class/usbmisc/lp0/device"
    printf '4\n' >"$root/sys/class/tty/ttyS0/type"
    printf '0x000002F8\n' >"$root/sys/class/tty/ttyS0/port"
    printf '3\n' >"$root/sys/class/tty/ttyS0/irq"
    printf '0\n' >"$root/sys/class/tty/ttyS1/type"
    mkdir -p "$root/proc"  # no consoles file: this machine's own console is not the made-up one's
    export KESTRUNE_DEV_ROOT=$root/dev KESTRUNE_SYS_ROOT=$root/sys KESTRUNE_PROC_ROOT=$root/proc
    lp=$root/dev/usb/lp0
    s0=$root/dev/ttyS0
    w=${#lp}
    listing=$(printf "%-${w}s  %-11s  %s\n" "$lp" "USB printer" "04b8:0202 EPSON TM-T88V" "$s0" "serial port" \
        "16550A UART, I/O 0x2F8, IRQ 3" | sed 's/ *$//')
    expect "lists, with what sysfs knows" 0 "$listing" "" scan
    # The serial port's input lines as the simulation has them; the USB
    # printer has none to read.
    for lines in "" ri dsr,dcd; do
        expect "simulated probe touches nothing, lines ${lines:-none}" 0 \
            "$(sed "1s/\$/  status byte 16/; 2s/\$/  status byte 16  modem lines high: ${lines:-none}/" <<<"$listing")" "" \
            --input printer=16 ${lines:+--input serial=$lines} scan --probe
    done
    for probe in "" --probe; do
        run --json --input printer=16 --input serial=ri,cts scan $probe
        python3 -c '
import json, sys
lp, s0, probe = sys.argv[1:]
devices = [{"path": lp, "kind": "USB printer", "description": "04b8:0202 EPSON TM-T88V"},
           {"path": s0, "kind": "serial port", "description": "16550A UART, I/O 0x2F8, IRQ 3"}]
if probe:
    for d in devices:
        d["probe"] = "status byte 16"
    devices[1]["modem_lines"] = ["ri", "cts"]
assert json.loads(sys.stdin.read()) == {"devices": devices}' "$lp" "$s0" "$probe" <<<"$out" 2>py.txt ||
            fail "scan --json $probe: $(cat py.txt)"$'\n'"$out"
    done
    # The system console (by sysfs, then by /proc/consoles) is never probed.
    mkdir -p "$root/sys/class/tty/console"
    printf 'ttyS0\n' >"$root/sys/class/tty/console/active"
    expect "the console is not probed" 0 \
        "$(sed '1s/$/  status byte 16/; 2s/$/  not probed: the system console/' <<<"$listing")" "" \
        --input printer=16 --input serial=ri scan --probe
    printf 'ttyS0 -W- (EC p a) 4:64\n' >"$root/proc/consoles"
    rm "$root/sys/class/tty/console/active"
    expect "nor by /proc/consoles" 0 \
        "$(sed '1s/$/  status byte 16/; 2s/$/  not probed: the system console/' <<<"$listing")" "" \
        --input printer=16 --input serial=ri scan --probe
    export KESTRUNE_DEV_ROOT=$root/empty
    expect "nothing there" 0 "" "No printer-like devices found." scan
    expect "nothing there, as JSON" 0 '{"devices":[]}' "No printer-like devices found." scan --json

    # Probing real kernel objects: two pseudo-terminals, one answering.
    simulate=--simulate-ports
    rm -f "$root"/dev/usb/lp0 "$root"/dev/ttyS*
    start_peer answering pty answer 16
    start_peer silent pty silent
    ln -s "$(head -n 1 answering.dev)" "$root/dev/ttyUSB0"
    ln -s "$(head -n 1 silent.dev)" "$root/dev/ttyUSB1"
    export KESTRUNE_DEV_ROOT=$root/dev
    u0=$root/dev/ttyUSB0
    u1=$root/dev/ttyUSB1
    expect "probe asks each for its status" 0 \
        "$u0  USB serial  status byte 16  no modem lines"$'\n'"$u1  USB serial  no status byte: $u1 sent no status byte within 0.5 s.  no modem lines" \
        "" scan --probe
    [[ $(peer_log answering) == "10 04 01" && $(peer_log silent) == "10 04 01" ]] ||
        fail "probes sent: $(peer_log answering) / $(peer_log silent)"
    run --json scan --probe
    python3 -c '
import json, sys
d = json.loads(sys.stdin.read())["devices"]
assert [x.get("modem_lines_error") for x in d] == ["no modem lines"] * 2, d
assert "modem_lines" not in d[0], d' <<<"$out" 2>py.txt || fail "scan --json --probe on pseudo-terminals: $(cat py.txt)"$'\n'"$out"
    stop_peer answering
    stop_peer silent
    ;;
language)
    # The texts a person reads follow the locale; what scripts read does not.
    # English help, as C gives it: its captions and the sentence on scripts.
    envs=(LANG=C)
    run --help
    english_help=$out
    [[ $rc == 0 && $english_help == "Usage: kestrunectl [OPTIONS] COMMAND [ARGS]"$'\n'* ]] || fail "C: --help: $rc $out"
    for caption in $'\nOptions:\n' $'\nCommands:\n' $'read (JSON, exit statuses) never changes with the language; for English texts\nset LANGUAGE=en'; do
        [[ $english_help == *"$caption"* ]] || fail "C: --help lacks \"$caption\""
    done
    run cycle --help
    [[ $out == *$'\nArguments:\n'*$'\nOptions:\n'* ]] || fail "C: cycle --help: $out"
    # Chinese captions under each Chinese locale; English again through
    # LANGUAGE=en, or LC_ALL=C, whatever LANG says.
    for row in "zh_TW.UTF-8|用法：kestrunectl [OPTIONS] COMMAND [ARGS]|選項：|指令：|參數：" \
               "zh_CN.UTF-8|用法：kestrunectl [OPTIONS] COMMAND [ARGS]|选项：|命令：|参数：" \
               "zh_HK.UTF-8|用法：kestrunectl [OPTIONS] COMMAND [ARGS]|選項：|指令：|參數："; do
        IFS='|' read -r lang usage_line options commands arguments <<<"$row"
        envs=(LANG="$lang")
        run --help
        [[ $rc == 0 && $out == "$usage_line"$'\n'* && $out == *$'\n'"$options"$'\n'* && $out == *$'\n'"$commands"$'\n'* ]] ||
            fail "$lang: --help: exit $rc"$'\n'"$out"
        run cycle --help
        [[ $out == *$'\n'"$arguments"$'\n'* ]] || fail "$lang: cycle --help: $out"
        for english in "LANG=$lang LANGUAGE=en" "LANG=$lang LC_ALL=C"; do
            read -ra envs <<<"$english"
            run --help
            [[ $out == "$english_help" ]] || fail "$english: --help is not the English one"$'\n'"$out"
        done
    done

    # A failing command and a usage error say why in the language; the exit
    # status stays.
    envs=(LANG=zh_TW.UTF-8)
    expect "zh_TW: no such model" 1 "" $'models.ini 中沒有名為「beta」的型號。\n您是指「Beta」嗎？「kestrunectl list」會列出所有型號。' \
        --settings models.ini --model beta show
    expect "zh_TW: usage error" 2 "" $'kestrunectl: cycle: --count 需要 1 至 1000000 的循環次數，收到「0」\n請試試「kestrunectl --help」。' \
        --settings models.ini cycle 1 --count 0
    envs=(LANG=zh_CN.UTF-8)
    expect "zh_CN: no such model" 1 "" $'models.ini 中没有名为“beta”的型号。\n您是指“Beta”吗？“kestrunectl list”会列出所有型号。' \
        --settings models.ini --model beta show
    expect "zh_CN: usage error" 2 "" $'kestrunectl: open 需要钱箱编号：1 或 2\n请尝试“kestrunectl --help”。' \
        --settings models.ini open 3
    # The status line is the same in every language: scripts read it.
    expect "zh_CN: the status line" 0 'Status: Close (model "alpha")' "" --settings models.ini --input 3F9=00 status

    envs=(LANG=zh_TW.UTF-8)
    expect "zh_TW: the JSON error's text" 1 \
        '{"detail":"「kestrunectl list」會列出所有型號。","error":"models.ini 中沒有名為「nope」的型號。","exit":1}' "*" \
        --settings models.ini --model nope --json show

    # --json: byte for byte the same in every language but for the texts
    # of "message", "error" and "detail", and for times measured on the
    # clock ("open_ms" of --verify is 0 or 1 ms as the machine is loaded).
    # One python3 compares them all (each line must be the compact form the
    # masking writes back).
    rows=("list" "show" "--model Beta show" "--input 3F9=30 status" "check" "--model beta show" "open 3"
          "cycle 1 --count 0" "--simulate-drawer open-ms=0 open 1 --verify")
    for i in "${!rows[@]}"; do
        read -ra argv <<<"${rows[i]}"
        for lang in C zh_TW.UTF-8 zh_CN.UTF-8; do
            envs=(LANG="$lang")
            run --settings models.ini --json "${argv[@]}"
            printf 'exit %s\n%s\n' "$rc" "$out" >"json-$i-$lang.txt"
        done
    done
    python3 - "${rows[@]}" >py.txt 2>&1 <<'PY' || fail "--json differs between languages:"$'\n'"$(cat py.txt)"
import json, sys
def mask(v):
    if isinstance(v, dict):
        return {k: "TEXT" if k in ("message", "error", "detail")
                else "MEASURED" if k == "open_ms" and isinstance(x, int)
                else mask(x) for k, x in v.items()}
    if isinstance(v, list):
        return [mask(x) for x in v]
    return v
compact = lambda v: json.dumps(v, ensure_ascii=False, separators=(",", ":"))
def masked(path):
    status, *lines = open(path, encoding="utf-8").read().splitlines()
    values = [json.loads(line) for line in lines]
    assert [compact(v) for v in values] == lines, "not compact JSON: %r" % lines
    return [status] + [compact(mask(v)) for v in values]
bad = False
for i, args in enumerate(sys.argv[1:]):
    outputs = {lang: masked("json-%d-%s.txt" % (i, lang)) for lang in ("C", "zh_TW.UTF-8", "zh_CN.UTF-8")}
    if len({repr(o) for o in outputs.values()}) != 1:
        bad = True
        print(args, outputs)
sys.exit(bad)
PY
    envs=()
    ;;
serial_sim)
    # Drawers on a serial port, simulated: every line change and byte in the
    # trace, the status from the simulated lines; no port is touched.
    till=(--settings serial.ini --model Till)
    expect "add a serial drawer" 0 "" "*does not exist yet; add creates it." \
        --settings serial.ini add Till connection=serial device=/dev/ttyS1 baud=1200 "kick1=40 40 40 40 40" statusline=ri
    [[ $(cat serial.ini) == $'[Till]\nconnection=serial\ndevice=/dev/ttyS1\nbaud=1200\nkick1=40 40 40 40 40\nstatusline=ri' ]] ||
        fail "the added model: $(cat serial.ini)"
    cp serial.ini added.ini
    expect "show: its own keys" 0 \
        $'[Till]\nGPIO=0\nopenaddr=0\nopen1=0\nclose=0\nstatus=0\nstatusmask=0\nsleep=0\nopen2=0\ninitGPIO=\nconnection=serial\ndevice=/dev/ttyS1\nbaud=1200\nkick1=40 40 40 40 40\nkick2=\nstatusinvert=0\ntrigger=data\npower=none\nwarmup=0\nstatusline=ri' \
        "" "${till[@]}" show
    expect "check: clean" 0 "$work/serial.ini: 1 model, 0 errors, 0 warnings" "" --settings serial.ini check
    expect "ri high: open" 0 $'T lines ri /dev/ttyS1\nStatus: Open (model "Till")' "" "${till[@]}" --input serial=ri --trace - status
    expect "other lines high: closed" 0 'Status: Close (model "Till")' "" "${till[@]}" --input serial=dsr,CTS status
    expect "status as JSON" 0 '{"model":"Till","open":true}' "" "${till[@]}" --input serial=ri --json status
    expect "the data kick" 0 "T send /dev/ttyS1 40 40 40 40 40" "" "${till[@]}" --trace - open 1
    expect "drawer 2 not wired" 1 "" $'Drawer 2 of "Till" is not wired: it has no kick2 bytes.\n*' "${till[@]}" open 2
    run "${till[@]}" --simulate-drawer open-ms=0 open 1 --verify
    [[ $rc == 0 && $out == "Opened after "*" ms" ]] || fail "verify: exit $rc, $out"
    expect "wait-close" 0 "Status: Close" "" "${till[@]}" wait-close --timeout 1
    run "${till[@]}" --simulate-drawer open-ms=0,close-after=100 cycle 1 --count 2 --pause 10
    [[ $rc == 0 && $out == *"2 cycles: 2 opened, 0 failed to open"* ]] || fail "cycle: exit $rc, $out"
    expect_file serial.ini added.ini "the commands leave the file"
    expect "statusinvert" 0 "" "" "${till[@]}" set statusinvert=1
    expect "ri high, inverted: closed" 0 'Status: Close (model "Till")' "" "${till[@]}" --input serial=ri status
    expect "ri low, inverted: open" 0 'Status: Open (model "Till")' "" "${till[@]}" status

    # A line trigger: RTS up for Sleep, down first at open (the kernel
    # raises it when the port opens).
    expect "trigger=rts" 0 "" "" "${till[@]}" set trigger=rts sleep=200 statusinvert=0
    expect "the line pulse" 0 $'T rts 0 /dev/ttyS1\nT rts 1 /dev/ttyS1\nT rts 0 /dev/ttyS1' "" \
        "${till[@]}" --trace - open 1
    run "${till[@]}" --trace pulse.txt open 1
    apart=$(awk '$2 == "rts" { t[n++] = $1 } END { printf "%d", (t[2] - t[1]) * 1000 }' pulse.txt)
    ((apart >= 200 && apart < 1000)) || fail "rts up and down $apart ms apart, expected 200: $(cat pulse.txt)"
    expect "a line trigger has no drawer 2" 1 "" 'The drawer of "Till" opens by its rts line: it has no drawer 2.' \
        "${till[@]}" open 2
    expect "power and trigger on one line" 1 "" 'power dtr is also the trigger line*' \
        "${till[@]}" set trigger=dtr power=dtr

    # Keys of the other kinds are refused for it, and the other way round.
    cp serial.ini before.ini
    expect "port and printer keys of a serial model" 1 "" \
        'Open Address (openaddr), Flow control (flow): not used by the model "Till" (connection=serial). Nothing was saved.*' \
        "${till[@]}" set openaddr=48F flow=rtscts
    expect "a serial key of a printer model" 1 "" '*Status line (statusline): not used by the model "Receipt"*' \
        --settings serial.ini add Receipt connection=printer device=/dev/usb/lp0 statusline=ri
    expect "a network device" 1 "" '*device "tcp:10.0.0.5" is not a serial port path*' \
        "${till[@]}" set device=tcp:10.0.0.5
    expect_file serial.ini before.ini "refused keys leave the file"
    expect "no status line" 0 "" "" "${till[@]}" set statusline=none
    expect "no status line: status refused" 1 "" $'The model "Till" has no drawer switch set up: its statusline is none.\n*' \
        "${till[@]}" status

    for row in "--input serial=dtr status" "--input serial=ri,,cts status" "set trigger=cts" "set statusline=pin9"; do
        read -ra args <<<"$row"
        expect "usage: $row" 2 "" "$usage" "${till[@]}" "${args[@]}"
    done
    simulate=--simulate-ports
    expect "usage: serial input without simulated devices" 2 "" "$usage" "${till[@]}" --input serial=ri status
    ;;
serial_pty)
    # A pseudo-terminal as the serial port: it takes a data kick, and has no
    # modem lines, which a model that needs them is told at once.
    simulate=--simulate-ports
    start_peer port pty silent
    dev=$(head -n 1 port.dev)
    pty=(--settings serial.ini --model Pty)
    expect "add" 0 "" "*" --settings serial.ini add Pty connection=serial "device=$dev" baud=1200 "kick1=40 40 40 40 40"
    expect "the data kick reaches the port" 0 "T send $dev 40 40 40 40 40" "" "${pty[@]}" --trace - open 1
    [[ $(peer_log port) == "40 40 40 40 40" ]] || fail "the port got: $(peer_log port)"
    for row in "statusline=ri|status|The status could not be read." "trigger=rts|open 1|Drawer 1 was not opened." \
        "power=dtr|open 1|Drawer 1 was not opened."; do
        IFS='|' read -r key command said <<<"$row"
        expect "set $key" 0 "" "" "${pty[@]}" set trigger=data power=none statusline=none "$key"
        read -ra args <<<"$command"
        start=$(now_ms)
        expect "$key on a pty" 1 "" "$said $dev has no modem lines (Inappropriate ioctl for device)."$'\n*pseudo-terminal*' \
            "${pty[@]}" "${args[@]}"
        elapsed=$(($(now_ms) - start))
        ((elapsed < 3000)) || fail "$key on a pty refused after $elapsed ms"
    done
    [[ $(peer_log port) == "40 40 40 40 40" ]] || fail "nothing more may reach the port: $(peer_log port)"
    stop_peer port
    ;;
*)
    fail "unknown group"
    ;;
esac

((failures == 0)) || exit 1
# A group that could not run all of its rows here (CTest's SKIP_RETURN_CODE).
[[ -z ${skipped:-} ]] || exit 77
