#!/usr/bin/env bash
# A late player buys the floor's spot and, while its coins fly to the floor, taps the play button, the settings and
# the wall's hammer. The home holds every tap until the coins have landed: the choice of styles opens over the home,
# no level starts beneath it, and the player leaves it by choosing a style. The home's controls, slid off the screen
# behind the choice, are not there to be tapped. Settling leaves a choice of styles as a player does. A shot of the
# flight and of the choice go to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# The play button, the settings and the wall's hammer, screen points from the bottom-left.
play='855 57'
settings='55 415'
wall='397 370'

late_save
"$drive" --seed 9 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
tap icon_button
wait 1
tap buy
wait 0.2
state
shot $out/buy-coins-fly.png
tap $play
wait 0.2
tap $settings
wait 0.2
tap $wall
wait 3
state
shot $out/buy-choice.png
tap SelectItemButton
wait 1
tap confirmButton
wait 3
settle
state
tap image
wait 2
state
settle
state
tap $wall
wait 1
tap buy
wait 3
state
settle
state
SCRIPT
    {
        tail -20 "$work/err"
        exit 1
    }
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# While the coins fly, none of the home's controls takes a tap, nor does the room: the spots chosen are the floor's,
# the floor's again and the wall's only when it is tapped at rest.
[[ $(line 1) != *'"M3"'* && $(line 1) != *'"Set"'* ]]
[ "$(grep -o 'select group: [a-z]*' "$work/err" | tr '\n' ' ')" = 'select group: floor select group: floor select group: wall ' ]
# The choice opened over the home, with no level begun and none of the home's controls to tap beside it.
line 2 | grep -q '"screen":"Main_Dialog","popup":"Decoration_Select"'
[[ $(line 2) != *'"M3"'* && $(line 2) != *'"Coins"'* ]]
[ "$(grep -c level_enter "$work/err")" -eq 0 ]
[ "$(grep -c MainSettingPanel "$work/err")" -eq 0 ]
# A style chosen, the player is home again at the same level.
line 3 | grep -q '"screen":"Main_Dialog","popup":""'
line 3 | grep -q '"level":13'
# The floor's choice opened again, and the wall's first choice after its purchase, are both left by settling, as a
# player leaves them: the one by its cancel button, the other by placing a style.
line 4 | grep -q '"popup":"Decoration_Select"'
line 5 | grep -q '"screen":"Main_Dialog","popup":""'
line 6 | grep -q '"popup":"Decoration_Select"'
line 7 | grep -q '"screen":"Main_Dialog","popup":""'
tail -1 "$work/out" | grep -q '"errors":0'
