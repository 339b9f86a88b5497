#!/usr/bin/env bash
# A new player, launched into the classic mode, wins its first level there and comes back in the same mode; at once,
# before the home has opened the next level's pre-game, the plans open for their first visit, as a quick tap on them
# would. The pre-game waits beside the plans, as it waits for a story or a guide: opened there, it stood in the plans'
# way with both windows taking taps. Closed, the plans give the home to their story a moment later, after the window
# has gone: the pre-game waits for that story too, and for the guide and the purchase's story that follow it, and
# opens alone once they are over. Opened in the moment between, it stood beneath each story as it started.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won
now=$((now + 600))
"$drive" --seed 5 --now $now --size 1280x720 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle play
tap play
wait 3
win
settle
SCRIPT
    fail "the first classic level was not won"
now=$((now + 600))
"$drive" --seed 5 --now $now --size 1280x720 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
popup BluePrint
wait 3
state
shot $out/pre-game-waits-beside-the-plans.png
tap BluePrintPanel
wait 0.5
state
wait 2.5
state
shot $out/pre-game-waits-for-the-plans-story.png
settle
state
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle play
state
shot $out/pre-game-after-the-stories-and-the-guide.png
SCRIPT
    fail "the plans and what follows them did not play out"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# Beside the plans, no pre-game.
line 1 | grep -q '"screen":"Main_Dialog","popup":"BluePrint"'
[[ $(line 1) != *'"play"'* ]]
# The plans gone and their story not yet begun, still none; then the story plays on the home alone.
line 2 | grep -q '"screen":"Main_Dialog","popup":""'
[[ $(line 2) != *'"play"'* ]]
line 3 | grep -q '"screen":"Main_Story_Type_10","popup":""'
[[ $(line 3) != *'"play"'* ]]
# The guide after the purchase's story leads to the home's play button, whose level starts with no pre-game over it.
line 4 | grep -q '"screen":"Game_Dialog"'
[ "$(grep -c 'TriggerStory _currentStoryStep' "$work/err")" -eq 2 ]
# Back home, the pre-game opens once, alone.
[ "$(grep -c 'Push: Game_Start_Dialog' "$work/err")" -eq 1 ]
line 5 | grep -q '"screen":"Game_Start_Dialog","popup":""'
[[ $(line 5) != *'"continue"'* ]]
[[ $(line 5) != *'"IntroMaskLayer"'* ]]
line 5 | grep -q '"errors":0'
