#!/usr/bin/env bash
# A player launched into the classic mode fires every kind of special piece and every pairing of two: rockets along a
# row and a column, a bomb, the colour piece's rays, the square piece's plane, the crossed lines, the three-line blast,
# the double bomb, the double square and its planes, the planes that carry a line or a bomb, and the wipe of two
# colour pieces. Each effect is caught in flight and after the board has settled; the goal counts fall as the pieces
# land on them. A shot of each goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won

# Fires the swaps given as "NAME X Y X Y" on the page, a shot in flight and one once the board rests.
fire() {
    local page=$1 seed=$2
    shift 2
    {
        echo "until ZGameLogic"
        echo "wait 4"
        echo "tap close"
        echo "wait 1"
        echo "classic $here/pages/$page"
        for swap in "$@"; do
            read -r name x1 y1 x2 y2 <<<"$swap"
            echo "swap $x1 $y1 $x2 $y2"
            echo "wait 0.35"
            echo "shot $out/classic-fx-$name.png"
            echo "wait 0.6"
            echo "shot $out/classic-fx-$name-later.png"
            echo "wait 3"
        done
        echo "state"
    } >"$work/script"
    "$drive" --seed "$seed" --now $((now + 600)) --size 1280x720 --start classic --data-dir "$work/data" \
        >>"$work/out" 2>>"$work/err" <"$work/script" || fail "the specials of $page were not fired"
}

fire specials-single.json 11 "square 5 8 4 8" "line-v 7 6 7 7" "line-h 1 2 1 3" "bomb 3 0 4 0" "colour 0 0 0 1"
fire specials-combined.json 12 "line-cross 1 7 2 7" "double-bomb 4 4 5 4" "double-square 0 0 1 0" \
    "line-bomb 7 0 8 0"
# The plane of the first pairing brings down the pieces of the others, so each starts from the page as laid out.
fire specials-planes.json 13 "square-line 1 1 2 1"
fire specials-planes.json 14 "square-bomb 6 6 7 6"
fire specials-planes.json 15 "colour-colour 7 0 8 0"
cat "$work/out"
# Each page ends still under the classic HUD with nothing logged as an error, the wiped page too, whose square pieces
# caught by the wipe find nothing left to fly to.
[[ $(grep -c '"screen":"Game_Erase_Dialog"' "$work/out") == 5 ]] || fail "a page left the classic HUD"
[[ $(grep -c '"screen":"Game_Erase_Dialog".*"errors":0' "$work/out") == 5 ]] || fail "a page logged errors"
