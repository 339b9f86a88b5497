#!/usr/bin/env bash
# A late player places the floor's first style and, as soon as the home's buttons are back and before its story
# comes due, opens the backpack; then places the wall's first style and, at the same moment, enters decoration mode.
# Each style's story comes due meanwhile and waits: over the backpack it would leave that window open beneath it, and
# in decoration mode the guide that follows a story would point at controls the mode keeps off the screen. Once the
# window is closed, or the mode left, the story plays, and its end gives the home its controls back.
# Shots of the waiting stories' homes go to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# The first style of the spot whose buy bubble is next, confirmed: a style costs nothing beyond its spot, so its story
# comes due half a second later.
first_style() { printf '%s\n' "tap icon_button" "wait 1" "tap buy" "wait 3" "tap SelectItemButton" "wait 1" "tap confirmButton"; }

late_save
"$drive" --seed 9 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
$(first_style)
wait 0.4
tap Knapsack
wait 3
state
shot $out/story-waits-for-the-backpack.png
tap CloseButton
wait 1
state
settle
state
$(first_style)
wait 0.4
tap Decorate
wait 3
state
shot $out/story-waits-for-decoration-mode.png
tap Editor
wait 1
state
settle
state
SCRIPT
    fail "the late player's two styles and their stories did not play out"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
[ "$(grep -o 'select group: [a-z]*' "$work/err" | tr '\n' ' ')" = 'select group: floor select group: wall ' ]
# Each story waits beside the window or the mode, and plays once it is left, with nothing beneath it.
line 1 | grep -q '"screen":"Main_Dialog","popup":"Backpack"'
[[ $(line 1) != *'"continue"'* ]]
line 4 | grep -q '"screen":"Main_Dialog","popup":""'
line 4 | grep -q '"Editor"'
[[ $(line 4) != *'"continue"'* ]]
for story in 2 5; do
    line $story | grep -q '"screen":"Main_Story_Type_10","popup":""'
done
[ "$(grep -c "TriggerStory _currentStoryStep" "$work/err")" -eq 2 ]
# Read on, each gives the home back with its play button.
for home in 3 6; do
    line $home | grep -q '"screen":"Main_Dialog","popup":""'
    line $home | grep -q '"M3"'
done
[ "$(grep -c level_enter "$work/err")" -eq 0 ]
tail -1 "$work/out" | grep -q '"errors":0'
