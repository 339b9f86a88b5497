#!/usr/bin/env bash
# A player who has won the levels up to the level chest opens it over the older home screen: a hurried double tap
# picks one card for free, a tap on a card that already shows its reward does nothing, a double tap on the payment
# turns the other two for the chest's gems once, the close button waits for the cards to turn, and the chest pays
# its three rewards once.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"

{
    printf 'settle\n'
    # The chest opens at level 10.
    for _ in $(seq 9); do
        printf 'play\nwin\nuntil Match3RewardPanel\nwait 1\ntap Match3RewardPanel\nwait 4\nsettle\n'
    done
    printf 'open Main_Dialog\nwait 1\nopen Main_Chest_Open_Dialog\nwait 1\nshot %s/chest.png\nstate\n' "$out"
    printf 'doubletap card1\nwait 1\nshot %s/chest-one.png\nstate\ntap card0\nwait 0.5\n' "$out"
    printf 'doubletap pickRemaining\ntap close\nwait 0.5\nstate\nwait 3\nshot %s/chest-all.png\ntap close\nwait 3\nstate\n' "$out"
} >"$work/script"
"$drive" --seed 11 --now 1768392000 --size 1280x720 --data-dir "$work/data" <"$work/script" >"$work/out" 2>"$work/err" ||
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
cat "$work/out"
fail() { echo "$1"; exit 1; }
screen() { sed -n "$1p" "$work/out" | grep -o '"screen":"[A-Za-z_]*"' | cut -d'"' -f4; }
field() { sed -n "$1p" "$work/out" | grep -o "\"$2\":[0-9]*" | cut -d: -f2; }
[[ "$(screen 1)" == Main_Chest_Open_Dialog ]] || fail "the chest did not open"
[ "$(field 1 level)" -ge 10 ] || fail "the player is at level $(field 1 level), before the chest"
grep -q '"pickRemaining"' <(sed -n 2p "$work/out") || fail "the free pick did not offer the other two cards"
[[ "$(screen 3)" == Main_Chest_Open_Dialog ]] || fail "the chest closed while its cards turned"
[[ "$(screen 4)" == Main_Dialog ]] || fail "the chest stayed after its close button"
# The chest's rewards: a hundred coins, five gems and an energy; the other two cards cost ten gems.
[ "$(field 4 coins)" -eq $(($(field 1 coins) + 100)) ] || fail "the chest paid $(($(field 4 coins) - $(field 1 coins))) coins"
[ "$(field 4 gems)" -eq $(($(field 1 gems) + 5 - 10)) ] || fail "the chest changed the gems by $(($(field 4 gems) - $(field 1 gems)))"
tail -1 "$work/out" | grep -q '"errors":0' || fail "errors were logged"
