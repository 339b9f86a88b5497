#!/usr/bin/env bash
# A new guest follows the guides to the first level and wins it, lands on the home screen with the player's counters,
# opens the energy window and the room switch from the HUD, and the play button takes them to the second level's
# board; the home and its windows also at 4:3 and 21:9.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}

for size in 1280x720 1024x768 1680x720; do
    "$drive" --seed 5 --now 1768392000 --size "$size" --data-dir "$work/data-$size" >"$work/out" 2>"$work/err" <<SCRIPT
settle
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
state
shot $out/home-$size.png
tap Life
wait 1
state
shot $out/energy-$size.png
back
wait 1
tap Home
wait 1
state
shot $out/rooms-$size.png
back
wait 1
play
state
shot $out/board-$size.png
SCRIPT
    cat "$work/out"
    lines=$(wc -l <"$work/out")
    [ "$lines" -eq 4 ]
    # Home: the new player's counters, with the first spot bought and the first level paid, and the play button.
    sed -n 1p "$work/out" | grep -q '"screen":"Main_Dialog","popup":"","level":2,"room":1,"coins":467,"gems":20,"energy":5'
    sed -n 1p "$work/out" | grep -q '"M3"'
    sed -n 2p "$work/out" | grep -q '"popup":"Energy"'
    sed -n 3p "$work/out" | grep -q '"popup":"Room_Switch"'
    # The board of the second level, no error on the way.
    sed -n 4p "$work/out" | grep -q '"screen":"Game_Dialog","popup":""'
    tail -1 "$work/out" | grep -q '"errors":0'
done
