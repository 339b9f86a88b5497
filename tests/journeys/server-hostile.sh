#!/usr/bin/env bash
# A server that sends the game elsewhere or refuses every save. A redirect to another address is not followed: the
# login fails there and the game starts offline, while the other address hears nothing. A server that answers every
# save with an expired session sends the player back to sign in a few times, then the game plays on offline with its
# own data, says so once, and a level can still be won.
set -euo pipefail
drive=$1
work=$(mktemp -d)
source "$(dirname "$0")/stand-in-server.sh" "$2"
running="the game's logics are running"

# The address that the redirects point to: a second stand-in, which must see no request.
"$2" --port 0 >"$work/elsewhere-url" 2>"$work/elsewhere-err" &
elsewherePid=$!
trap 'kill "$elsewherePid" 2>/dev/null || true; stop_server; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/elsewhere-url" ] && break
    sleep 0.05
done
elsewhere=$(head -1 "$work/elsewhere-url")
[ -n "$elsewhere" ] || { echo "the second stand-in did not start" >&2; exit 1; }
start_server 0

for status in 307 302; do
    control "misbehave?mode=redirect&status=$status&to=$elsewhere"
    "$drive" --seed 7 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/moved-$status" \
        >"$work/out-moved-$status" 2>"$work/err-moved-$status" <<SCRIPT || { cat "$work/err-moved-$status"; exit 1; }
until guestButton
tap guestButton
until ZGameLogic
wait 10
state
SCRIPT
    control behave
    skip_without_login "$work/err-moved-$status"
    no_secrets_in "$work/err-moved-$status" "$work/moved-$status"
    grep -q "not followed" "$work/err-moved-$status" || { cat "$work/err-moved-$status" >&2; exit 1; }
    grep -q "$running" "$work/err-moved-$status"
    curl -sf "$elsewhere/control/state" | grep -q '"requests":\[\]' || {
        echo "the redirect was followed to $elsewhere" >&2
        curl -sf "$elsewhere/control/state" >&2
        exit 1
    }
done

# Every save is refused with an expired session.
before=$(server_state | grep -o '"LOGIN_MSG"' | wc -l)
control "misbehave?mode=code&code=502&type=SAVE_USER_DATA"
"$drive" --seed 7 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/expired" \
    >"$work/out-expired" 2>"$work/err-expired" <<SCRIPT || { cat "$work/err-expired"; exit 1; }
until guestButton
tap guestButton
until ZGameLogic
wait 90
state
settle
play
win
state
SCRIPT
control behave
skip_without_login "$work/err-expired"
no_secrets_in "$work/err-expired" "$work/expired"
logins=$(($(server_state | grep -o '"LOGIN_MSG"' | wc -l) - before))
[ "$logins" -le 4 ] || { echo "$logins logins: the reconnects did not stop" >&2; exit 1; }
[ "$(grep -c "plays on offline" "$work/err-expired")" -eq 1 ] || { cat "$work/err-expired" >&2; exit 1; }
tail -1 "$work/out-expired" | grep -q '"level":2' || { cat "$work/out-expired" >&2; exit 1; }
