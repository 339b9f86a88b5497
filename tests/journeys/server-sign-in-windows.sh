#!/usr/bin/env bash
# Against a game server, a sign-in that cannot succeed holds the start-up behind its window instead of going on
# quietly: the social sign-in that this desktop lacks shows the cannot-connect window, whose connect button tries
# again and whose guest button plays on (into the opening story of a new player); a client that the server calls outdated sees the must-update window.
set -euo pipefail
drive=$1
work=$(mktemp -d)
source "$(dirname "$0")/stand-in-server.sh" "$2"
start_server 0
running="the game's logics are running"

"$drive" --seed 3 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/social" \
    >"$work/out-social" 2>"$work/err-social" <<SCRIPT || { cat "$work/err-social"; exit 1; }
until guestButton
tap fbButton
until buttonTwo2
state
tap buttonTwo2
wait 3
until buttonTwo1
state
tap buttonTwo1
until ZGameLogic
wait 1
state
SCRIPT
skip_without_login "$work/err-social"
no_secrets_in "$work/err-social" "$work/social"
cat "$work/out-social"
sed -n 1p "$work/out-social" | grep -q '"popup":"CantConnectFacebook"'
sed -n 2p "$work/out-social" | grep -q '"popup":"CantConnectFacebook"'
sed -n 3p "$work/out-social" | grep -Eq '"screen":"(Main_Dialog|Main_Story_Type_10)"'
[ "$(grep -c "Auto-connecting to to session: Facebook" "$work/err-social")" -eq 1 ]
grep -q "Auto-connecting to to session: Device" "$work/err-social"
grep -q "$running" "$work/err-social"
# The failed social sign-in is logged; nothing else may go wrong.
if grep '^error' "$work/err-social" | grep -viq 'facebook'; then
    cat "$work/err-social"
    exit 1
fi

control "misbehave?mode=code&code=505&type=LOGIN_MSG&times=1"
"$drive" --seed 3 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/outdated" \
    >"$work/out-outdated" 2>"$work/err-outdated" <<SCRIPT || { cat "$work/err-outdated"; exit 1; }
until guestButton
tap guestButton
wait 25
state
SCRIPT
control behave
no_secrets_in "$work/err-outdated" "$work/outdated"
tail -1 "$work/out-outdated" | grep -q '"popup":"BreakingChanges"'
tail -1 "$work/out-outdated" | grep -q '"errors":0'
! grep -q "$running" "$work/err-outdated"
