#!/usr/bin/env bash
# A new player, once through the opening story, the naming and the guides of the first furniture and of the play
# button, which lead to the first tile level, wins it through taps: the win banner, then the reward panel, which pays
# the level's coins once however often it is tapped, and the way home. The energy spent on the level comes back with
# the win.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

now=1768392000

"$drive" --seed 5 --now $now --size 1024x768 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
until guestButton
tap guestButton
until ZAccountLogic
wait 3
settle
state
win
shot $out/tile-win.png
state
until Match3RewardPanel
wait 1
shot $out/tile-reward.png
state
tap Match3RewardPanel
tap Match3RewardPanel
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
# On the board, the spot that the guide had bought paid for and the level's energy spent.
[[ "$(fields 1)" == '"popup":"" "level":1 "coins":445 "gems":20 "energy":4 "errors":0 ' ]]
[[ "$(fields 2)" == *'"popup":"Tile_Win"'* ]]
# The first level's 22 coins, paid when the panel shows.
[[ "$(fields 3)" == '"popup":"Tile_Reward" "level":2 "coins":467 "gems":20 "energy":5 "errors":0 ' ]]
# Home again, paid once, with no window left open.
[[ "$(fields 4)" == '"popup":"" "level":2 "coins":467 "gems":20 "energy":5 "errors":0 ' ]]
# The same after a restart on the same data folder.
[[ "$(fields 5)" == '"popup":"" "level":2 "coins":467 "gems":20 "energy":5 "errors":0 ' ]]
