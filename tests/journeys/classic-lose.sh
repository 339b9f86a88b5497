#!/usr/bin/env bash
# A player launched into the classic mode plays a page of three moves whose goals are out of reach: out of moves, the
# player buys five more on the continue window, runs out again and gives up; the restart window that follows plays the
# player's level again for one energy, whose settings lead to the leave confirmation. Playing on, the player leaves
# through the settings while the chain of a swap still runs: the level ends once, home. A shot of each window goes to
# the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won
"$drive" --seed 4 --now $((now + 600)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the classic level was not lost through its windows"
until ZGameLogic
wait 4
tap close
wait 1
classic $here/pages/three-moves.json
state
lose
wait 1
state
shot $out/classic-continue.png
tap buy
wait 3
state
shot $out/classic-continued.png
lose
wait 1
tap close
wait 2
state
shot $out/classic-restart.png
tap play
wait 4
state
tap settings
wait 1
shot $out/classic-settings.png
tap home
wait 1
state
shot $out/classic-leave.png
tap play
wait 1
state
swap
tap settings
wait 1
tap home
wait 1
tap end
wait 5
state
SCRIPT
cat "$work/out"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|level\|gems\|energy\|errors\)":[^,]*' | tr '\n' ' '; }
# The page is started as Play starts a level, for one energy.
[[ "$(fields 1)" == '"screen":"Game_Erase_Dialog" "level":2 "gems":20 "energy":4 "errors":0 ' ]] || fail "the page did not start"
[[ "$(fields 2)" == '"screen":"Game_Continue_Dialog" "level":2 "gems":20 "energy":4 "errors":0 ' ]] ||
    fail "running out of moves did not offer a continue"
[[ "$(fields 3)" == '"screen":"Game_Erase_Dialog" "level":2 "gems":11 "energy":4 "errors":0 ' ]] ||
    fail "the continue did not cost nine gems and play on"
[[ "$(fields 4)" == '"screen":"Game_Lose_Restart_Dialog" "level":2 "gems":11 "energy":4 "errors":0 ' ]] ||
    fail "giving up did not offer a restart"
[[ "$(fields 5)" == '"screen":"Game_Erase_Dialog" "level":2 "gems":11 "energy":3 "errors":0 ' ]] ||
    fail "the restart did not play the level again for one energy"
[[ "$(fields 6)" == '"screen":"Game_End_Confirm_Dialog" '* ]] || fail "the settings did not lead to the leave confirmation"
[[ "$(fields 7)" == '"screen":"Game_Erase_Dialog" "level":2 "gems":11 "energy":3 "errors":0 ' ]] ||
    fail "playing on did not close the confirmation and the settings"
# Leaving while the chain runs ends the level once: home, with no window of a won or a lost level and nothing paid.
[[ "$(fields 8)" == '"screen":"Game_Start_Dialog" "level":2 "gems":11 "energy":3 "errors":0 ' ]] ||
    fail "leaving in the middle of a chain did not end the level once and return home"
