#!/usr/bin/env bash
# On the third level the player spends the booster it unlocks, then, with none left, passes the gift offer for the
# gem offer and buys one for gems, each button tapped twice within a frame: one booster used, gems paid once. Leaving
# level after level spends the energy; with none left the play button offers an advert, and watching it gives the
# energy for one more level, which starts at once. Coins, gems and energy are the same after a restart.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
leave=$'tap setting\nwait 1\ntap exit\nuntil continue\ntap exit\nwait 4\nsettle'

"$drive" --seed 5 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until guestButton
tap guestButton
until ZGameLogic
wait 2
play
win
settle
play
win
settle
play
doubletap prop
wait 3
state
doubletap prop
wait 1
shot $out/tile-booster-gift-offer.png
doubletap closeButton
wait 1
state
shot $out/tile-booster-gem-offer.png
doubletap ctrlbuy
wait 1
state
shot $out/tile-booster-bought.png
doubletap Match3GetReward
wait 1
state
$leave
play
$leave
play
$leave
play
$leave
play
$leave
state
tap M3
wait 1
state
shot $out/tile-no-energy.png
tap REFILL
wait 1
doubletap watch
wait 4
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
"$drive" --seed 6 --now $((now + 600)) --size 1280x720 --data-dir "$work/data" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 2
settle
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|coins\|gems\|energy\|errors\)":[^,]*' | tr '\n' ' '; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
[[ "$(fields 1)" == '"screen":"Game_Dialog" "popup":"" "level":3 "coins":491 "gems":20 "energy":4 "errors":0 ' ]] ||
    fail "the booster was not used"
# The add button beside the booster shows while the stock is empty.
grep -q '"ButtonAddProp"' <(sed -n 1p "$work/out") || fail "the spent booster left a stock"
grep -q '"ctrlbuy"' <(sed -n 2p "$work/out") || fail "closing the gift offer did not show the gem offer"
[[ "$(fields 3)" == '"screen":"Game_Dialog" "popup":"Tile_GetReward" "level":3 "coins":491 "gems":0 "energy":4 "errors":0 ' ]] ||
    fail "the booster was not bought once for gems"
grep -q '"ButtonAddProp"' <(sed -n 4p "$work/out") && fail "the bought booster is not in stock"
[[ "$(fields 5)" == '"screen":"Main_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":0 "errors":0 ' ]] ||
    fail "leaving five levels did not spend the energy"
[[ "$(fields 6)" == '"screen":"Main_Dialog" "popup":"ADEnegy" "level":3 "coins":491 "gems":0 "energy":0 "errors":0 ' ]] ||
    fail "no energy did not offer an advert"
[[ "$(fields 7)" == '"screen":"Game_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":0 "errors":0 ' ]] ||
    fail "the advert's energy did not start the level"
[[ "$(fields 8)" == '"screen":"Main_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":0 "errors":0 ' ]] ||
    fail "the balances changed with the restart"
