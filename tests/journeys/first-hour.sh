#!/usr/bin/env bash
# A new player's first hour, through taps only: the guest sign-in, the opening story page by page, the naming and the
# story it starts, the first sofa bought step by step with the guide pointing at the room's spot, the buy bubble, a
# style and its button, the guide to the play button, the first level with its guide on the tiles, the blueprint and
# its stories, the wallpaper bought the same way, the second level lost once (its guide comes before the fail
# window) and won at the next try, the third level won with its guide, the room's other spots bought with the coins won,
# one more level for the curtains' coins, the curtains' story that ends the room, its own story and the room switch,
# with the guide's word over it and then its entrance lit, and the second room entered, with no error on the way. A
# shot of each step goes to the folder given second; the player's data folder is kept in the folder given third.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
data=${3:-$work/data}
# Screen points from the bottom-left: the sofa's and the wall's spots, and the free first style of a choice window,
# which stands at the right edge for a spot in the screen's left third, as the armchair is, and at the left edge for
# the others.
sofa='640 200'
wall='640 600'
firstStyle='122 415'
rightStyle='994 415'
# One spot: its build icon, the buy bubble and the free first style.
buy() {
    printf 'tap icon_button\nwait 1\ntap buy\nwait 3\ntap %s\nwait 1\ntap confirmButton\nwait 3\n' "$1"
}

