#!/usr/bin/env bash
# A late player buys the floor's spot, places its first style and, before the style's story comes due, taps the floor
# again: its choice of styles opens. The floor's story, which comes due meanwhile, waits beside the choice, and
# when the purchase is over the home's controls and the room's markers stay off the screen beside it, so no play
# button starts a level beneath it and no other spot opens beside it. Left by its cancel button, the choice gives way
# to the story, and the story's end gives the home its controls back.
# A shot of the choice goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

late_save
"$drive" --seed 9 --now $now --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
tap icon_button
wait 1
tap buy
wait 3
tap SelectItemButton
wait 1
tap confirmButton
wait 0.2
tap image
wait 3
state
shot $out/choice-after-purchase.png
tap cancelButton
wait 1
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
[ "$(grep -o 'select group: [a-z]*' "$work/err" | tr '\n' ' ')" = 'select group: floor select group: floor ' ]
# The purchase over, the choice stands alone over the home, with the floor's story waiting.
line 1 | grep -q '"screen":"Main_Dialog","popup":"Decoration_Select"'
for control in M3 Decorate Coins Diamond Life icon_button outline_button continue; do
    [[ $(line 1) != *"\"$control\""* ]]
done
[ "$(grep -c level_enter "$work/err")" -eq 0 ]
# Left by its cancel button, the choice gives way to the story, with nothing beneath it.
line 2 | grep -q '"screen":"Main_Story_Type_10","popup":""'
# The story read on, the home has its controls back.
line 3 | grep -q '"screen":"Main_Dialog","popup":""'
line 3 | grep -q '"M3"'
line 3 | grep -q '"icon_button"'
tail -1 "$work/out" | grep -q '"errors":0'
