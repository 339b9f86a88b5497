#!/usr/bin/env bash
# A player who has won the first level comes back launched into the classic mode. The usual start-up arrives home,
# which opens the pre-game of the player's level; Play starts it under the classic HUD, the level is won through drags
# on the board, and Continue on the level-complete window leads home, which opens the next pre-game. The HUD is also
# looked at on a squarer and on a wider screen. A page of every piece is shown on the board as it is drawn. A shot of
# each window goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won state
"$drive" --seed 6 --now $((now + 600)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the classic level was not played through its windows"
until ZGameLogic
wait 4
state
shot $out/classic-pre-game.png
tap play
wait 0.5
shot $out/classic-target-display.png
wait 3
state
shot $out/classic-hud-1280x720.png
win
state
wait 2
shot $out/classic-level-complete.png
tap continue
wait 5
state
shot $out/classic-home-next-pre-game.png
SCRIPT
for size in 1024x768 1680x720; do
    "$drive" --seed 7 --now $((now + 1200)) --size $size --start classic --data-dir "$work/data" >>"$work/out" \
        2>>"$work/err" <<SCRIPT || fail "the classic level did not start on a $size screen"
until ZGameLogic
wait 4
tap play
wait 4
state
shot $out/classic-hud-$size.png
SCRIPT
done
"$drive" --seed 5 --now $((now + 1800)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the page of every piece was not shown"
until ZGameLogic
wait 4
tap close
wait 1
classic $here/pages/every-piece.json
wait 2
shot $out/classic-every-piece.png
state
SCRIPT
cat "$work/out"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|level\|coins\|energy\|errors\)":[^,]*' | tr '\n' ' '; }
# Around the first level the guides have the player buy the sofa, which costs part of the coins.
[[ "$(fields 1)" == '"screen":"Main_Dialog" "level":2 "coins":467 "energy":5 "errors":0 ' ]] || fail "the first level did not pay"
[[ "$(fields 2)" == '"screen":"Game_Start_Dialog" "level":2 "coins":467 "energy":5 "errors":0 ' ]] ||
    fail "the classic launch did not open the pre-game"
[[ "$(fields 3)" == '"screen":"Game_Erase_Dialog" "level":2 "coins":467 "energy":4 "errors":0 ' ]] ||
    fail "Play did not spend one energy and start the level under the classic HUD"
# The second level pays its 24 coins once.
[[ "$(fields 4)" == '"screen":"Game_Level_Complete_Dialog" "level":3 "coins":491 '* ]] ||
    fail "the won level did not say so and pay"
[[ "$(fields 5)" == '"screen":"Game_Start_Dialog" "level":3 "coins":491 '* ]] ||
    fail "Continue did not lead home to the next pre-game"
[[ "$(fields 6)" == '"screen":"Game_Erase_Dialog" '* ]] || fail "the squarer screen showed no classic HUD"
[[ "$(fields 7)" == '"screen":"Game_Erase_Dialog" '* ]] || fail "the wider screen showed no classic HUD"
