#!/usr/bin/env bash
# A new player's first hour, through taps only: the guest sign-in, the opening story page by page, the naming and the
# story it starts, the tutorial's guide on the home screen, the first level won and paid, and the home again, with no
# error on the way. A shot of each step goes to the folder given second.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"

"$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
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
settle
shot $out/first-hour-guide.png
state
tap 640 360
wait 1.5
tap 640 360
wait 1.5
state
play
shot $out/first-hour-level.png
state
win
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|room\|coins\|errors\)":[^,]*' | tr '\n' ' '; }
errors() { grep '^error:' "$work/err" || true; }
fail() { cat "$work/out"; echo "$1"; exit 1; }

[[ "$(fields 1)" == '"screen":"Main_Story_Type_10" "popup":"" "level":1 "room":1 "coins":500 '* ]] ||
    fail "no opening story"
[[ "$(fields 2)" == '"screen":"Main_Dialog" "popup":"NameSetting" "level":1 "room":1 "coins":500 '* ]] ||
    fail "the story did not end in the naming"
[[ "$(fields 3)" == '"screen":"Main_Dialog" "popup":"" "level":1 "room":1 "coins":500 '* ]] ||
    fail "the naming and its story did not end in the home"
grep -q "intro: exec step intro_first_play_level_1" "$work/err" || fail "no guide after the story"
grep -q "intro: exec step intro_first_play_level_2" "$work/err" || fail "the guide did not go on"
[[ "$(fields 5)" == '"screen":"Game_Dialog" "popup":"" "level":1 "room":0 '* ]] || fail "the play button led nowhere"
grep -q "intro: exec step intro_level_1_1" "$work/err" || fail "no guide on the first level"
[[ "$(fields 6)" == '"screen":"Game_Dialog" "popup":"Tile_Win" "level":2 '* ]] || fail "the first level was not won"
[[ -z "$(errors)" ]] || { errors; exit 1; }
