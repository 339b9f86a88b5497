#!/usr/bin/env bash
# A guest signs in against the stand-in game server, which sends a config column; changed sections go up at least
# 5 s apart, and the same device with its save gone (a second data folder that keeps only the device's id) gets the
# same progress back from the server. No token or key reaches the log.
set -euo pipefail
drive=$1
work=$(mktemp -d)
source "$(dirname "$0")/stand-in-server.sh" "$2"
start_server 0 --max-energy 42

play() {
    "$drive" --seed 5 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/$1" \
        >"$work/out-$1" 2>"$work/err-$1" || { skip_without_login "$work/err-$1"; cat "$work/err-$1"; exit 1; }
    skip_without_login "$work/err-$1"
    no_secrets_in "$work/err-$1" "$work/$1"
    no_secrets_in "$work/out-$1" "$work/$1"
}

play first <<SCRIPT
until guestButton
tap guestButton
until ZGameLogic
wait 12
state
SCRIPT
server_state >"$work/state-first"
mkdir -p "$work/second"
python3 -c 'import json, sys; json.dump({"udid": json.load(open(sys.argv[1]))["udid"]}, open(sys.argv[2], "w"))' \
    "$work/first/settings.json" "$work/second/settings.json"
play second <<SCRIPT
until guestButton
tap guestButton
until ZGameLogic
wait 2
state
SCRIPT
server_state >"$work/state-second"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
first = json.load(open(f"{work}/state-first"))["requests"]
logins = [r for r in first if r["type"] == "LOGIN_MSG"]
saves = [r for r in first if r["type"] == "SAVE_USER_DATA"]
assert len(logins) == 1, first
assert saves, "no section went up"
times = [r["clientTime"] for r in saves]
assert all(b - a >= 5000 for a, b in zip(times, times[1:])), times
second = json.load(open(f"{work}/state-second"))["requests"]
relogins = [r for r in second if r["type"] == "LOGIN_MSG"]
assert len(relogins) == 2 and relogins[1]["restored"], second
for name in ("first", "second"):
    state = json.loads(open(f"{work}/out-{name}").read().strip().splitlines()[-1])
    assert state["errors"] == 0, state
PY
