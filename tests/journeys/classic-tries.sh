#!/usr/bin/env bash
# A player at level 8 launched into the classic mode loses a page of three moves three times, giving up each time on
# the continue window and going home from the restart window, and then wins the level on the fourth try: the
# level-complete window opens and the share offer of a level won after three failed tries comes over it. A shot of
# each window goes to the folder given second. The save is moved on by the program that lies beside the driver.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
advance=$(dirname "$drive")/dovecroft-save-at-level

first_level_won
"$advance" --data-dir "$work/data" --level 8 --now $((now + 600))
"$drive" --seed 4 --now $((now + 1200)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the level was not lost three times and won on the fourth try"
until ZGameLogic
wait 4
settle
classic $here/pages/three-moves.json
lose
wait 1
tap close
until Game_Lose_Restart_Dialog
wait 1
state
tap close
wait 3
classic $here/pages/three-moves.json
lose
wait 1
tap close
until Game_Lose_Restart_Dialog
wait 1
tap close
wait 3
classic $here/pages/three-moves.json
lose
wait 1
tap close
until Game_Lose_Restart_Dialog
wait 1
tap close
wait 3
classic $here/pages/first-of-two.json
win
until Main_Share_Dialog
wait 1
state
shot $out/classic-won-after-tries.png
SCRIPT
cat "$work/out"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|level\|errors\)":[^,]*' | tr '\n' ' '; }
[[ "$(fields 1)" == '"screen":"Game_Lose_Restart_Dialog" "level":8 "errors":0 ' ]] || fail "the first try was not lost"
# The fourth try wins: the share offer counts the three that failed before it.
[[ "$(fields 2)" == '"screen":"Main_Share_Dialog" "level":9 "errors":0 ' ]] ||
    fail "the share offer of a level won after three failed tries did not come"
true
