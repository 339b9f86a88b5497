#!/usr/bin/env bash
# A new player moved on to level 11 opens the plan of the home and, while its drawing comes in, taps the spot of the
# rug beneath it and the plan itself. The plan holds both taps: nothing of the home is chosen or bought beneath it, and
# it stays open. Once the drawing is in, a tap on the plan closes it, and the first visit's story follows. Shots of the
# plan coming in and of the story go to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
# The rug's spot and a point of the plan: screen points from the bottom-left.
rug='398 40'
plan='480 300'

moved_on_to_level 11
"$drive" --seed 5 --now $((now + 600)) --size 960x540 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle
tap Blueprint
wait 0.1
tap $rug
wait 0.05
tap $plan
wait 0.1
state
shot $out/plan-comes-in.png
wait 2
state
tap $plan
wait 3
state
shot $out/plan-closed-story.png
SCRIPT
    fail "the run stopped"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# While the drawing came in, the plan took both taps and stayed; the rug's spot took none.
line 1 | grep -q '"popup":"BluePrint","level":11,"room":1,"coins":467'
[[ $(line 1) != *'"buy"'* ]]
line 2 | grep -q '"popup":"BluePrint","level":11,"room":1,"coins":467'
# Closed, the plan hands the home to its first visit's story, with nothing chosen or bought.
line 3 | grep -q '"screen":"Main_Story_Type_10","popup":"","level":11,"room":1,"coins":467'
[ "$(grep -c 'select group' "$work/err")" -eq 0 ]
tail -1 "$work/out" | grep -q '"errors":0'
