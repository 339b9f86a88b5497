#!/usr/bin/env bash
# A new player quits in the middle of the opening story, at the naming, in the middle of the first furniture's guide,
# at the guide to the play button and in the first level: each launch after that comes back to a game that goes on,
# with the guide back where it was left, through taps on the story, taps beside the guide and the back key.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

data=$work/data
run() { # name seed script
    "$drive" --seed "$2" --now 1768392000 --size 1280x720 --data-dir "$data" >"$work/$1" 2>"$work/$1.err" <<<"$3" ||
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

# The story comes back from its start, and runs to its end in the naming; quit there.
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
tail -1 "$work/second" | grep -q '"popup":"NameSetting"' || { cat "$work/second"; echo "no naming after the story"; exit 1; }

# Back in the home: the story is over for good, and neither taps nor the back key strand the player: the key asks
# whether to quit, staying leads back, and the play button is there to take.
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
tap buttonTwo2
wait 1
tap 640 300
wait 1
tap 640 300
wait 2
state'
! grep -q '"screen":"Main_Story_Type_10"' "$work/third" || { cat "$work/third"; echo "the story played twice"; exit 1; }
sed -n 2p "$work/third" | grep -q '"popup":"Exit"' || { cat "$work/third"; echo "the back key did not ask to quit"; exit 1; }
[[ "$(screen third)" == '"screen":"Main_Dialog"' ]] || { cat "$work/third"; echo "the home is gone"; exit 1; }
tail -1 "$work/third" | grep -q '"M3"' || { cat "$work/third"; echo "no play button"; exit 1; }

# Another new player goes through the naming and its story and quits in the middle of the sofa's guide, with the
# buy bubble out.
data=$work/data2
run fourth 6 'until guestButton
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
tap buttonOk
wait 3
tap continue
wait 3
tap 640 200
wait 1.5
state'
grep -q "intro: exec step intro_first_sofa_buy_2" "$work/fourth.err" || { echo "the sofa's guide did not go on"; exit 1; }

# The sofa's guide comes back from its first step; taps beside it and the back key leave it there; it is followed to
# the end, the sofa's story ends in the guide to the play button; quit there.
run fifth 7 'until ZGameLogic
wait 3
tap 100 400
wait 1
back
wait 1
tap 640 200
wait 1.5
tap buy
wait 2
tap 122 415
wait 1
tap confirmButton
wait 3
tap continue
wait 2
state'
grep -q "intro: exec step intro_first_sofa_buy_1" "$work/fifth.err" || { echo "the sofa's guide did not come back"; exit 1; }
grep -q "intro: finish step intro_first_sofa_buy_4" "$work/fifth.err" || { echo "the sofa's guide did not end"; exit 1; }
grep -q "intro: exec step intro_first_play_level_1" "$work/fifth.err" || { echo "no guide to the play button"; exit 1; }

# The guide to the play button comes back; past its word, taps beside the button and the back key leave it
# pointing there; the button starts the first level, with its guide; quit in the level.
run sixth 8 'until ZGameLogic
wait 3
tap 640 360
wait 2
tap 100 400
wait 1
back
wait 1
tap M3
wait 6
state'
grep -q "intro: exec step intro_first_play_level_2" "$work/sixth.err" || { echo "the guide did not come back"; exit 1; }
[[ "$(screen sixth)" == '"screen":"Game_Dialog"' ]] || { cat "$work/sixth"; echo "the play button led nowhere"; exit 1; }
grep -q "intro: exec step intro_level_1_1" "$work/sixth.err" || { echo "no guide on the first level"; exit 1; }

# Back in the home, the first level waits to be played again, with its guide.
run seventh 9 'until ZGameLogic
wait 3
play
state'
[[ "$(screen seventh)" == '"screen":"Game_Dialog"' ]] || { cat "$work/seventh"; echo "no first level to play"; exit 1; }
grep -q "intro: exec step intro_level_1_1" "$work/seventh.err" || { echo "the first level lost its guide"; exit 1; }
for launch in first second third fourth fifth sixth seventh; do
    [[ -z "$(errors $launch)" ]] || { errors $launch; echo "errors in the $launch launch"; exit 1; }
done
