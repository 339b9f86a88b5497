#!/usr/bin/env bash
# A late player, moved on from the kept late save to the game's hundredth and last tile level, has the bedroom loft,
# the last real room, furnished but for its skylight. Buying the skylight ends the room: its story, the white flash,
# the room's own closing story, then the finished room with nothing left to build. The room switch shows the rooms to
# come as locked, in the list as in their details. The hundredth level is won and paid, and the road goes on at level
# 101, from the loop of levels, whose play button is judged by the level that it builds. A shot of each screen goes to
# the folder given third.
set -euo pipefail
drive=$1
advance=$2
shots=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"
# The late save's clock, a day on.
now=$((1768392000 + 86400))

cp -r "$here/../drive/late-save" "$work/data"
"$advance" --data-dir "$work/data" --level 100 --tile-levels --now $now

"$drive" --seed 31 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
room 4
settle
furnish 1 7
settle
state
shot $out/end-room4-seven.png
tap icon_button
wait 1
tap buy
wait 3
tap 122 415
wait 1
tap confirmButton
wait 3
tap continue
wait 3
shot $out/end-room4-flash.png
until continue
wait 3
state
shot $out/end-room4-story.png
tap continue
wait 3
settle
state
shot $out/end-room4-finished.png
tap Home
wait 2
tap 938 525
wait 2
state
shot $out/end-rooms-to-come.png
tap buttonClose
wait 1
play
win
state
shot $out/end-level100-win.png
settle Match3RewardPanel
wait 1.5
state
shot $out/end-level100-reward.png
tap Match3RewardPanel
wait 4
settle
state
shot $out/end-level101-home.png
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
cat "$work/out"
fail() { echo "$1"; exit 1; }
line() { sed -n "$1p" "$work/out"; }
field() { line "$1" | grep -o "\"$2\":\"\?[A-Za-z0-9_]*" | sed 's/.*://; s/"//g'; }
[[ "$(field 1 level)" == 100 && "$(field 1 room)" == 4 ]] || fail "the save did not reach level 100 in the loft"
line 1 | grep -q '"icon_button"' || fail "the skylight's spot shows no build icon"
[[ "$(field 2 screen)" == Main_Story_Type_10 ]] || fail "the finished loft told no closing story"
[[ "$(field 3 screen)" == Main_Dialog && "$(field 3 room)" == 4 ]] || fail "the finished loft is not home"
! line 3 | grep -q '"icon_button"\|"outline_button"' || fail "the finished loft still has a spot to build"
[[ "$(field 4 popup)" == Room_Switch ]] || fail "the room switch did not open"
[[ "$(field 5 popup)" == Tile_Win ]] || fail "the hundredth level was not won"
grep -q 'level 100 at player level 100' "$work/err" || fail "the board did not build the hundredth level"
[[ "$(field 6 popup)" == Tile_Reward ]] || fail "the hundredth level's reward panel did not show"
[[ "$(field 7 screen)" == Main_Dialog && "$(field 7 popup)" == "" && "$(field 7 level)" == 101 ]] ||
    fail "the player is not home at level 101"
[[ "$(field 7 errors)" == 0 ]] || fail "errors were logged"
