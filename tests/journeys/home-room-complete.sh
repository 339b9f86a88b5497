#!/usr/bin/env bash
# A new player furnishes the whole sitting room: the sofa as the guide shows, the first level that it leads to, two
# more spots, the second level that the wall's guide leads to, four more spots with the coins left, two more won
# levels for the coins of the eighth, and the curtains' story ends the room. The room empties under a white flash and
# fills again piece by piece, the room's own story follows, and the room switch opens on the kitchen, which the player
# enters and then leaves for the sitting room again. After a restart the sitting room is current, finished and furnished.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# One spot: its build icon, the buy bubble and its free first style. The choice window stands at the right edge for a
# spot in the screen's left third, as the armchair is, and at the left edge for the others; screen points from the
# bottom-left.
buy() {
    printf 'tap icon_button\nwait 1\ntap buy\nwait 3\ntap %s\nwait 1\ntap confirmButton\nwait 3\n' "$1"
}
left='122 415'
right='994 415'
level='play
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle'

"$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/first" 2>"$work/first.err" <<SCRIPT || { cat "$work/first"; tail -5 "$work/first.err"; exit 1; }
settle
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
$(for side in "$left" "$left"; do buy "$side"; echo settle; done)
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
$(for side in "$right" "$left" "$left" "$left"; do buy "$side"; echo settle; done)
state
shot $out/room1-seven.png
$(for _ in 1 2; do printf '%s\n' "$level"; done)
state
$(buy "$left")
until continue
wait 3
tap continue
wait 3
shot $out/room1-complete-flash.png
until continue
wait 3
state
shot $out/room1-complete-story.png
tap continue
wait 3
tap continue
until buttonEnter
wait 1
state
shot $out/room1-complete-rooms.png
tap buttonEnter
wait 3
settle
state
shot $out/room2-bare.png
tap Home
wait 1
# The sitting room, first in the room switch's list.
tap 195 525
wait 1
state
shot $out/room2-rooms.png
tap buttonEnter
wait 3
settle
state
shot $out/room1-finished.png
SCRIPT
cat "$work/first"
field() { sed -n "${1}p" "$work/first" | grep -o "\"$2\":[^,]*"; }
# Seven spots from the start coins and the first two levels' 22 and 24, then the coins of two more levels for the
# curtains.
[ "$(field 1 coins)" = '"coins":56' ]
[ "$(field 2 coins)" = '"coins":110' ]
[ "$(field 2 level)" = '"level":5' ]
# The curtains' story ends the room: its own story, then the room switch on the kitchen, now open.
[ "$(field 3 screen)" = '"screen":"Main_Story_Type_10"' ]
[ "$(field 4 popup)" = '"popup":"Room_Switch"' ]
[ "$(field 4 coins)" = '"coins":20' ]
# In the kitchen with the home screen shown, then the room switch and back in the sitting room.
[ "$(field 5 room)" = '"room":2' ]
sed -n 5p "$work/first" | grep -q '"popup":"","level":5'
sed -n 5p "$work/first" | grep -q '"M3"'
[ "$(field 6 popup)" = '"popup":"Room_Switch"' ]
# Every spot holds its furniture: no build icon or empty outline is left to tap.
[ "$(field 7 room)" = '"room":1' ]
! sed -n 7p "$work/first" | grep -q '"icon_button"\|"outline_button"'
pieces=$(sed -n 7p "$work/first" | grep -o '"image"' | wc -l)
tail -1 "$work/first" | grep -q '"errors":0'

"$drive" --seed 6 --now 1768399200 --size 1280x720 --data-dir "$work/data" >"$work/second" 2>"$work/second.err" <<SCRIPT || { cat "$work/second"; tail -5 "$work/second.err"; exit 1; }
settle
state
shot $out/room1-restarted.png
tap Home
wait 1
state
shot $out/room1-rooms-restarted.png
SCRIPT
cat "$work/second"
# The sitting room, finished, with the coins left; the room switch opens on it.
sed -n 1p "$work/second" | grep -q '"room":1,"coins":20'
! sed -n 1p "$work/second" | grep -q '"icon_button"\|"outline_button"'
[ "$(sed -n 1p "$work/second" | grep -o '"image"' | wc -l)" -eq "$pieces" ]
sed -n 2p "$work/second" | grep -q '"popup":"Room_Switch"'
tail -1 "$work/second" | grep -q '"errors":0'
