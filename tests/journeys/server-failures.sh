#!/usr/bin/env bash
# Logins that the stand-in server refuses (502, 505, 603) or leaves unanswered end in offline play or the popup that
# their result asks for, and the game goes on; then the server dies during play and comes back, and the sections
# changed meanwhile still go up.
set -euo pipefail
drive=$1
work=$(mktemp -d)
source "$(dirname "$0")/stand-in-server.sh" "$2"
start_server 0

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
    no_secrets_in "$work/err-$2"
    control behave
}

login_with "misbehave?mode=code&code=502&type=LOGIN_MSG&times=1" expired
login_with "misbehave?mode=code&code=505&type=LOGIN_MSG&times=1" outdated
login_with "misbehave?mode=code&code=603&type=LOGIN_MSG&times=1" maintenance
login_with "misbehave?mode=silence&type=LOGIN_MSG&times=1" silent
grep -q '"popup":"BreakingChanges"' "$work/out-outdated"
grep -q '"popup":"MaintenanceMode"' "$work/out-maintenance"
grep -q "Status Timeout for response LOGIN_MSG" "$work/err-silent"

# The server dies during play and comes back on the same port.
port=${serverUrl##*:}
"$drive" --seed 7 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/revived" \
    >"$work/out-revived" 2>"$work/err-revived" <<SCRIPT &
until guestButton
tap guestButton
until ZGameLogic
wait 3
wait 30
state
SCRIPT
game=$!
sleep 1
stop_server
sleep 2
start_server "$port"
wait "$game" || { skip_without_login "$work/err-revived"; cat "$work/err-revived"; exit 1; }
skip_without_login "$work/err-revived"
tail -1 "$work/out-revived" | grep -q '"errors":0'
