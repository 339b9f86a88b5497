#!/usr/bin/env bash
# A new player furnishes the sitting room up to its first mark: the sofa and the wallpaper as the guides show, with the
# first level between them, the second level that the guide leads to, then two more spots; after the fourth piece's
# story a letter brings the mark's coins. Claiming it grants them once through the award window, and the backpack keeps
# the letter, claimed.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# One spot: its build icon, the buy bubble and its free first style, at the right edge of the screen for a spot in
# its left third and at the left edge for the others; and the wall's spot, where its guide points.
buy() {
    printf 'tap icon_button\nwait 1\ntap buy\nwait 3\ntap %s\nwait 1\ntap confirmButton\nwait 3\n' "$1"
}
left='122 415'
right='994 415'
wall='640 600'

"$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
settle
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
tap $wall
wait 1.5
tap buy
wait 2
tap $left
wait 1
tap confirmButton
wait 3
settle
win
tap Match3Win
wait 3
tap Match3RewardPanel
wait 6
settle
state
$(buy "$left")
settle
state
$(buy "$right")
settle Claim
wait 1
state
shot $out/letter.png
tap Claim
wait 2
state
tap 640 680
wait 1
state
tap Knapsack
wait 2
tap ButtonLetter
wait 1
state
shot $out/backpack-letter.png
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
field() { sed -n "$1p" "$work/out" | grep -o "\"$2\":\"\?[A-Za-z0-9_]*" | sed 's/.*://; s/"//g'; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
# Home after the second level, with the sofa and the wallpaper that the guides bought, then a third piece.
[[ "$(field 1 level)" == 3 && "$(field 1 popup)" == "" ]] || fail "the second level did not lead home"
[[ "$(field 2 popup)" == "" && "$(field 2 coins)" -lt "$(field 1 coins)" ]] ||
    fail "the third piece brought a letter or was not bought"
coins=$(field 3 coins)
[[ "$(field 3 popup)" == Letter && "$coins" -lt "$(field 2 coins)" ]] ||
    fail "the mark's letter did not come with the fourth piece"
[[ "$(field 4 popup)" == Award && "$(field 4 coins)" == $((coins + 100)) ]] || fail "the letter's coins were not granted"
[[ "$(field 5 popup)" == "" && "$(field 5 coins)" == $((coins + 100)) ]] || fail "the award window granted twice or stayed"
[[ "$(field 6 popup)" == Backpack ]] || fail "the backpack did not open"
grep -q '"Claim"' <(sed -n 6p "$work/out") && fail "the claimed letter can be claimed again"
tail -1 "$work/out" | grep -q '"errors":0' || fail "errors were logged"
