#!/usr/bin/env bash
# A new player wins the first level; the save then moves on to the tenth, which carries the mystery gift and
# announces it at its start. The tenth is still in the band of levels that offers no gift, so its reward panel, in its
# mystery gift layout, follows the win banner. Early in a segment of the next band a win offers a gift on an even
# chance; the seed of the second launch deals one after each of the next three wins, each a window of the band's
# rotation in the order that the seed deals: the bonus gift, opened by a watched advert that pays its two rewards at
# once; the roulette choice, left at once for the closing advert; the card gift, a card picked and its advert watched,
# whose prize (one of that band's pools) the "you got" window pays on its tap. Each gift leads on to the level's reward
# panel. Every button of the gift road is tapped twice within a frame; coins, gems and energy are right after each
# level and after a restart. A shot of each window goes to the folder given third.
set -euo pipefail
drive=$1
advance=$2
shots=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"
now=1768392000

"$drive" --seed 5 --now $now --size 1280x720 --data-dir "$work/data" >"$work/first" 2>"$work/first.err" <<SCRIPT ||
settle
play
win
state
shot $out/gifts-win-banner.png
wait 3.5
settle Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
state
SCRIPT
    { cat "$work/first"; tail -5 "$work/first.err"; exit 1; }
"$advance" --data-dir "$work/data" --level 10 --now $now

# The script of the second launch, and the name of each state line that it prints, in order.
names=()
state() {
    names+=("$1")
    echo state
}
# A level won up to the window that follows its win banner.
won() {
    printf 'win\n'
    state "$1-banner"
    printf 'wait 3.5\n'
    state "$1-gift"
}
# From the gift window's end: the reward panel, shown and tapped, and home again.
reward() {
    printf 'until Match3RewardPanel\nwait 2.5\n'
    state "$1-reward"
    printf 'shot %s\ndoubletap Match3RewardPanel\nwait 4\nsettle\n' "$out/gifts-$1-reward.png"
    state "$1-home"
}
card() {
    won "$1"
    printf 'shot %s\ndoubletap card0\nuntil watch\ntap watch\nwait 1.2\nshot %s\n' \
        "$out/gifts-card.png" "$out/gifts-card-turned.png"
    printf 'until Match3GetReward\nwait 0.5\nshot %s\n' "$out/gifts-card-got.png"
    state "$1-got"
    printf 'doubletap Match3GetReward\n'
    state "$1-paid"
    reward "$1"
}
bonus() {
    won "$1"
    printf 'shot %s\ndoubletap openButton\nuntil watch\ntap watch\nwait 2.5\nshot %s\n' \
        "$out/gifts-bonus.png" "$out/gifts-bonus-open.png"
    state "$1-opened"
    printf 'doubletap Match3BonusGift\n'
    reward "$1"
}
roulette() {
    won "$1"
    printf 'shot %s\ndoubletap close\nsettle Match3RewardPanel\n' "$out/gifts-roulette.png"
    reward "$1"
}
# A level whose win offers no gift.
none() {
    won "$1"
    reward "$1"
}
order=(none bonus roulette card)
{
    echo settle
    state start
    for gift in "${order[@]}"; do
        printf 'play\n'
        "$gift" "$gift"
    done
} >"$work/script"
printf '%s\n' "${names[@]}" >"$work/names"

"$drive" --seed 142 --now $((now + 600)) --size 1280x720 --data-dir "$work/data" <"$work/script" >"$work/out" \
    2>"$work/err" || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
"$drive" --seed 6 --now $((now + 1200)) --size 1280x720 --data-dir "$work/data" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
settle
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
echo restarted >>"$work/names"

