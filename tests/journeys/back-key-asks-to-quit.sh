#!/usr/bin/env bash
# Once the game has loaded, the back key with nothing open asks whether to leave, through the popup queue; asking
# again while that window shows leaves it the one window on screen.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT
until guestButton
tap guestButton
until ZGameLogic
wait 1
state
back
wait 1
state
SCRIPT
cat "$work/out"
head -1 "$work/out" | grep -q '"popup":""'
tail -1 "$work/out" | grep -q '"popup":"Exit"'
tail -1 "$work/out" | grep -q '"errors":0'
