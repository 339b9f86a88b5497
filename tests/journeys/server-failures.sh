#!/usr/bin/env bash
# Logins that the stand-in server refuses or leaves unanswered: 502 sends the player back to the sign-in choice, 505
# stops the start-up for the must-update popup, 603 and a time-out go on offline. Then the server fails right after a
# login (every answer an error page) and comes back while the game plays on, which neither stops nor errs.
set -euo pipefail
drive=$1
work=$(mktemp -d)
source "$(dirname "$0")/stand-in-server.sh" "$2"
start_server 0
running="the game's logics are running"

login_with() {
    control "$1"
    "$drive" --seed 7 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/$2" \
        >"$work/out-$2" 2>"$work/err-$2" <<SCRIPT || { skip_without_login "$work/err-$2"; cat "$work/err-$2"; exit 1; }
until guestButton
tap guestButton
wait 25
state
SCRIPT
    skip_without_login "$work/err-$2"
    no_secrets_in "$work/err-$2" "$work/$2"
    tail -1 "$work/out-$2" | grep -q '"errors":0'
    control behave
}

login_with "misbehave?mode=code&code=502&type=LOGIN_MSG&times=1" expired
tail -1 "$work/out-expired" | grep -q '"guestButton"'
login_with "misbehave?mode=code&code=505&type=LOGIN_MSG&times=1" outdated
! grep -q "$running" "$work/err-outdated"
login_with "misbehave?mode=code&code=603&type=LOGIN_MSG&times=1" maintenance
grep -q "$running" "$work/err-maintenance"
login_with "misbehave?mode=silence&type=LOGIN_MSG&times=1" silent
grep -q "Request timed out after 20 seconds" "$work/err-silent" || { cat "$work/err-silent" "$work/out-silent" >&2; exit 1; }
grep -q "$running" "$work/err-silent"

# The server fails as soon as the game has signed in, and comes back.
logins=$(server_state | grep -o '"LOGIN_MSG"' | wc -l)
"$drive" --seed 7 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/revived" \
    >"$work/out-revived" 2>"$work/err-revived" <<SCRIPT &
until guestButton
tap guestButton
until ZGameLogic
wait 60
state
SCRIPT
game=$!
for _ in $(seq 1500); do
    [ "$(server_state | grep -o '"LOGIN_MSG"' | wc -l)" -gt "$logins" ] && break
    sleep 0.02
done
control "misbehave?mode=http-error"
sleep 1
control behave
wait "$game" || { skip_without_login "$work/err-revived"; cat "$work/err-revived"; exit 1; }
skip_without_login "$work/err-revived"
grep -q "$running" "$work/err-revived"
tail -1 "$work/out-revived" | grep -q '"errors":0'
