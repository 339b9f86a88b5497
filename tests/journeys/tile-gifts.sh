#!/usr/bin/env bash
# A new player wins the first twelve tile levels in a row. The fifth and the tenth carry the mystery gift, which each
# announces at its start once; from the eleventh level on a won level offers a gift window: the roulette choice first,
# left at once, then the bonus gift, opened by a watched advert that pays its two rewards at once, then the card gift,
# a card picked and its advert watched, whose reward the "you got" window pays on its tap. Each gift leads on to the
# level's reward panel, and coins and gems are right after each.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"

# A level won, its win banner left to close by itself, and whatever follows it answered in a hurry up to the reward
# panel, which is tapped; home again.
level() {
    printf 'play\nwin\nstate\nwait 3.5\nstate\nshot %s\nsettle Match3RewardPanel\nwait 1\ntap Match3RewardPanel\nwait 4\nsettle\nstate\n' "$1"
}
# A level won up to its gift window.
gift() {
    printf 'play\nwin\nstate\nwait 3.5\nstate\nshot %s\n' "$1"
}
# From the gift window's end: the reward panel tapped, and home again.
reward() {
    printf 'until Match3RewardPanel\nstate\nwait 1\ntap Match3RewardPanel\nwait 4\nsettle\nstate\n'
}

{
    echo settle
    # The first level's win banner too.
    printf 'play\nwin\nstate\nshot %s\nwait 3.5\nstate\nshot %s\nsettle Match3RewardPanel\nwait 1\ntap Match3RewardPanel\nwait 4\nsettle\nstate\n' \
        "$out/gifts-win-banner.png" "$out/gifts-level1.png"
    for n in $(seq 2 10); do level "$out/gifts-level$n.png"; done
    # The eleventh level: the bonus gift, opened.
    gift "$out/gifts-bonus.png"
    printf 'tap openButton\nuntil buttonTwo1\ntap buttonTwo1\nwait 2.5\nstate\nshot %s\ntap Match3BonusGift\n' \
        "$out/gifts-bonus-open.png"
    reward
    # The twelfth level: the card gift, its first card picked.
    gift "$out/gifts-card.png"
    printf 'tap card0\nuntil buttonTwo1\ntap buttonTwo1\nuntil Match3GetReward\nwait 0.5\nstate\nshot %s\n' \
        "$out/gifts-card-got.png"
    printf 'tap Match3GetReward\n'
    reward
} >"$work/script"

"$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/data" <"$work/script" >"$work/out" 2>"$work/err" ||
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
field() { sed -n "$1p" "$work/out" | grep -o "\"$2\":\"\?[A-Za-z0-9_]*" | sed 's/.*://; s/"//g'; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
# Three states a plain level: the banner, what follows it, home.
for n in $(seq 1 10); do
    [[ "$(field $((3 * n - 2)) popup)" == Tile_Win && "$(field $((3 * n)) level)" == $((n + 1)) ]] ||
        fail "level $n was not won"
done
[[ "$(grep -c '^info: Tile_Mystery_Gift$' "$work/err")" == 2 ]] || fail "the mystery gift was not announced at 5 and 10"
[[ "$(field 29 popup)" == RouletteSelect ]] || fail "the tenth level offered no roulette choice"
home=$(field 30 coins)
gems=$(field 30 gems)
[[ "$home" == $(($(field 27 coins) + 40)) ]] || fail "leaving the roulette choice did not pay the level once"
[[ "$(field 32 popup)" == Tile_Bonus_Gift ]] || fail "the eleventh level offered no bonus gift"
opened=$(field 33 coins)
[[ "$(field 33 gems)" == $((gems + 1)) ]] && ((opened == home + 20 || opened == home + 40)) ||
    fail "the bonus gift did not pay its two rewards"
[[ "$(field 34 popup)" == Tile_Reward && "$(field 35 coins)" == $((opened + 42)) ]] ||
    fail "the bonus gift did not lead to the level's reward, paid once"
[[ "$(field 37 popup)" == Tile_Card_Gift ]] || fail "the twelfth level offered no card gift"
[[ "$(field 38 popup)" == Tile_GetReward && "$(field 38 coins)" == "$(field 35 coins)" ]] ||
    fail "the picked card paid before its window was tapped"
[[ "$(field 39 popup)" == Tile_Reward ]] || fail "the card gift did not lead to the level's reward"
tail -1 "$work/out" | grep -q '"errors":0' || fail "errors were logged"
