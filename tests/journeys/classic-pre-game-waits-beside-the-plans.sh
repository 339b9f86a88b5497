#!/usr/bin/env bash
# A new player, launched into the classic mode, wins its first level there and comes back in the same mode; at once,
# before the home has opened the next level's pre-game, the plans open for their first visit, as a quick tap on them
# would. The pre-game waits beside the plans, as it waits for a story or a guide: opened there, it stood in the plans'
# way with both windows taking taps.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won
now=$((now + 600))
"$drive" --seed 5 --now $now --size 1280x720 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle play
tap play
wait 3
win
settle
SCRIPT
    fail "the first classic level was not won"
now=$((now + 600))
"$drive" --seed 5 --now $now --size 1280x720 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
popup BluePrint
wait 3
state
shot $out/pre-game-waits-beside-the-plans.png
tap BluePrintPanel
wait 3
state
SCRIPT
    fail "the plans and what follows them did not play out"
cat "$work/out"
line() { sed -n "${1}p" "$work/out"; }
# Beside the plans, no pre-game.
line 1 | grep -q '"screen":"Main_Dialog","popup":"BluePrint"'
[[ $(line 1) != *'"play"'* ]]
line 2 | grep -q '"errors":0'
