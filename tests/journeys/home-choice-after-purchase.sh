#!/usr/bin/env bash
# A late player buys the floor's spot, places its first style and, while the style's beauty still flies, taps the
# floor again: its choice of styles opens and the floor's story runs over it. When the purchase is over and the story
# has been read on, the home's controls and the room's markers stay off the screen beside the choice, so no play button
# starts a level beneath it and no other spot opens beside it.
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
wait 1.5
tap image
wait 3
state
tap continue
wait 2
state
shot $out/choice-after-purchase.png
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
# The story runs over the floor's second choice.
line 1 | grep -q '"screen":"Main_Story_Type_10","popup":"Decoration_Select"'
# Story and purchase over, the choice stands alone over the home.
line 2 | grep -q '"screen":"Main_Dialog","popup":"Decoration_Select"'
for control in M3 Decorate Coins Diamond Life icon_button outline_button; do
    [[ $(line 2) != *"\"$control\""* ]]
done
[ "$(grep -c level_enter "$work/err")" -eq 0 ]
# Left by its cancel button, the choice gives the home its controls back.
line 3 | grep -q '"screen":"Main_Dialog","popup":""'
line 3 | grep -q '"M3"'
line 3 | grep -q '"icon_button"'
tail -1 "$work/out" | grep -q '"errors":0'
