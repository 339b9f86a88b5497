#!/usr/bin/env bash
# A late player buys the wall's spot, places its first style and presses play as soon as the button is back, before
# the wall's story comes due. The story does not open over the level, whose scene would take its window away with the
# story still running: it waits for the home screen. Back from the level, the story plays at home and the home's HUD
# comes back with it.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# The wall's hammer, a screen point from the bottom-left.
wall='397 370'

late_save
"$drive" --seed 13 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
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
state
win
settle
state
SCRIPT
    {
        tail -20 "$work/err"
        exit 1
    }
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# The level began with no story over it.
line 1 | grep -q '"screen":"Game_Dialog","popup":""'
[ "$(grep -c level_enter "$work/err")" -eq 1 ]
grep -q 'Story waits for the home screen: furniture_202' "$work/err"
# Back home, the story has played and the play button is there to press.
line 2 | grep -q '"screen":"Main_Dialog","popup":""'
line 2 | grep -q '"M3"'
[ "$(grep -c 'TriggerStoryStep, dlg name = Main_Story' "$work/err")" -ge 1 ]
line 2 | grep -q '"errors":0'