fail() { cat "$work/out"; echo "$1"; exit 1; }
line() {
    local n
    n=$(grep -nx -- "$1" "$work/names" | cut -d: -f1)
    [[ -n "$n" ]] || fail "no state line named $1"
    sed -n "${n}p" "$work/out"
}
field() { line "$1" | grep -o "\"$2\":\"\?[A-Za-z0-9_]*" | sed 's/.*://; s/"//g'; }
# Coins, gems and energy of a state line, and their differences between two.
purse() { echo "$(field "$1" coins) $(field "$1" gems) $(field "$1" energy)"; }
gained() {
    local a b
    read -r -a a <<<"$(purse "$1")"
    read -r -a b <<<"$(purse "$2")"
    echo "$((b[0] - a[0])) $((b[1] - a[1]))"
}

grep -q '"popup":"Tile_Win"' "$work/first" || { cat "$work/first"; echo "the first level was not won"; exit 1; }
[[ "$(field start level)" == 10 ]] || fail "the save did not move on to level 10"
[[ "$(grep -c '^info: Tile_Mystery_Gift$' "$work/err")" == 1 ]] || fail "the tenth level did not announce its gift once"

# The level before each gift, and its basic coins.
before=start
basic=(40 42 44 46)
level=10
for i in "${!order[@]}"; do
    gift=${order[$i]}
    [[ "$(field "$gift-banner" popup)" == Tile_Win && "$(field "$gift-banner" level)" == $((level + 1)) ]] ||
        fail "level $level was not won"
    [[ "$(field "$gift-banner" energy)" == "$(field "$before" energy)" ]] ||
        fail "the win of level $level did not give its energy back"
    # Without a gift window the reward panel follows the banner at once.
    [[ $gift == none || "$(gained "$before" "$gift-gift")" == "0 0" ]] || fail "level $level paid before its reward panel"
    case $gift in
    none)
        [[ "$(field none-gift popup)" != Tile_Card_Gift && "$(field none-gift popup)" != Tile_Bonus_Gift &&
            "$(field none-gift popup)" != RouletteSelect ]] || fail "level $level offered a gift"
        paid=$before
        ;;
    card)
        [[ "$(field card-gift popup)" == Tile_Card_Gift ]] || fail "level $level offered no card gift"
        [[ "$(field card-got popup)" == Tile_GetReward && "$(gained "$before" card-got)" == "0 0" ]] ||
            fail "the picked card paid before its window was tapped"
        # One prize of the pools of the band of levels 11 to 60.
        prize=$(gained card-got card-paid)
        [[ "$prize" =~ ^(30 0|60 0|0 2|0 5)$ ]] || fail "the picked card paid $prize, not one prize of its band"
        paid=card-paid
        ;;
    bonus)
        [[ "$(field bonus-gift popup)" == Tile_Bonus_Gift ]] || fail "level $level offered no bonus gift"
        [[ "$(gained "$before" bonus-opened)" =~ ^(20|40)\ 1$ ]] ||
            fail "the bonus gift did not pay its two rewards of its band"
        paid=bonus-opened
        ;;
    roulette)
        [[ "$(field roulette-gift popup)" == RouletteSelect ]] || fail "level $level offered no roulette choice"
        paid=$gift-gift
        ;;
    esac
    [[ "$(field "$gift-reward" popup)" == Tile_Reward ]] || fail "the $gift gift did not lead to the level's reward"
    earned=$(gained "$paid" "$gift-reward")
    # The tenth level's mystery gift comes on top of its coins, and it may be coins or gems too.
    if ((level == 10)); then
        read -r coins gems <<<"$earned"
        ((coins >= basic[i] && gems >= 0)) || fail "the reward panel of level $level paid $earned"
    else
        [[ "$earned" == "${basic[$i]} 0" ]] || fail "the reward panel of level $level paid $earned, not its coins once"
    fi
    [[ "$(field "$gift-home" popup)" == "" && "$(gained "$gift-reward" "$gift-home")" == "0 0" ]] ||
        fail "going home after level $level paid again or left a window open"
    before=$gift-home
    level=$((level + 1))
done
[[ "$(purse restarted)" == "$(purse "$before")" && "$(field restarted level)" == "$level" ]] ||
    fail "coins, gems, energy or the level changed over the restart"
grep -q '"errors":0' <(tail -1 "$work/out") || fail "errors were logged"
