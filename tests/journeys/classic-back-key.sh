#!/usr/bin/env bash
# In a classic level the back key presses the board's settings button, which pauses the level on its settings window,
# and a second press closes that window onto the board again; neither asks whether to quit. A shot of the board and of
# the settings window at each screen size goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won
for size in 1920x1080 960x540; do
    "$drive" --seed 6 --now $((now + 600)) --size $size --start classic --data-dir "$work/data" >>"$work/out" \
        2>>"$work/err" <<SCRIPT || fail "the back key was not answered in a classic level on a $size screen"
until ZGameLogic
wait 4
tap play
wait 4
state
shot $out/classic-back-key-board-$size.png
back
wait 1
state
shot $out/classic-back-key-settings-$size.png
back
wait 1
state
SCRIPT
done
cat "$work/out"
fields() { grep '"screen"' "$work/out" | sed -n "$1p" | grep -o '"\(screen\|popup\|errors\)":[^,]*' | tr '\n' ' '; }
for run in 0 3; do
    [[ "$(fields $((run + 1)))" == '"screen":"Game_Erase_Dialog" "popup":"" "errors":0 ' ]] ||
        fail "the classic level did not start: $(fields $((run + 1)))"
    [[ "$(fields $((run + 2)))" == '"screen":"Game_Settings_Dialog" "popup":"" "errors":0 ' ]] ||
        fail "the back key did not open the level's settings: $(fields $((run + 2)))"
    [[ "$(fields $((run + 3)))" == '"screen":"Game_Erase_Dialog" "popup":"" "errors":0 ' ]] ||
        fail "the back key again did not close the settings onto the board: $(fields $((run + 3)))"
done
