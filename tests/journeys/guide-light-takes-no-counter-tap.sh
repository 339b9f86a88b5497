#!/usr/bin/env bash
# A new player at the first wall guide taps the energy counter, which the top of the guide's light reaches: the counter
# opens nothing, since only the wall's spot is lit for that step, and the guide goes on from the wall as before. A shot
# of the light over the counter goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
wall='640 600'
firstStyle='122 415'

"$drive" --seed 3 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(guest_signs_in)
$(opening_to_the_wall_guide)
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
    fail "the new player's opening to the wall guide did not play out"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|room\|errors\)":[^,]*' | tr '\n' ' '; }

grep -q 'intro: exec step intro_first_wall_buy_1$' "$work/err" || fail "the wall guide did not show"
[[ "$(fields 1)" == '"screen":"Main_Dialog" "popup":"" '* ]] || fail "the counter took a tap through the guide's light"
[[ "$(fields 2)" == '"screen":"Main_Story_Type_10" "popup":"" "level":2 "room":1 '* ]] ||
    fail "the wall was not bought as the guide showed"
for step in intro_first_wall_buy_2 intro_first_wall_buy_3 intro_first_wall_buy_4; do
    grep -q "intro: exec step $step\$" "$work/err" || fail "the guide's step $step did not show"
done
! grep '^error:' "$work/err" || exit 1
