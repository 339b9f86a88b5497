#!/usr/bin/env bash
# A new player at the first wall guide taps the energy counter, which the top of the guide's light reaches: the counter
# opens nothing, since only the wall's spot is lit for that step, and the guide goes on from the wall as before. A shot
# of the light over the counter goes to the folder given second.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"
sofa='640 312'
wall='640 600'
firstStyle='122 415'

"$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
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
tap 100 300
wait 1
tap $sofa
wait 1.5
tap buy
wait 2
tap $firstStyle
wait 1
tap confirmButton
wait 3
tap continue
wait 2
tap 640 360
wait 2
tap 100 400
wait 1
tap M3
wait 6
win
tap Match3Win
wait 3
tap Match3RewardPanel
wait 8
tap continue
wait 5
tap BluePrintPanel
wait 4
tap continue
wait 3
shot $out/guide-light-over-counter.png
tap Life
wait 2
state
tap $wall
wait 1.5
tap buy
wait 2
tap $firstStyle
wait 1
tap confirmButton
wait 3
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|room\|errors\)":[^,]*' | tr '\n' ' '; }
fail() { cat "$work/out"; echo "$1"; exit 1; }

grep -q 'intro: exec step intro_first_wall_buy_1$' "$work/err" || fail "the wall guide did not show"
[[ "$(fields 1)" == '"screen":"Main_Dialog" "popup":"" '* ]] || fail "the counter took a tap through the guide's light"
[[ "$(fields 2)" == '"screen":"Main_Story_Type_10" "popup":"" "level":2 "room":1 '* ]] ||
    fail "the wall was not bought as the guide showed"
for step in intro_first_wall_buy_2 intro_first_wall_buy_3 intro_first_wall_buy_4; do
    grep -q "intro: exec step $step\$" "$work/err" || fail "the guide's step $step did not show"
done
! grep '^error:' "$work/err" || exit 1
