#!/usr/bin/env bash
# A new player wins the first level and leaves the next two, spending energy. Back three quarters of an hour later,
# one energy has come back. Launched into the classic mode, the player wins a level, which the day's quest "Win 3
# levels" counts. Back the next day, the energy is full and the day's quests start again from nothing, while the
# coins and the level are kept.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=1768392000 # 2026-01-14, 12:00 UTC

run() {
    local at=$1 name=$2
    shift 2
    "$drive" --seed 5 --now "$at" --size 1280x720 --data-dir "$work/data" "$@" >"$work/$name" 2>"$work/$name.err" ||
        { cat "$work/$name"; tail -5 "$work/$name.err"; echo "the $name run did not end"; exit 1; }
}
# The home's state, then the progress of each of the day's quests, "Win 3 levels" first.
look='state
open Main_Daily_Quest_Dialog
wait 1
text info/progress/label
tap close
wait 1'
leave='play
tap setting
wait 1
tap exit
until continue
tap exit
wait 4
settle'

run $start first <<SCRIPT
until guestButton
tap guestButton
until ZAccountLogic
wait 3
settle
win
settle
$leave
$leave
$look
SCRIPT
run $((start + 2700)) later <<SCRIPT
settle
$look
SCRIPT
run $((start + 2800)) classic --start classic <<SCRIPT
until ZGameLogic
wait 4
tap play
wait 4
win
wait 2
tap continue
wait 5
tap close
wait 1
$look
SCRIPT
run $((start + 86400)) nextday <<SCRIPT
settle
$look
SCRIPT
cat "$work/first" "$work/later" "$work/classic" "$work/nextday"

field() { tail -2 "$work/$1" | head -1 | grep -o "\"$2\":[0-9]*" | cut -d: -f2; }
wins() { tail -1 "$work/$1" | grep -o '"[0-9]*/3"' | head -1 | tr -d '"'; }
for name in first later classic nextday; do
    [[ "$(field $name errors)" == 0 ]] || { echo "$name: errors logged"; exit 1; }
done
energy=$(field first energy)
((energy < 4)) || { echo "two left levels should have spent energy, not $energy"; exit 1; }
[[ "$(field later energy)" == $((energy + 1)) ]] || { echo "three quarters of an hour should give one energy back"; exit 1; }
[[ "$(field nextday energy)" == 5 ]] || { echo "a day should fill the energy"; exit 1; }
[[ "$(wins first)" == 0/3 && "$(wins classic)" == 1/3 ]] || { echo "the won classic level is not counted"; exit 1; }
[[ "$(wins nextday)" == 0/3 ]] || { echo "the next day's quests did not start again"; exit 1; }
for what in coins level; do
    [[ "$(field nextday $what)" == "$(field classic $what)" ]] || { echo "the $what changed over the day"; exit 1; }
done
