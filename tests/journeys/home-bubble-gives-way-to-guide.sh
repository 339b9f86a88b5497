#!/usr/bin/env bash
# A new player places the wall's first style and opens the wall's choice again before its story comes: the story waits
# beside the choice. Confirming the choice, the player taps a spot still to be bought beside it, whose buy bubble opens
# as the choice goes, and the story waits for the bubble too, which would take every tap meant for the story. Left by a
# tap beside it, the bubble gives way to the story, and the guide to the play button that follows the story can be
# followed: the play button then starts the level.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
wall='640 600'
firstStyle='122 415'
# The hammer of a spot still to be bought, right of the sofa.
spot='880 140'
# Open floor, beside the bubble.
beside='640 80'

"$drive" --seed 3 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(guest_signs_in)
$(opening_to_the_wall_guide)
tap $wall
wait 1.5
tap buy
wait 2
tap $firstStyle
wait 2
tap confirmButton
wait 0.3
tap $wall
wait 3
state
tap confirmButton
tap $spot
wait 3
state
tap $beside
wait 2
state
tap continue
wait 1
state
shot $out/guide-to-the-play-button.png
tap M3
wait 3
state
SCRIPT
    fail "the guide to the play button could not be followed"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\)":"[^"]*"' | tr '\n' ' '; }

[[ "$(fields 1)" == '"screen":"Main_Dialog" "popup":"Decoration_Select" ' ]] ||
    fail "the wall's story did not wait beside its choice"
grep -q 'select group: rug$' "$work/err" || fail "the spot beside the choice was not tapped"
[[ "$(fields 2)" == '"screen":"Main_Dialog" "popup":"" ' ]] || fail "the choice did not go"
sed -n 2p "$work/out" | grep -q '"Buy"' || fail "the spot's buy bubble did not open"
! sed -n 2p "$work/out" | grep -q '"continue"' || fail "the story played under the buy bubble"
[[ "$(fields 3)" == '"screen":"Main_Story_Type_10" "popup":"" ' ]] || fail "the story did not follow the bubble"
grep -q 'intro: exec step intro_first_play_level2_1$' "$work/err" || fail "the guide to the play button did not show"
[[ "$(fields 4)" == '"screen":"Main_Dialog" "popup":"" ' ]] || fail "the home did not come back"
sed -n 4p "$work/out" | grep -q '"M3"' || fail "the play button was out of reach"
! sed -n 4p "$work/out" | grep -q '"Buy"' || fail "the buy bubble stayed under the guide"
[[ "$(fields 5)" == '"screen":"Game_Dialog" "popup":"" ' ]] || fail "the play button started no level"
! grep '^error:' "$work/err" || exit 1
