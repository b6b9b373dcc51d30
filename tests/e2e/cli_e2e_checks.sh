# shellcheck shell=bash disable=SC2154  # bin and no_model come from cli_e2e.sh
# The drawer checks end to end: open --verify, cycle, --json, --log, and a
# stop signal during a cycle, against the simulated drawer of
# --simulate-drawer. Sourced by cli_e2e.sh, whose helpers (run, expect, fail,
# mask, now_ms) and fixtures it uses. The default model, alpha, pulses port
# 3F8 with no wait and reads its status on 3F9 with mask 30; Beta pulses for
# 150 ms; Slow (slow.ini) for 2000 ms.
# Times are real here, so they are checked against ranges.

already_open='The drawer already reports open, so a pulse could not show whether it opens. Close it first.'

# matches NAME TEXT REGEX: the whole text matches the extended regex.
matches() {
    [[ $2 =~ $3 ]] || fail "$1: \"$2\" does not match /$3/"
}

# in_range NAME N LOW HIGH: LOW <= N < HIGH.
in_range() {
    (($2 >= $3 && $2 < $4)) || fail "$1: $2 is not in [$3, $4)"
}

# json_ok NAME PYTHON: standard output, every line a JSON object, is `lines`
# (a list of dicts) for the Python statements, which must not fail.
json_ok() {
    python3 -c '
import json, os, sys
lines = [json.loads(l) for l in sys.stdin.read().splitlines() if l.strip()]
assert all(isinstance(l, dict) for l in lines), "a line is not an object"
'"$2" <<<"$out" 2>py.txt || fail "$1: $(cat py.txt)"$'\n'"stdout was: $out"
}

# expect_opened NAME LOW HIGH ARGS...: exit 0 and "Opened after N ms" with
# LOW <= N < HIGH, nothing on standard error.
expect_opened() {
    local name=$1 low=$2 high=$3
    shift 3
    run "$@"
    [[ $rc == 0 && -z $err ]] || fail "$name: exit $rc; stderr: $err"
    if [[ $out =~ ^Opened\ after\ ([0-9]+)\ ms$ ]]; then
        in_range "$name" "${BASH_REMATCH[1]}" "$low" "$high"
    else
        fail "$name: stdout was \"$out\""
    fi
}

# wait_for PATTERN FILE: until a line of FILE matches (at most 5 s).
wait_for() {
    for _ in $(seq 250); do
        grep -q "$1" "$2" 2>/dev/null && return 0
        sleep 0.02
    done
    return 1
}

