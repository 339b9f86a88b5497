#!/usr/bin/env bash
# On a device without the social network, choosing it on the loading screen says so in the cannot-connect window, with
# or without a game server; its guest button plays on, also with the back key pressed at once after it, and the next
# launch goes on as a guest. The back key closes the window without a choice and leads back to the choice of how to
# sign in.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    "$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/${1:-data}" >"$work/out" 2>"$work/err"
}

run back <<SCRIPT
until guestButton
tap fbButton
until buttonTwo1
state
back
until guestButton
state
tap guestButton
until ZGameLogic
SCRIPT
cat "$work/out"
sed -n 1p "$work/out" | grep -q '"popup":"CantConnectFacebook"'
sed -n 2p "$work/out" | grep -q '"popup":"","level":0.*"controls":\["guestButton","fbButton"\]'
[ "$(grep -c "Displaying login selection options" "$work/err")" -eq 2 ]
grep -q "the game's logics are running" "$work/err"

run <<SCRIPT
until guestButton
tap fbButton
until buttonTwo1
state
tap buttonTwo1
back
until ZGameLogic
wait 1
state
SCRIPT
cat "$work/out"
sed -n 1p "$work/out" | grep -q '"popup":"CantConnectFacebook"'
# The choice holds: the back key does not lead back to the sign-in choice.
[ "$(grep -c "Displaying login selection options" "$work/err")" -eq 1 ]
grep -q "the game's logics are running" "$work/err"

run <<SCRIPT
until ZGameLogic
wait 1
state
SCRIPT
# The failed social sign-in is logged; nothing else may go wrong.
if grep '^error' "$work/err" | grep -viq 'facebook'; then
    cat "$work/err"
    exit 1
fi
grep -q "Auto-connecting to to session: Device" "$work/err"
grep -q "the game's logics are running" "$work/err"
