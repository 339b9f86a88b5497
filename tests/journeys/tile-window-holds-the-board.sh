#!/usr/bin/env bash
# A new player moved on to level 9 opens the booster offer from the board's add button and, beside the window, taps
# the board's menu button and one of its tiles. The window holds both taps: the menu stays shut and no tile goes to the
# bar. Closing the gift offer brings the booster's own offer, whose advert pays a booster; the window of the booster
# just bought goes on a tap, and play goes on. Shots of the offer and of the booster bought go to the folder given
# second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# Screen points from the bottom-left at 960x540, beside the window: the board's menu button and a free tile at the
# right of the level's lowest row.
menu='55 493'
tile='765 93'

moved_on_to_level 9 --tile-levels
"$drive" --seed 5 --now $((now + 600)) --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
play
state
tap ButtonAddProp
wait 1
tap $menu
tap $tile
wait 1
state
shot $out/offer.png
tap closeButton
wait 1.5
tap ctrlopen
wait 2
tap watch
wait 2
state
shot $out/booster-bought.png
settle
state
SCRIPT
    fail "the run stopped"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
line 1 | grep -q '"screen":"Game_Dialog","popup":"","level":9'
line 2 | grep -q '"popup":"Tile_BuyProps","level":9'
# Neither tap reached the board: no tile was taken, and its menu stayed shut.
[ "$(grep -c 'audioName:click_tile' "$work/err")" -eq 0 ]
line 3 | grep -q '"popup":"Tile_GetReward","level":9'
line 4 | grep -q '"screen":"Game_Dialog","popup":"","level":9'
[[ $(line 4) != *'"volume"'* ]]
# The booster bought stands in place of its add button.
[[ $(line 4) == *'"prop"'* && $(line 4) != *'"ButtonAddProp"'* ]]
tail -1 "$work/out" | grep -q '"errors":0'