check_verify() {
    expect_opened "opens" 80 3000 --settings models.ini --simulate-drawer open-ms=80 open 1 --verify
    expect_opened "opens at once" 0 3000 --settings models.ini --simulate-drawer open-ms=0 open 1 --verify
    # Beta's status is read only after its 150 ms pulse, even past --within.
    expect_opened "pulse longer than --within: one read after it" 150 3000 \
        --settings models.ini --model Beta --simulate-drawer open-ms=0 open 1 --verify --within 100

    local start elapsed
    start=$(now_ms)
    expect "never opens" 4 "" "The drawer did not report open within 200 ms" \
        --settings models.ini --simulate-drawer never-open open 1 --verify --within 200
    elapsed=$(($(now_ms) - start))
    in_range "never opens: gave up after" "$elapsed" 200 10000
    expect "opens after --within" 4 "" "The drawer did not report open within 100 ms" \
        --settings models.ini --simulate-drawer open-ms=500 open 1 --verify --within 100
    expect "a pulse longer than --within is named" 4 "" \
        "The drawer did not report open within 100 ms"$'\n'"The pulse itself took 1[5-9]? ms and the status is read after it; allow more time with --within." \
        --settings models.ini --model Beta --simulate-drawer never-open open 1 --verify --within 100
    # Without a simulated drawer the floating bus reads FF: open before any pulse.
    expect "already open: no pulse" 1 "T read 0x03F9 0x00FF 1" "$already_open"$'\n'* \
        --settings models.ini --trace - open 1 --verify
    expect "no model" 1 "" "$no_model" --settings empty.ini --simulate-drawer open-ms=0 open 1 --verify
    expect "without --verify nothing changes" 0 $'T write 0x03F8 0x0001 2\nT write 0x03F8 0x0000 2' "" \
        --settings models.ini --simulate-drawer open-ms=0 --trace - open 1

    # The trace: a read before the pulse, the pulse, reads until the mask
    # bits show; --input still gives the other bits.
    run --settings models.ini --input 3F9=00 --simulate-drawer open-ms=30 --trace - open 2 --verify
    [[ $rc == 0 ]] || fail "trace: exit $rc; stderr: $err"
    local traced
    traced=$(mask <<<"$out")
    [[ $(head -n 3 <<<"$traced") == $'T read 0x03F9 0x0000 1\nT write 0x03F8 0x0002 2\nT write 0x03F8 0x0000 2' ]] ||
        fail "trace: starts"$'\n'"$traced"
    [[ $(tail -n 2 <<<"$traced" | head -n 1) == "T read 0x03F9 0x0030 1" ]] || fail "trace: ends"$'\n'"$traced"
    matches "trace: answer" "$(tail -n 1 <<<"$traced")" '^Opened after [0-9]+ ms$'
    (($(grep -c 'read 0x03F9 0x0000' <<<"$traced") >= 2)) || fail "trace: no reads while shut"$'\n'"$traced"
}

