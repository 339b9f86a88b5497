#!/usr/bin/env bash
# A player on the third level loses it and takes every road out of the full bar, each button but the advert's own
# tapped twice within a frame: a revive for gems, which pays once; giving up, then a retry, which costs one energy; a
# revive for a watched advert; giving up again and going home, with no advert at the close, since the closing adverts
# begin at a later level. Coins, gems and energy are the same after a restart. A shot of each window goes to the folder
# given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 3 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until guestButton
tap guestButton
until ZGameLogic
wait 2
play
win
settle
play
win
settle
play
lose
state
shot $out/tile-failed.png
doubletap continue2
wait 5
state
lose
doubletap close
wait 1
state
shot $out/tile-replay.png
doubletap Retry
wait 4
state
lose
tap AD
wait 1
state
shot $out/tile-revive-advert.png
doubletap watch
wait 5
state
lose
doubletap close
wait 1
doubletap CloseButton
wait 4
settle
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
"$drive" --seed 6 --now $((now + 600)) --size 1280x720 --data-dir "$work/data" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 2
settle
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|coins\|gems\|energy\|errors\)":[^,]*' | tr '\n' ' '; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
# The guide's spot cost 55 and the two wins paid 22 and 24 coins; the third level's try took one energy.
[[ "$(fields 1)" == '"screen":"Game_Dialog" "popup":"Tile_Failed" "level":3 "coins":491 "gems":20 "energy":4 "errors":0 ' ]] ||
    fail "the bar did not fill on the third level"
[[ "$(fields 2)" == '"screen":"Game_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":4 "errors":0 ' ]] ||
    fail "the revive for gems did not pay once and play on"
[[ "$(fields 3)" == *'"popup":"Tile_Replay" "level":3 "coins":491 "gems":0 "energy":4 '* ]] || fail "giving up did not offer a retry"
[[ "$(fields 4)" == '"screen":"Game_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":3 "errors":0 ' ]] ||
    fail "the retry did not cost one energy and deal again"
grep -q '"watch"' <(sed -n 5p "$work/out") || fail "the advert did not show"
[[ "$(fields 6)" == '"screen":"Game_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":3 "errors":0 ' ]] ||
    fail "the watched advert did not revive"
[[ "$(fields 7)" == '"screen":"Main_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":3 "errors":0 ' ]] ||
    fail "the lost level did not lead home"
[[ "$(fields 8)" == '"screen":"Main_Dialog" "popup":"" "level":3 "coins":491 "gems":0 "energy":3 "errors":0 ' ]] ||
    fail "the balances changed with the restart"
