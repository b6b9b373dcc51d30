#!/usr/bin/env bash
# One name, one model: two kestrunectl processes started together add (or
# rename to) one name, round after round. Every round exactly one succeeds;
# the other is refused, exit 1, naming the model the file has; the file
# holds one section of that name, the winner's, whole. Usage:
# cli_one_name.sh KESTRUNECTL [ROUNDS]
set -u

bin=$(realpath "$1")
rounds=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export HOME=$work/home XDG_CONFIG_HOME=$work/config LANG=C.UTF-8
unset LC_ALL LC_CTYPE LC_MESSAGES LANGUAGE KESTRUNE_CODEPAGE KESTRUNE_LOCK_DIR
mkdir -p "$HOME"

failures=0
fail() {
    echo "FAIL $*" >&2
    failures=$((failures + 1))
}
base() {
    printf '[A]\nGPIO=0\nopenaddr=48F\nopen1=1\nclose=0\nstatus=48E\nstatusmask=1\nsleep=100\n'
    printf '\n[B]\nGPIO=0\nopenaddr=378\nopen1=2\nclose=0\nstatus=379\nstatusmask=2\nsleep=200\n'
}
# The value of key in section of models.ini, and how many sections it has.
value() { awk -v s="[$1]" -v k="$2=" '$0 == s { in_s = 1; next } /^\[/ { in_s = 0 } in_s && index($0, k) == 1 { print substr($0, length(k) + 1) }' models.ini; }
sections() { grep -c "^\[$1\]\$" models.ini; }

# race NAME FIRST... -- SECOND...: both commands at once on a fresh file;
# sets winner (1 or 2, 0 when not exactly one succeeded) and the loser's
# standard error in refusal.
race() {
    local name=$1
    shift
    local first=() second=()
    while [[ $1 != -- ]]; do first+=("$1"); shift; done
    shift
    second=("$@")
    base >models.ini
    "$bin" --settings models.ini "${first[@]}" >/dev/null 2>first.err &
    local p1=$!
    "$bin" --settings models.ini "${second[@]}" >/dev/null 2>second.err &
    local p2=$!
    wait "$p1"
    local rc1=$?
    wait "$p2"
    local rc2=$?
    winner=0
    refusal=
    if ((rc1 == 0 && rc2 == 1)); then
        winner=1
        refusal=$(cat second.err)
    elif ((rc1 == 1 && rc2 == 0)); then
        winner=2
        refusal=$(cat first.err)
    else
        fail "$name: exits $rc1 and $rc2; standard error: $(cat first.err second.err)"
    fi
    (($(sections Same) == 1)) || fail "$name: $(sections Same) sections [Same]:"$'\n'"$(cat models.ini)"
}

for ((round = 1; round <= rounds; round++)); do
    # Two adds: the winner's values, all of them.
    race "add, round $round" add Same openaddr=2F8 sleep=111 -- add Same openaddr=3E8 sleep=222
    if ((winner > 0)); then
        if ((winner == 1)); then want=2F8/111; else want=3E8/222; fi
        [[ $(value Same openaddr)/$(value Same sleep) == "$want" ]] ||
            fail "add, round $round: the winner ($winner) does not have the file:"$'\n'"$(cat models.ini)"
        [[ $refusal == $'The Model is existed!!\nThere is already a model named "Same": "Same" was not added.' ]] ||
            fail "add, round $round: the refusal: \"$refusal\""
    fi
done

# Two renames to one name, and an add against a rename: the other model
# keeps its name, its values untouched.
for ((round = 1; round <= rounds / 3 + 1; round++)); do
    race "renames, round $round" rename A Same -- rename B Same
    if ((winner > 0)); then
        kept=$([[ $winner == 1 ]] && echo B || echo A)
        [[ $(sections "$kept") == 1 && $(value Same sleep) == "$([[ $winner == 1 ]] && echo 100 || echo 200)" ]] ||
            fail "renames, round $round: the file:"$'\n'"$(cat models.ini)"
        [[ $refusal == "There is already a model named \"Same\": \"$kept\" was not renamed." ]] ||
            fail "renames, round $round: the refusal: \"$refusal\""
    fi
    race "add and rename, round $round" add Same sleep=333 -- rename A Same
    if ((winner > 0)); then
        [[ $(value Same sleep) == "$([[ $winner == 1 ]] && echo 333 || echo 100)" ]] ||
            fail "add and rename, round $round: the file:"$'\n'"$(cat models.ini)"
    fi
done

((failures == 0)) && echo "cli_one_name: all passed"
exit $((failures > 0))
