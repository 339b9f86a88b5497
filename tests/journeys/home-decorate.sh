#!/usr/bin/env bash
# A new player, past the opening story and the naming, furnishes the sitting room: buys the sofa's spot as the guide
# shows and places its second style, plays the first level that the guide leads to, and back home changes the sofa for
# another style, thinks better of a third, buys the rug's spot and places its third style, then changes the rug for its
# second. Only the spots cost coins: every style of a bought spot is the player's. After a restart the room, the
# choices and the coins are as they were left.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# The three styles of the choice window, which stands at the left edge for the sofa and the rug: two in its first
# row, one in its second; and a point of the rug beside the sofa; screen points from the bottom-left.
first='122 415'
second='286 415'
third='122 251'
rug='430 80'
# The sofa's spot, where the guide points, and a point of the sofa's back above the rug's empty spot, which covers the
# sofa's middle.
sofa='640 200'
sofaBack='560 230'

"$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/first" 2>"$work/first.err" <<SCRIPT
until guestButton
tap guestButton
until ZGameLogic
wait 2
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 3
tap buttonOk
wait 3
tap continue
wait 3
shot $out/decorate-bare.png
tap $sofa
wait 1.5
shot $out/decorate-bubble.png
tap buy
wait 3
state
shot $out/decorate-choice.png
tap $second
wait 1
tap confirmButton
wait 3
settle
state
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
tap $sofaBack
wait 3
tap $third
wait 1
tap confirmButton
wait 3
state
shot $out/decorate-changed.png
tap $sofaBack
wait 3
tap $first
wait 1
tap cancelButton
wait 3
state
shot $out/decorate-cancelled.png
tap icon_button
wait 1
tap buy
wait 3
tap $third
wait 1
tap confirmButton
wait 3
settle
state
tap $rug
wait 3
tap $second
wait 1
tap confirmButton
wait 3
state
shot $out/decorate-rug-changed.png
SCRIPT
cat "$work/first"
coins() { sed -n "${1}p" "$work/first" | grep -o '"coins":[0-9]*'; }
# The spot costs 55 and opens the choice; its styles cost nothing more; the first level pays 22; cancelling costs
# nothing.
sed -n 1p "$work/first" | grep -q '"popup":"Decoration_Select"'
[ "$(coins 1)" = '"coins":445' ]
[ "$(coins 2)" = '"coins":445' ]
[ "$(coins 3)" = '"coins":467' ]
[ "$(coins 4)" = '"coins":467' ]
sed -n 4p "$work/first" | grep -q '"popup":""'
# The rug's spot costs 60; its styles, and changing them, nothing.
[ "$(coins 5)" = '"coins":407' ]
[ "$(coins 6)" = '"coins":407' ]
sed -n 6p "$work/first" | grep -q '"popup":""'
tail -1 "$work/first" | grep -q '"errors":0'

"$drive" --seed 6 --now 1768395600 --size 1280x720 --data-dir "$work/data" >"$work/second" 2>"$work/second.err" <<SCRIPT
settle
state
shot $out/decorate-restarted.png
SCRIPT
cat "$work/second"
# The same coins, and both pieces of furniture in the room.
grep -q '"coins":407' "$work/second"
[ "$(grep -o '"image"' "$work/second" | wc -l)" -eq 2 ]
tail -1 "$work/second" | grep -q '"errors":0'
