#!/usr/bin/env bash
# Usage: soak.sh DRIVE SEED INPUTS [LOG_FOLDER]
# One run of random inputs on the real game. The seed picks the save (even: a new player, odd: the late player of
# tests/drive/late-save) and the mode (by its second bit: the tile puzzle, or a launch into the classic mode, which a
# new player reaches after the first level). The player reaches the home or a board, the inputs follow, and then the
# game must settle once more: no crash, no error logged, no balance below zero. The run's script, output and log stay
# in the log folder when one is given.
set -euo pipefail
drive=$1
seed=$2
inputs=$3
logs=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The late save was played on this clock; its player comes back a day later, with the energy refilled.
now=1768392000

mode=tile
((seed / 2 % 2)) && mode=classic
launch=()
if ((seed % 2)); then
    save=late
    [[ -d $here/late-save ]] || { echo "seed $seed: there is no late save: make it with scripts/late-save"; exit 1; }
    cp -r "$here/late-save" "$work/data"
    now=$((now + 86400))
    start='until ZGameLogic
wait 3'
elif [[ $mode == classic ]]; then
    # A new player meets the classic mode once through the first guides and their level, launched again into it.
    save=new
    printf 'until guestButton\ntap guestButton\nuntil ZGameLogic\nwait 2\nplay\nwin\nsettle\n' |
        "$drive" --seed "$seed" --now $now --size 960x540 --data-dir "$work/data" >"$work/first" 2>"$work/err" ||
        { tail -20 "$work/err"; echo "seed $seed: the first level was not won"; exit 1; }
    now=$((now + 600))
    start='until ZGameLogic
wait 3'
else
    save=new
    start='until guestButton
tap guestButton
until ZAccountLogic
wait 3'
fi
if [[ $mode == classic ]]; then
    launch=(--start classic)
    # Home opens the pre-game of the player's level, whose Play starts it on the classic board.
    start+='
settle play
tap play
wait 3'
else
    start+='
settle'
fi
printf '%s\nrandom %s\nsettle\nstate\n' "$start" "$inputs" >"$work/script"

status=0
"$drive" --seed "$seed" --now $now --size 960x540 "${launch[@]}" --data-dir "$work/data" <"$work/script" >"$work/out" 2>"$work/err" || status=$?
if [[ -n $logs ]]; then
    mkdir -p "$logs"
    cp "$work/script" "$logs/seed-$seed.script"
    cp "$work/out" "$logs/seed-$seed.out"
    cp "$work/err" "$logs/seed-$seed.err"
fi
fail() {
    echo "seed $seed ($save save, $mode, $inputs inputs): $1"
    tail -20 "$work/err"
    exit 1
}
((status == 0)) || fail "the run stopped with status $status"
last=$(tail -1 "$work/out")
[[ $last == *'"errors":0'* ]] || fail "errors were logged: $last"
negative=$(grep -o '"\(coins\|gems\|energy\)":-[0-9]*' <<<"$last" || true)
negative+=$(grep -o '"boosters":{[^}]*}' <<<"$last" | grep -o '"[^"]*":-[0-9]*' || true)
[[ -z $negative ]] || fail "a balance is below zero: $negative"
grep -q '"screen":"\(Main_Dialog\|Game_Dialog\|Game_Erase_Dialog\)"' <<<"$last" || fail "the game did not settle: $last"
echo "seed $seed ($save save, $mode, $inputs inputs): settled at level $(grep -o '"level":[0-9]*' <<<"$last" | cut -d: -f2)"
