# shellcheck shell=bash disable=SC2154  # vm, r, block, want, verdict ...: from scripts/test-vm.sh
# The verdicts on one command at a time on the port bus (the guest's part:
# scripts/vm/ports-concurrency-guest.sh, mark 15), sourced by
# scripts/test-vm.sh. From QEMU's own record of port accesses: in every
# round, the two commands' writes (six set-up writes in index/data pairs,
# open value, close value) as two whole blocks, one after the other.

readonly CC_CHECK=15 CC_ROUNDS=5
readonly CC_SETUP="3A8=87 3A8=87 3A8=7 3AA=7 3A8=F1 3AA=FF"
readonly CC_WAITING='^Waiting for another command on the ports \(process [0-9]+\) to end\.\.\.$'

# The writes of check 15 by round (the guest's event N before round N), one
# line a round: "ROUND GAP_MS PORT=VALUE...", GAP_MS from the first block's
# close to the second block's first write by QEMU's clock.
cc_rounds() {
  awk -v c="$CC_CHECK" '
    $1 != c { next }
    $3 == "event" { round = $5 + 0; next }
    $3 == "write" && round >= 1 && round <= 5 {
      w[round] = w[round] (w[round] == "" ? "" : " ") $4 "=" $5
      n[round]++
      if (n[round] == 8) closed[round] = $2
      if (n[round] == 9) gap[round] = sprintf("%.1f", ($2 - closed[round]) * 1000)
    }
    END { for (i = 1; i <= 5; i++) print i, (gap[i] == "" ? "?" : gap[i]), w[i] }' "$vm/ports-by-check.txt"
}

# FROM TO: the writes to the model's ports (3A8, 3AA, 3AC) between the
# guest's events FROM and TO, from check 15 on: the held-lock case runs
# beside the checks after it, which write other ports. The guest writes its
# events as one byte: QEMU shows it in hexadecimal. Says so when the two
# events are not both there (nothing to look between).
cc_model_writes_between() {
  awk -v c="$CC_CHECK" -v from="$1" -v to="$2" '
    $1 < c { next }
    $3 == "event" && $5 == from && !started { started = 1; next }
    $3 == "event" && $5 == to && started { ended = 1; exit }
    started && $3 == "write" && ($4 == "3A8" || $4 == "3AA" || $4 == "3AC") { printf "%s%s=%s", n++ ? " " : "", $4, $5 }
    END { if (!ended) printf "%sno events %s and %s in the record", n ? " " : "", from, to; print "" }' "$vm/ports-by-check.txt"
}

gaps=()
orders=()
while read -r round gap writes; do
  block_a="$CC_SETUP 3AC=E1A1 3AC=E0C0"
  block_b="$CC_SETUP 3AC=E2A2 3AC=E0C0"
  case "$writes" in
    "$block_a $block_b") orders+=("1,2") ;;
    "$block_b $block_a") orders+=("2,1") ;;
    *) problems+=("round $round: QEMU's record is not two whole blocks: $writes") ;;
  esac
  gaps+=("$gap")
  want "round $round: exit statuses (drawer 1 as root, drawer 2 as tech)" "0 0" \
    "$(r "cc$round.a.exit") $(r "cc$round.b.exit")"
  said=$(printf '%s\n%s\n' "$(block "cc$round.a.out")" "$(block "cc$round.b.out")")
  want "round $round: the waiting line, said once by one of the two" 1 "$(grep -Ec "$CC_WAITING" <<<"$said")"
  want "round $round: nothing else said" "" "$(grep -Ev "$CC_WAITING" <<<"$said" | grep -v '^$')"
done < <(cc_rounds)
want "the lock file made by the first command (tech, a member of kestrune)" "660 tech:kestrune" "$(r cc.lock-file)"
want "the lock file made by root's command" "660 root:kestrune" "$(r cc.lock-file-root)"
verdict "6. two kestrunectl open at once on one GPIO model, $CC_ROUNDS rounds (root and tech, 10-40 ms apart)" \
  "QEMU recorded each command's writes as one block (set-up 3A8/3AA pairs, open 3AC, close 3AC) every round, order by drawer ${orders[*]}; the second's first write $(IFS=/; echo "${gaps[*]}") ms after the first's close (QEMU's clock); the waiting line said once a round; the lock file as the first command (tech) made it: $(r cc.lock-file), as root's: $(r cc.lock-file-root)"

held=$(block held.out)
want "held past the bound: exit status" 1 "$(r held.exit)"
# (The holder here is util-linux flock's process, which locks the shell's
# descriptor and ends: the kernel's /proc/locks names a process that is gone.)
want "held past the bound: what it said" \
  "Waiting for another command on the ports to end...|The ports were still in use by another command after 12 s; nothing was written.|Only one command at a time may use the ports. Try again once the other command has ended." \
  "$(tr '\n' '|' <<<"$held" | sed 's/|$//')"
want "held past the bound: QEMU's record, writes to 3A8, 3AA, 3AC" "" "$(cc_model_writes_between 20 21)"
want "held past the bound: the guest's trace" "" "$(block held.trace)"
want_within "held past the bound: refused after (centiseconds)" "$(r held.took-cs)" 1200 1500
verdict "6. kestrunectl open while another process holds the port lock past the bound" \
  "waited, said so once, refused after $(cs_ms "$(r held.took-cs)") ms (bound 12 s) with exit 1; nothing written to the model's ports (QEMU's record, with the serial checks and the printer cases beside it) and an empty trace"
