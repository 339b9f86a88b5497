#!/usr/bin/env bash
# On a device without the social network, choosing it on the loading screen leads back to the choice, also at the
# next launch, and the player goes on as a guest.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    "$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err"
}

run <<SCRIPT
until guestButton
tap fbButton
wait 2
until fbButton
state
SCRIPT
cat "$work/out"
tail -1 "$work/out" | grep -q '"controls":\["guestButton","fbButton"\]'

run <<SCRIPT
until guestButton
tap guestButton
until ZGameLogic
wait 1
state
SCRIPT
# The remembered social sign-in is tried again and fails as before; nothing else may go wrong.
if grep '^error' "$work/err" | grep -viq 'facebook'; then
    cat "$work/err"
    exit 1
fi
grep -q "the game's logics are running" "$work/err"
