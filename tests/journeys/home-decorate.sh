#!/usr/bin/env bash
# A new player, past the opening story and the naming, furnishes the sitting room: buys the sofa's spot as the guide
# shows and places a style other than the free one, plays the first level that the guide leads to, and back home
# changes the sofa for another style, thinks better of a third, buys the rug's spot, and runs short of coins for one
# more style. After a restart the room, the choices and the coins are as they were left.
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
shot $out/decorate-short.png
SCRIPT
cat "$work/first"
coins() { sed -n "${1}p" "$work/first" | grep -o '"coins":[0-9]*'; }
# The spot costs 55 and opens the choice; the second sofa costs 80; the first level pays 22; the third sofa costs 140;
# cancelling costs nothing.
sed -n 1p "$work/first" | grep -q '"popup":"Decoration_Select"'
[ "$(coins 1)" = '"coins":445' ]
[ "$(coins 2)" = '"coins":365' ]
[ "$(coins 3)" = '"coins":247' ]
[ "$(coins 4)" = '"coins":247' ]
sed -n 4p "$work/first" | grep -q '"popup":""'
# The rug's spot and its third style: 60 and 150, which leaves 37, too few for its second style at 90.
[ "$(coins 5)" = '"coins":37' ]
[ "$(coins 6)" = '"coins":37' ]
# Short of coins, the player is pointed at a level to earn more.
sed -n 6p "$work/first" | grep -q '"popup":"Common"'
tail -1 "$work/first" | grep -q '"errors":0'

"$drive" --seed 6 --now 1768395600 --size 1280x720 --data-dir "$work/data" >"$work/second" 2>"$work/second.err" <<SCRIPT
settle
state
shot $out/decorate-restarted.png
SCRIPT
cat "$work/second"
# The same coins, and both pieces of furniture in the room.
grep -q '"coins":37' "$work/second"
[ "$(grep -o '"image"' "$work/second" | wc -l)" -eq 2 ]
tail -1 "$work/second" | grep -q '"errors":0'
