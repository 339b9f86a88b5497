#!/usr/bin/env bash
# A player who has watched the day's adverts loses the third level, pays the last gems to go on and loses again. The
# window's way on costs gems that the player does not have, and the shop it opens closes back onto the same window;
# settling leaves by the window's close instead, past the offer to play again, and ends at home.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 3 --now $now --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
$(guest_signs_in)
play
win
settle
play
win
settle
SCRIPT
    fail "the first two levels were not won"
"$(dirname "$drive")/dovecroft-save-at-level" --data-dir "$work/data" --level 3 --adverts-watched 20 --now $((now + 300))
"$drive" --seed 3 --now $((now + 300)) --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
play
lose
tap continue
wait 5
lose
state
settle
state
SCRIPT
    fail "the driver stopped"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|gems\)":[^,]*' | tr '\n' ' '; }
[[ "$(fields 1)" == '"screen":"Game_Dialog" "popup":"Tile_Failed" "gems":0 ' ]] ||
    fail "the second loss did not come with no gems left"
grep -q '"continue"' <(sed -n 1p "$work/out") && ! grep -q '"AD"' <(sed -n 1p "$work/out") ||
    fail "the lost level offered an advert after the day's adverts"
[[ "$(fields 2)" =~ ^'"screen":"'(Main_Dialog|Game_Dialog)'" "popup":"" ' ]] ||
    fail "settling did not reach the home or a board"