check_cycle() {
    run --settings models.ini --simulate-drawer open-ms=30,close-after=100 cycle 1 --count 3 --pause 20
    [[ $rc == 0 && -z $err ]] || fail "every cycle opens: exit $rc; stderr: $err"
    local lines=()
    mapfile -t lines <<<"$out"
    ((${#lines[@]} == 4)) || fail "every cycle opens: stdout was"$'\n'"$out"
    for i in 1 2 3; do
        matches "cycle $i" "${lines[i - 1]}" "^cycle $i/3: opened after [0-9]+ ms, closed after [0-9]+\.[0-9] s$"
    done
    matches "summary" "${lines[3]}" '^3 cycles: 3 opened, 0 failed to open, median open time [0-9]+ ms$'

    run --settings models.ini --simulate-drawer open-ms=0,close-after=30,fail-every=2 \
        cycle 1 --count 4 --within 100 --pause 0
    mapfile -t lines <<<"$out"
    [[ $rc == 4 && $err == "2 of 4 cycles did not report open." ]] || fail "fail every 2nd: exit $rc; stderr: $err"
    [[ ${lines[1]} == "cycle 2/4: did not report open within 100 ms" && ${lines[3]} == "cycle 4/4: did not report open within 100 ms" ]] ||
        fail "fail every 2nd: stdout was"$'\n'"$out"
    matches "fail every 2nd: cycle 3" "${lines[2]}" '^cycle 3/4: opened after [0-9]+ ms, closed after'
    matches "fail every 2nd: summary" "${lines[4]}" '^4 cycles: 2 opened, 2 failed to open, median open time [0-9]+ ms$'

    expect "never opens" 4 $'cycle 1/2: did not report open within 50 ms\ncycle 2/2: did not report open within 50 ms\n2 cycles: 0 opened, 2 failed to open' \
        "2 of 2 cycles did not report open." \
        --settings models.ini --simulate-drawer never-open cycle 1 --count 2 --within 50 --pause 0

    local start elapsed
    start=$(now_ms)
    run --settings models.ini --simulate-drawer open-ms=0,never-close cycle 2 --count 3 --close-timeout 0.3
    elapsed=$(($(now_ms) - start))
    [[ $rc == 3 && $err == "The drawer did not close within 0.3 s." ]] || fail "stays open: exit $rc; stderr: $err"
    mapfile -t lines <<<"$out"
    ((${#lines[@]} == 2)) || fail "stays open: stdout was"$'\n'"$out"
    matches "stays open: cycle" "${lines[0]}" '^cycle 1/3: opened after [0-9]+ ms, did not close within 0\.3 s$'
    matches "stays open: summary" "${lines[1]}" '^1 cycle: 1 opened, 0 failed to open, median open time [0-9]+ ms$'
    in_range "stays open: ended after" "$elapsed" 300 10000

    expect "already open" 1 "0 cycles: 0 opened, 0 failed to open" "$already_open"$'\n'* \
        --settings models.ini cycle 1 --count 2
    expect "no model" 1 "" "$no_model" --settings empty.ini --simulate-drawer open-ms=0 cycle 1
}

check_json() {
    run --json --settings models.ini list
    json_ok "list" 'assert lines == [{"models": ["alpha", "Beta", "Zeta"]}]'
    run --json --settings models.ini --model Beta show
    json_ok "show" 'assert lines == [{"model": "Beta", "settings": {"GPIO": "1", "openaddr": "2F", "open1": "F1",
    "close": "F0", "status": "2E", "statusmask": "80", "sleep": "150", "open2": "5", "initGPIO": "2E,87,2E,07,2F"}}]'
    for row in "30 True" "EF False"; do
        read -r byte open <<<"$row"
        run --json --settings models.ini --input "3F9=$byte" status
        json_ok "status $byte" "assert lines == [{'model': 'alpha', 'open': $open}]"
    done
    run --json --settings models.ini --input 3F9=00 wait-close
    json_ok "wait-close" 'assert lines == [{"model": "alpha", "open": False}]'
    run --json --settings models.ini --input 3F9=FF wait-close --timeout 0.2
    [[ $rc == 3 && $err == "The drawer did not close within 0.2 s." ]] || fail "wait-close timeout: exit $rc; $err"
    json_ok "wait-close timeout" 'assert lines == [{"error": "The drawer did not close within 0.2 s.", "exit": 3}]'

    run --json --settings models.ini --simulate-drawer open-ms=50 open 1 --verify
    [[ $rc == 0 && -z $err ]] || fail "verify: exit $rc; stderr: $err"
    json_ok "verify" '(l,) = lines
assert l["opened"] is True and l["exit"] == 0 and l["drawer"] == 1 and l["model"] == "alpha", l
assert l["within_ms"] == 1000 and 50 <= l["open_ms"] < 3000, l'
    run --json --settings models.ini --simulate-drawer never-open open 2 --verify --within 100
    [[ $rc == 4 ]] || fail "verify, not opened: exit $rc"
    json_ok "verify, not opened" 'assert lines == [{"model": "alpha", "drawer": 2, "opened": False, "within_ms": 100,
    "error": "The drawer did not report open within 100 ms", "exit": 4}]'

    run --json --settings models.ini --simulate-drawer open-ms=0,close-after=30,fail-every=3 \
        cycle 1 --count 3 --within 50 --pause 0
    [[ $rc == 4 ]] || fail "cycle: exit $rc; stderr: $err"
    json_ok "cycle" 'assert len(lines) == 4, lines
cycles, s = lines[:3], lines[3]
assert [c["event"] for c in cycles] == ["cycle"] * 3 and [c["cycle"] for c in cycles] == [1, 2, 3]
assert all(c["count"] == 3 for c in cycles)
assert [c["opened"] for c in cycles] == [True, True, False]
assert cycles[0]["closed"] is True and cycles[0]["close_ms"] >= cycles[0]["open_ms"] >= 0
assert "open_ms" not in cycles[2] and "closed" not in cycles[2]
assert s["event"] == "summary" and s["end"] == "completed" and s["exit"] == 4, s
assert (s["count"], s["cycles"], s["opened"], s["failed_to_open"]) == (3, 3, 2, 1), s
assert isinstance(s["median_open_ms"], int) and s["error"] == "1 of 3 cycles did not report open.", s'
    run --json --settings models.ini --simulate-drawer never-open cycle 1 --count 1 --within 10
    json_ok "cycle, none opened" 'assert lines[-1]["median_open_ms"] is None and lines[-1]["opened"] == 0'

    # Errors: as a JSON object on standard output, and as text on standard error still.
    run --json --settings empty.ini status
    [[ $rc == 1 && $err == "$no_model" ]] || fail "error: exit $rc; stderr: $err"
    json_ok "error" 'assert lines == [{"error": "No model is selected. Choose a model in the list (or add one with Add Model) first.", "exit": 1}]'
    run --json --settings models.ini open 1 --verify
    json_ok "error with detail" 'assert [sorted(l) for l in lines] == [["detail", "error", "exit"]] and lines[0]["exit"] == 1
assert lines[0]["error"].startswith("The drawer already reports open")'
    run --json --settings models.ini add "  "
    json_ok "refused add" 'assert lines == [{"error": "Plese enter model name!!", "exit": 1}]'
    run --json --settings models.ini --simulate-drawer open-ms=0 open 1
    [[ $rc == 0 && -z $out ]] || fail "open without --verify: exit $rc; stdout: $out"

    # Usage errors, also when --json stands after the wrong argument.
    run --json --settings models.ini frobnicate
    [[ $rc == 2 ]] || fail "usage: exit $rc"
    json_ok "usage" 'assert lines == [{"error": "unknown command \"frobnicate\"", "exit": 2}]'
    run --bogus --json list
    json_ok "usage, --json after" 'assert lines == [{"error": "unknown option \"--bogus\"", "exit": 2}]'
    run --json cycle 1 --count 0
    json_ok "usage of cycle" 'assert lines == [{"error": "cycle: --count takes a number of cycles from 1 to 1000000, got \"0\"", "exit": 2}]'
    run --settings models.ini frobnicate
    [[ -z $out ]] || fail "usage without --json: stdout: $out"
}

check_log() {
    umask 022
    run --settings models.ini --simulate-drawer open-ms=0,close-after=20 cycle 1 --count 2 --pause 0 --log run.log
    [[ $rc == 0 ]] || fail "log: exit $rc; stderr: $err"
    [[ $(stat -c %a run.log) == 640 ]] || fail "log mode $(stat -c %a run.log)"
    run --settings models.ini --simulate-drawer never-open cycle 2 --count 1 --within 20 --log run.log
    [[ $rc == 4 ]] || fail "second run: exit $rc; stderr: $err"
    local code
    code=$(
        cat <<'EOF'
import json, os, re, socket, sys
work = sys.argv[1]
lines = [json.loads(l) for l in sys.stdin.read().splitlines()]
assert [l["event"] for l in lines] == ["start", "cycle", "cycle", "summary", "start", "cycle", "summary"], lines
iso = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)$")
for l in lines:
    assert iso.match(l["time"]), l["time"]
    assert l["host"] == socket.gethostname(), l
    assert l["model"] == "alpha" and l["settings"] == os.path.join(work, "models.ini"), l
first, second = lines[:4], lines[4:]
assert len({l["pid"] for l in first}) == 1 and len({l["pid"] for l in second}) == 1
assert first[0]["pid"] != second[0]["pid"]
assert first[0]["drawer"] == 1 and first[0]["count"] == 2 and first[0]["command"] == "cycle", first[0]
assert second[0]["drawer"] == 2 and second[0]["within_ms"] == 20, second[0]
assert [l["opened"] for l in first[1:3]] == [True, True] and second[1]["opened"] is False
assert first[3]["exit"] == 0 and first[3]["end"] == "completed" and "error" not in first[3]
assert second[2]["exit"] == 4 and second[2]["failed_to_open"] == 1
EOF
    )
    python3 -c "$code" "$PWD" <run.log 2>py.txt || fail "log lines: $(cat py.txt)"$'\n'"$(cat run.log)"

    # The log holds the very objects of --json, with when, where and what added.
    run --json --settings models.ini --simulate-drawer open-ms=0,close-after=20 cycle 1 --count 2 --pause 0 --log json.log
    code=$(
        cat <<'EOF'
import json, sys
printed = [json.loads(l) for l in sys.stdin.read().splitlines()]
logged = [json.loads(l) for l in open(sys.argv[1]).read().splitlines()]
added = {"time", "host", "pid", "model", "settings"}
assert [{k: v for k, v in l.items() if k not in added} for l in logged[1:]] == printed, (printed, logged)
EOF
    )
    python3 -c "$code" json.log <<<"$out" 2>py.txt || fail "log and --json: $(cat py.txt)"

    # Without --settings the log names the file that was found: the working
    # folder's cashdrawer.ini, else the configuration folder's.
    local found
    for found in "$PWD/cashdrawer.ini" "$XDG_CONFIG_HOME/kestrune/cashdrawer.ini"; do
        mkdir -p "$(dirname "$found")"
        cp models.ini "$found"
        rm -f found.log
        run --simulate-drawer open-ms=0,close-after=20 cycle 1 --count 1 --pause 0 --log found.log
        [[ $rc == 0 ]] || fail "log of $found: exit $rc; stderr: $err"
        python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert lines and all(l["settings"] == sys.argv[2] for l in lines), lines' found.log "$found" 2>py.txt ||
            fail "log of $found: $(cat py.txt)"
        rm "$found"
    done

    # A log that cannot be written stops the run before the first pulse.
    mkdir folder
    for row in "missing/x.log|No such file or directory" "folder|Is a directory" "/dev/full|No space left on device"; do
        local path=${row%%|*} reason=${row#*|}
        rm -f trace.txt
        expect "unwritable $path" 1 "" "Cannot write the log to $path: $reason" \
            --settings models.ini --simulate-drawer open-ms=0 --trace trace.txt cycle 1 --log "$path"
        [[ ! -s trace.txt ]] || fail "unwritable $path: ports were used:"$'\n'"$(cat trace.txt)"
    done
}

# A stop signal during a cycle run: the pulse in progress ends with its close
# value, the summary of the cycles done is printed and logged, and the
# program ends by the signal.
check_cycle_signal() {
    local sig code pid rc
    for row in "INT 130" "TERM 143"; do
        read -r sig code <<<"$row"

        # During Slow's 2000 ms pulse of the first cycle.
        rm -f trace.txt sig.log
        env --default-signal=INT,TERM "$bin" --simulate --settings slow.ini --simulate-drawer open-ms=30 \
            --trace trace.txt cycle 1 --count 5 --log sig.log >out.txt 2>err.txt &
        pid=$!
        wait_for write trace.txt || fail "SIG$sig in a pulse: no pulse began"
        sleep 0.3
        kill -"$sig" "$pid"
        wait "$pid"
        rc=$?
        [[ $rc == "$code" ]] || fail "SIG$sig in a pulse: exit $rc, expected $code"
        [[ $(cat out.txt) == "0 cycles: 0 opened, 0 failed to open" ]] || fail "SIG$sig in a pulse: $(cat out.txt)"
        [[ $(cat err.txt) == "Interrupted after 0 of 5 cycles." ]] || fail "SIG$sig in a pulse: $(cat err.txt)"
        [[ $(grep write trace.txt | mask) == $'T write 0x0378 0x0001 2\nT write 0x0378 0x0000 2' ]] ||
            fail "SIG$sig in a pulse: trace was"$'\n'"$(cat trace.txt)"
        awk 'END { exit !($1 < 1.5) }' trace.txt || fail "SIG$sig in a pulse: pulse not cut short: $(cat trace.txt)"
        python3 -c '
import json, sys
lines = [json.loads(l) for l in sys.stdin.read().splitlines()]
assert [l["event"] for l in lines] == ["start", "summary"], lines
s = lines[-1]
assert s["end"] == "interrupted" and s["exit"] == int(sys.argv[1]) and s["cycles"] == 0, s
' "$code" <sig.log 2>py.txt || fail "SIG$sig in a pulse: log: $(cat py.txt)"

        # While the drawer stands open, waiting to be closed: the cycle counts.
        rm -f trace.txt
        local start
        start=$(now_ms)
        env --default-signal=INT,TERM "$bin" --simulate --settings models.ini \
            --simulate-drawer open-ms=30,close-after=60000 --trace trace.txt --json cycle 1 --count 5 >out.txt 2>err.txt &
        pid=$!
        wait_for 'read 0x03F9 0x00FF' trace.txt || fail "SIG$sig while open: the drawer never read open"
        sleep 0.1
        kill -"$sig" "$pid"
        wait "$pid"
        rc=$?
        (($(now_ms) - start < 5000)) || fail "SIG$sig while open: took $(($(now_ms) - start)) ms"
        [[ $rc == "$code" ]] || fail "SIG$sig while open: exit $rc, expected $code"
        [[ $(grep write trace.txt | tail -n 1 | mask) == "T write 0x03F8 0x0000 2" ]] ||
            fail "SIG$sig while open: trace was"$'\n'"$(cat trace.txt)"
        out=$(cat out.txt)
        json_ok "SIG$sig while open" 'code = '"$code"'
assert len(lines) == 2, lines
c, s = lines
assert c["cycle"] == 1 and c["opened"] is True and c["closed"] is False and c["interrupted"] is True, c
assert s["end"] == "interrupted" and s["exit"] == code and (s["cycles"], s["opened"]) == (1, 1), s
assert s["error"] == "Interrupted after 1 of 5 cycles.", s'
    done

    # The same as text.
    rm -f trace.txt
    env --default-signal=INT "$bin" --simulate --settings models.ini \
        --simulate-drawer open-ms=30,close-after=60000 --trace trace.txt cycle 1 --count 5 >out.txt 2>err.txt &
    pid=$!
    wait_for 'read 0x03F9 0x00FF' trace.txt || fail "text: the drawer never read open"
    kill -INT "$pid"
    wait "$pid"
    local lines=()
    mapfile -t lines <out.txt
    matches "text: cycle" "${lines[0]-}" '^cycle 1/5: opened after [0-9]+ ms, interrupted before it closed$'
    matches "text: summary" "${lines[1]-}" '^1 cycle: 1 opened, 0 failed to open, median open time [0-9]+ ms$'
    [[ $(cat err.txt) == "Interrupted after 1 of 5 cycles." ]] || fail "text: stderr $(cat err.txt)"

    # The reader of the results goes away after the first line: the run ends
    # after the pulse in progress, by SIGPIPE (141) and without a word, as any
    # command-line tool's does; the close is the last write, the log ends
    # with the summary.
    rm -f trace.txt pipe.log
    "$bin" --simulate --settings models.ini --simulate-drawer open-ms=20,close-after=300 --trace trace.txt \
        cycle 1 --count 50 --pause 10 --log pipe.log 2>err.txt | head -n 1 >out.txt
    rc=${PIPESTATUS[0]}
    [[ $rc == 141 ]] || fail "reader gone: exit $rc, expected 141"
    matches "reader gone: the line read" "$(cat out.txt)" '^cycle 1/50: '
    [[ -z $(cat err.txt) ]] || fail "reader gone: stderr $(cat err.txt)"
    [[ $(grep write trace.txt | tail -n 1 | mask) == "T write 0x03F8 0x0000 2" ]] ||
        fail "reader gone: trace was"$'\n'"$(cat trace.txt)"
    python3 -c '
import json, sys
s = [json.loads(l) for l in sys.stdin.read().splitlines()][-1]
assert s["event"] == "summary" and s["end"] == "interrupted" and s["exit"] == 141, s
' <pipe.log 2>py.txt || fail "reader gone: log: $(cat py.txt)"
}
