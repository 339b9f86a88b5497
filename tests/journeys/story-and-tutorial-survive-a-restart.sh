#!/usr/bin/env bash
# A new player quits in the middle of the opening story, and again in the middle of the first tutorial: each launch
# after that comes back to a game that goes on, through taps on the story, taps beside the guide and the back key.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # name seed script
    "$drive" --seed "$2" --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/$1" 2>"$work/$1.err" <<<"$3" ||
        { cat "$work/$1" "$work/$1.err"; echo "the $1 launch stopped"; exit 1; }
}
screen() { tail -1 "$work/$1" | grep -o '"screen":"[^"]*"'; }
# Errors other than windows whose templates the content does not ship yet.
errors() { grep '^error:' "$work/$1.err" | grep -v 'Failed to load popup template' || true; }

# Quit on the story's second page.
run first 3 'until guestButton
tap guestButton
until ZGameLogic
wait 2
tap continue
wait 1.5
state'
[[ "$(screen first)" == '"screen":"Main_Story_Type_10"' ]] || { cat "$work/first"; echo "no opening story"; exit 1; }

# The story comes back from its start, and runs to its end; the first tutorial step shows; quit there.
run second 4 'until ZGameLogic
wait 2
state
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 3
state'
[[ "$(head -1 "$work/second" | grep -o '"screen":"[^"]*"')" == '"screen":"Main_Story_Type_10"' ]] ||
    { cat "$work/second"; echo "the unfinished story did not come back"; exit 1; }
[[ "$(screen second)" == '"screen":"Main_Dialog"' ]] || { cat "$work/second"; echo "the story did not end"; exit 1; }
grep -q "intro: exec step intro_first_play_level_1" "$work/second.err" || { echo "no tutorial after the story"; exit 1; }

# Back in the home: the story is over for good, the tutorial goes on from its step, and neither taps beside the
# guide nor the back key strand the player: the play button is there to take.
run third 5 'until ZGameLogic
wait 3
state
tap 100 400
wait 1
tap 100 400
wait 1
back
wait 1
state
tap 640 300
wait 1
tap 640 300
wait 2
state'
! grep -q '"screen":"Main_Story_Type_10"' "$work/third" || { cat "$work/third"; echo "the story played twice"; exit 1; }
[[ "$(screen third)" == '"screen":"Main_Dialog"' ]] || { cat "$work/third"; echo "the home is gone"; exit 1; }
tail -1 "$work/third" | grep -q '"M3"' || { cat "$work/third"; echo "no play button"; exit 1; }
for launch in first second third; do
    [[ -z "$(errors $launch)" ]] || { errors $launch; echo "errors in the $launch launch"; exit 1; }
done
