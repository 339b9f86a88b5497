#!/usr/bin/env bash
# A new player follows the opening's guides one step at a time on a small and on a wide screen, from the naming window,
# whose guide is the first the game lays out, through the first sofa to the play button, and again after a relaunch in
# the middle of the sofa's guide: wherever a step shows its hand, the hand points inside what the step lights, on the
# screen. A shot of each step goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# Script lines: one look at the guide's step and a tap where it points.
step() { printf '%s\n' "wait 1.5" "state" "shot $out/guide-$1-$2.png" "guide" "wait 2"; }
# Script lines: a new guest signs in and reads the opening story up to the naming window.
story_read() {
    guest_signs_in
    printf '%s\n' "tap continue" "wait 1.5" "tap continue" "wait 1.5" "tap continue" "wait 1.5" "tap continue" "wait 3"
}

for size in 960x540 1680x720; do
    data=$work/data-$size
    "$drive" --seed 3 --now $now --size $size --data-dir "$data" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
$(story_read)
$(step $size name)
tap buttonOk
wait 3
tap continue
wait 3
$(step $size sofa-spot)
$(step $size sofa-buy)
$(step $size sofa-style)
$(step $size sofa-place)
tap continue
wait 2
$(step $size coins)
$(step $size play)
SCRIPT
        fail "the opening's guides could not be followed on a $size screen"
    # Another new player quits at the sofa's spot, and finds its guide pointing there on the next launch.
    "$drive" --seed 4 --now $now --size $size --data-dir "$data-again" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
$(story_read)
tap buttonOk
wait 3
tap continue
wait 3
state
SCRIPT
        fail "the opening did not reach the sofa's spot on a $size screen"
    "$drive" --seed 5 --now $((now + 60)) --size $size --data-dir "$data-again" >>"$work/out" 2>>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 5
$(step $size sofa-spot-after-relaunch)
SCRIPT
        fail "the sofa's guide did not come back on a $size screen"
done

/usr/bin/python3 - "$work/out" <<'CHECK' || fail "a guide's hand pointed beside what it lights"
import json, sys
seen = []
for line in open(sys.argv[1]):
    if not line.startswith("{"):
        continue
    state = json.loads(line)
    step = state.get("guide")
    if not step:
        continue
    seen.append(step)
    hand, light = state.get("hand"), state.get("light")
    if hand is None:
        continue
    if light is None:
        sys.exit(f"{step}: the hand points at {hand} and nothing is lit")
    x, y, w, h = light
    if not (x <= hand[0] <= x + w and y <= hand[1] <= y + h):
        sys.exit(f"{step}: the hand points at {hand}, beside the light {light}")
steps = ["intro_first_enter_league_match_trigger_1", "intro_first_sofa_buy_1", "intro_first_sofa_buy_2",
         "intro_first_sofa_buy_3", "intro_first_sofa_buy_4", "intro_first_play_level_1", "intro_first_play_level_2",
]
if any(s not in seen for s in steps):
    sys.exit(f"the guide's steps were {seen}")
CHECK
