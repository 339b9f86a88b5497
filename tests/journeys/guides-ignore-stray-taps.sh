#!/usr/bin/env bash
# A new player who taps beside the light and presses the back key at each step of the first guides: the naming, the
# sofa bought step by step, the guide to the play button and the first level's guide on the tiles. None of those
# presses may strand the player: each guide goes on from where it stood, the sofa is bought once, the first level is
# won and the home comes back with no error.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
sofa='640 200'
firstStyle='122 415'
# A tap in the shade's far corner and a back key; a quit question that the key may raise is answered "no".
stray() {
    printf 'tap 1270 10\nwait 1\nback\nwait 1.5\n'
}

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
$(stray)
state
shot $out/stray-name.png
settle continue
tap continue
wait 3
$(stray)
shot $out/stray-sofa-spot.png
tap 100 300
wait 1
tap $sofa
wait 1.5
$(stray)
tap buy
wait 2
$(stray)
tap $firstStyle
wait 1
$(stray)
shot $out/stray-sofa-place.png
tap confirmButton
wait 3
state
tap continue
wait 2
$(stray)
settle
state
shot $out/stray-level.png
$(stray)
state
settle
win
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|room\|coins\|errors\)":[^,]*' | tr '\n' ' '; }
errors() { grep '^error:' "$work/err" || true; }
fail() { cat "$work/out"; echo "$1"; exit 1; }

# The back key may close the naming, which keeps the name given; the story that follows it starts either way.
[[ "$(fields 1)" == '"screen":"Main_'* ]] || fail "the stray presses left the home"
[[ "$(fields 2)" == '"screen":"Main_Story_Type_10" "popup":"" "level":1 "room":1 "coins":445 '* ]] ||
    fail "the sofa was not bought once as the guide showed"
[[ "$(fields 3)" == '"screen":"Game_Dialog" "popup":"" "level":1 "room":0 '* ]] || fail "the guide did not lead to the level"
# The back key on the board asks whether to leave; the guide stays behind the question.
[[ "$(fields 4)" =~ ^'"screen":"Game_Dialog" "popup":'(\"\"|\"Exit\")' "level":1 "room":0 ' ]] || fail "the stray presses left the level"
[[ "$(fields 5)" == '"screen":"Game_Dialog" "popup":"Tile_Win" "level":2 '* ]] || fail "the first level was not won"
for step in intro_first_sofa_buy_4 intro_first_play_level_2 intro_level_1_3; do
    grep -q "intro: exec step $step\$" "$work/err" || fail "the guide's step $step did not show"
done
[[ -z "$(errors)" ]] || { errors; exit 1; }
