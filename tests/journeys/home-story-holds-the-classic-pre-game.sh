#!/usr/bin/env bash
# A late player, launched into the classic mode, places the wall's first style and plays a level before the wall's
# story comes due; the story waits for the home screen. Back home, the story plays first: the next level's pre-game,
# which the classic launch opens at home, waits until it has ended, or its Play would take the player into a level
# with the story still running, and the home would come back from it without its HUD for good.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# The wall's hammer, a screen point from the bottom-left.
wall='397 370'

late_save
"$drive" --seed 11 --now $now --size 960x540 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle play
tap close
wait 2
tap $wall
wait 1
tap buy
wait 3
tap SelectItemButton
wait 1
tap confirmButton
until M3
tap M3
wait 3
win
tap Match3Win
wait 3
tap close
wait 3
tap Match3RewardPanel
wait 15
state
settle play
state
tap close
wait 3
state
SCRIPT
    fail "the late player's level and the story after it did not play out"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
grep -q 'Story waits for the home screen: furniture_202' "$work/err"
# Back home, the story plays with the HUD hidden, and the pre-game has not opened over it.
[ "$(grep -c 'TriggerStoryStep, dlg name = Main_Story' "$work/err")" -ge 1 ]
line 1 | grep -q '"screen":"Main_Story'
[[ $(line 1) != *'"play"'* ]]
[[ $(line 1) != *'"M3"'* ]]
# Once the story has ended, the pre-game opens; closed, it leaves the home with its HUD.
line 2 | grep -q '"screen":"Game_Start_Dialog"'
line 3 | grep -q '"screen":"Main_Dialog","popup":""'
line 3 | grep -q '"M3"'
line 3 | grep -q '"errors":0'
