#!/usr/bin/env bash
# Launched into the classic mode, a new player goes through the usual start-up to the home screen, which opens the
# pre-game of the classic level. A page of every piece is shown on the board as it is drawn, then the first level's
# page is won through drags on the board.
set -euo pipefail
drive=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"

"$drive" --seed 5 --now 1768392000 --size 1280x720 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -20 "$work/err"; exit 1; }
until guestButton
tap guestButton
until ZAccountLogic
wait 3
settle
state
classic $here/pages/every-piece.json
wait 2
shot $out/classic-every-piece.png
state
classic $here/../../content/base/levels/m3/level_1.txt
wait 1
shot $out/classic-level-1.png
win
shot $out/classic-win.png
state
SCRIPT
cat "$work/out"
# The arrival home asked for the classic level's pre-game window, which this build does not have yet.
grep -q 'Dialog load Game_Start_Dialog failed' "$work/err"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(level\|errors\)":[^,]*' | tr '\n' ' '; }
[[ "$(fields 1)" == *'"errors":0 '* ]]
[[ "$(fields 2)" == *'"errors":0 '* ]]
[[ "$(fields 3)" == *'"errors":0 '* ]]