"$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until guestButton
tap guestButton
until ZGameLogic
wait 2
shot $out/first-hour-story.png
state
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 3
state
shot $out/first-hour-name.png
tap buttonOk
wait 3
state
tap continue
wait 3
shot $out/first-hour-sofa-spot.png
tap 100 300
wait 1
tap $sofa
wait 1.5
shot $out/first-hour-sofa-buy.png
tap buy
wait 2
shot $out/first-hour-sofa-style.png
tap $firstStyle
wait 1
shot $out/first-hour-sofa-place.png
tap confirmButton
wait 3
state
tap continue
wait 2
shot $out/first-hour-guide.png
tap 640 360
wait 2
tap 100 400
wait 1
shot $out/first-hour-play.png
state
tap M3
wait 6
shot $out/first-hour-level.png
state
win
state
tap Match3Win
wait 3
tap Match3RewardPanel
wait 8
state
tap continue
wait 5
shot $out/first-hour-blueprint.png
state
tap BluePrintPanel
wait 4
tap continue
wait 3
shot $out/first-hour-wall-spot.png
tap $wall
wait 1.5
tap buy
wait 2
tap $firstStyle
wait 1
tap confirmButton
wait 3
state
tap continue
wait 3
shot $out/first-hour-play-again.png
tap M3
wait 6
tap 640 360
wait 1.5
lose
shot $out/first-hour-lost.png
state
win
state
tap Match3Win
wait 3
tap Match3RewardPanel
wait 6
play
tap 640 360
wait 1.5
shot $out/first-hour-level3.png
win
state
tap Match3Win
wait 3
tap Match3RewardPanel
wait 6
settle
state
shot $out/first-hour-spots.png
$(for side in "$firstStyle" "$rightStyle" "$firstStyle" "$firstStyle" "$firstStyle"; do buy "$side"; echo settle; done)
state
shot $out/first-hour-last-spot.png
play
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
state
$(buy "$firstStyle")
until continue
wait 3
tap continue
wait 3
shot $out/first-hour-room-flash.png
until continue
wait 3
state
shot $out/first-hour-room-story.png
tap continue
wait 3
tap continue
until buttonEnter
wait 2
state
shot $out/first-hour-rooms-guide.png
tap 640 200
wait 1.5
shot $out/first-hour-rooms.png
tap buttonEnter
wait 3
settle
state
shot $out/first-hour-room2.png
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|room\|coins\|errors\)":[^,]*' | tr '\n' ' '; }
errors() { grep '^error:' "$work/err" || true; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
ran() { grep -q "intro: exec step $1\$" "$work/err" || fail "the guide's step $1 did not show"; }

[[ "$(fields 1)" == '"screen":"Main_Story_Type_10" "popup":"" "level":1 "room":1 "coins":500 '* ]] ||
    fail "no opening story"
[[ "$(fields 2)" == '"screen":"Main_Dialog" "popup":"NameSetting" "level":1 "room":1 "coins":500 '* ]] ||
    fail "the story did not end in the naming"
ran intro_first_enter_league_match_trigger_1
[[ "$(fields 3)" == '"screen":"Main_Story_Type_10" "popup":"" "level":1 '* ]] || fail "the naming started no story"
for step in 1 2 3 4; do ran intro_first_sofa_buy_$step; done
# The spot costs 55 and the first style nothing; its story follows.
[[ "$(fields 4)" == '"screen":"Main_Story_Type_10" "popup":"" "level":1 "room":1 "coins":445 '* ]] ||
    fail "the sofa was not bought as the guide showed"
ran intro_first_play_level_1
ran intro_first_play_level_2
[[ "$(fields 5)" == '"screen":"Main_Dialog" "popup":"" "level":1 '* ]] || fail "the guide left the home"
[[ "$(fields 6)" == '"screen":"Game_Dialog" "popup":"" "level":1 "room":0 '* ]] || fail "the play button led nowhere"
for step in 1 2 3; do ran intro_level_1_$step; done
[[ "$(fields 7)" == '"screen":"Game_Dialog" "popup":"Tile_Win" "level":2 '* ]] || fail "the first level was not won"
[[ "$(fields 8)" == '"screen":"Main_Story_Type_10" "popup":"" "level":2 "room":1 '* ]] ||
    fail "no blueprint story back in the home"
[[ "$(fields 9)" == '"screen":"Main_Dialog" "popup":"BluePrint" "level":2 '* ]] || fail "the blueprint did not open"
for step in 1 2 3 4; do ran intro_first_wall_buy_$step; done
[[ "$(fields 10)" == '"screen":"Main_Story_Type_10" "popup":"" "level":2 '* ]] ||
    fail "the wallpaper was not bought as the guide showed"
ran intro_first_play_level2_1
ran intro_level_2_1
ran intro_level_2_fail_1
ran intro_level_2_fail_2
[[ "$(fields 11)" == '"screen":"Game_Dialog" "popup":"Tile_Failed" "level":2 '* ]] || fail "the second level was not lost"
[[ "$(fields 12)" == '"screen":"Game_Dialog" "popup":"Tile_Win" "level":3 '* ]] || fail "the second level was not won"
ran intro_level_3_1
[[ "$(fields 13)" == '"screen":"Game_Dialog" "popup":"Tile_Win" "level":4 '* ]] || fail "the third level was not won"
[[ "$(fields 14)" == '"screen":"Main_Dialog" "popup":"" "level":4 "room":1 '* ]] || fail "the third level did not lead home"
# The rug, the armchair and three more spots, with the coins of the three levels won.
[[ "$(fields 15)" == '"screen":"Main_Dialog" "popup":"" "level":4 "room":1 "coins":82 '* ]] ||
    fail "the room's spots were not bought"
[[ "$(fields 16)" == '"screen":"Main_Dialog" "popup":"" "level":5 "room":1 '* ]] || fail "the fourth level was not won"
[[ "$(fields 17)" == '"screen":"Main_Story_Type_10" "popup":"" "level":5 "room":1 '* ]] ||
    fail "the curtains did not end the room with its story"
[[ "$(fields 18)" == '"screen":"Main_Dialog" "popup":"Room_Switch" "level":5 '* ]] || fail "the room switch did not open"
ran intro_room1_over_1
ran intro_room1_over_2
[[ "$(fields 19)" == '"screen":"Main_Dialog" "popup":"" "level":5 "room":2 '* ]] || fail "the second room was not entered"
grep -q '"M3"' <(sed -n 19p "$work/out") || fail "the second room's home shows no play button"
[[ "$(grep -c "intro: exec step intro_level_2_fail_1" "$work/err")" == 1 ]] || fail "the loss's guide came back"
[[ -z "$(errors)" ]] || { errors; exit 1; }
