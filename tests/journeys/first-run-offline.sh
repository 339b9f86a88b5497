#!/usr/bin/env bash
# A first run with no server, no content host and no network: the player picks guest play on the loading screen and
# the game goes through the content update, tables and login to the runtime's logics.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT
until guestButton
shot $out/preloader.png
state
tap guestButton
wait 0.3
shot $out/loading.png
until ZGameLogic
until ZAccountLogic
wait 1
state
SCRIPT
cat "$work/out"
head -1 "$work/out" | grep -q '"controls":\["guestButton","fbButton"\]'
tail -1 "$work/out" | grep -q '"errors":0'
# The loading screen has faded out and gone with its context.
grep -q "the game's logics are running" "$work/err"
