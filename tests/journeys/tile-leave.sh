#!/usr/bin/env bash
# A new player follows the guides to the first level and through its guide on the tiles; then leaving the level from
# the HUD's menu asks first; keeping on playing closes the question, and leaving (tapped twice)
# ends the level once, with the energy it cost spent. Coins, gems, energy and the level are the same after a restart.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now=1768392000

"$drive" --seed 5 --now $now --size 1024x768 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
until guestButton
tap guestButton
until ZAccountLogic
wait 3
settle
tap setting
wait 1
tap exit
until continue
state
tap continue
wait 1
state
tap exit
until continue
tap exit
tap exit
wait 4
state
SCRIPT
"$drive" --seed 6 --now $((now + 600)) --size 1024x768 --data-dir "$work/data" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 2
settle
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
cat "$work/out"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(level\|coins\|gems\|energy\|errors\|popup\)":[^,]*' | tr '\n' ' '; }
[[ "$(fields 1)" == '"popup":"Tile_End_Game" "level":1 "coins":445 "gems":20 "energy":4 "errors":0 ' ]]
[[ "$(fields 2)" == '"popup":"" "level":1 "coins":445 "gems":20 "energy":4 "errors":0 ' ]]
[[ "$(fields 3)" == '"popup":"" "level":1 "coins":445 "gems":20 "energy":4 "errors":0 ' ]]
grep -q '"screen":"Game_Dialog"' <(sed -n 2p "$work/out")
! grep -q '"screen":"Game_Dialog"' <(sed -n 3p "$work/out")
# The same after a restart on the same data folder, back at home.
[[ "$(fields 4)" == '"popup":"" "level":1 "coins":445 "gems":20 "energy":4 "errors":0 ' ]]
! grep -q '"screen":"Game_Dialog"' <(sed -n 4p "$work/out")
