#!/usr/bin/env bash
# A late player buys the floor's spot and, while its coins fly to the floor, presses the back key twice and taps the
# play button. The clear mask that holds the home holds the back key too: no quit notice opens, which closing would
# take the mask down with it, so no level starts beneath the choice of styles that opens when the coins land. Once a
# style is placed, the back key asks to quit again.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# The play button, a screen point from the bottom-left.
play='855 57'

late_save
"$drive" --seed 9 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
tap icon_button
wait 1
tap buy
back
wait 0.1
state
back
wait 0.2
tap $play
wait 0.1
tap $play
wait 0.1
tap $play
wait 3
state
tap SelectItemButton
wait 1
tap confirmButton
wait 3
settle
back
wait 1
state
SCRIPT
    {
        tail -20 "$work/err"
        exit 1
    }
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# While the coins fly, the back key opens nothing.
line 1 | grep -q '"screen":"Main_Dialog","popup":""'
# The choice opened over the home, with no level begun.
line 2 | grep -q '"screen":"Main_Dialog","popup":"Decoration_Select"'
[ "$(grep -c level_enter "$work/err")" -eq 0 ]
# At rest again, the back key asks to quit.
line 3 | grep -q '"screen":"Main_Dialog","popup":"Exit"'
line 3 | grep -q '"errors":0'
