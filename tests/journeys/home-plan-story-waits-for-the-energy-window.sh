#!/usr/bin/env bash
# A new player wins the first level, closes the plans' first guided visit and, before its story comes due, opens the
# energy window and presses its play button. The story does not open over the energy window, whose play button would
# start the level beneath it and leave the story running without its window, so that the home came back from the level
# with its room and nothing else: it waits, and once the level has begun it waits for the home screen. Back from the
# level, it plays there, and its end gives the home its controls back. A second new player leaves the plans' first
# visit with the back key, and its story comes with the next visit. The home's shot goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# Script lines: a new player settles in, wins the first level and comes home to the plans' first guided visit.
to_the_plans() { printf '%s\n' "settle" "win" "settle BluePrintPanel" "wait 2"; }

"$drive" --seed 8020 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(to_the_plans)
tap BluePrintPanel
until Life
tap Life
wait 1
state
tap buttonGoChallenge
wait 3
state
win
until Match3RewardPanel
tap Match3RewardPanel
wait 10
state
tap continue
wait 3
state
shot $out/home-after-the-plans-story.png
SCRIPT
    fail "the plans, the energy window and the level did not play out"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# Beside the energy window the story waits, and the level begins with no story over it.
line 1 | grep -q '"screen":"Main_Dialog","popup":"Energy"'
[[ $(line 1) != *'"continue"'* ]]
line 2 | grep -q '"screen":"Game_Dialog","popup":""'
grep -q 'Story waits for the home screen: new_blueprint_2' "$work/err"
# Back home the story plays, and read on it leaves the home with its play button and counters.
line 3 | grep -q '"screen":"Main_Story_Type_10","popup":""'
line 4 | grep -q '"screen":"Main_Dialog","popup":""'
for control in M3 Set Life Coins Diamond; do
    line 4 | grep -q "\"$control\""
done
[ "$(grep -c 'TriggerStory _currentStoryStep 148' "$work/err")" -eq 1 ]
line 4 | grep -q '"errors":0'

# Left with the back key, the first visit is not over: the plans show their guide again when next opened, and a tap
# then hands over to the story.
"$drive" --seed 8020 --now $now --size 960x540 --data-dir "$work/back" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(to_the_plans)
back
wait 2
state
tap Blueprint
wait 3
tap BluePrintPanel
wait 2
state
SCRIPT
    fail "the plans were not left with the back key and opened again"
cat "$work/out"
line 1 | grep -q '"screen":"Main_Dialog","popup":""'
line 2 | grep -q '"screen":"Main_Story_Type_10","popup":""'
[ "$(grep -c 'ForceTriggerStory _currentStoryStep 148' "$work/err")" -eq 1 ]
line 2 | grep -q '"errors":0'
