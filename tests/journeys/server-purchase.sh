#!/usr/bin/env bash
# A guest signed in to the stand-in game server wins the first level and buys a gem pack: the goods come at once, the
# receipt goes to the server with the pack's store row, and once the server has accepted it the purchase counts, so
# the purchase record changes and goes up. A cancelled second purchase is not reported. No token or key reaches the log.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$1"
source "$(dirname "$0")/stand-in-server.sh" "$2"
start_server 0

"$drive" --seed 4 --now 1768392000 --size 1280x720 --server "$serverUrl" --data-dir "$work/data" \
    >"$work/out" 2>"$work/err" <<SCRIPT || { skip_without_login "$work/err"; cat "$work/out"; tail -5 "$work/err"; exit 1; }
$(guest_signs_in)
settle
$(level_won_and_collected)
state
tap Diamond
wait 1
tap price
wait 1
tap buttonTwo1
wait 2
state
tap 640 680
wait 1
tap Diamond
wait 1
tap price
wait 1
tap buttonTwo2
wait 6
state
SCRIPT
skip_without_login "$work/err"
no_secrets_in "$work/err" "$work/data"
no_secrets_in "$work/out" "$work/data"
server_state >"$work/state"
cat "$work/out"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
lines = [json.loads(line) for line in open(f"{work}/out") if line.startswith("{")]
home, bought, cancelled = lines[0], lines[1], lines[2]
assert bought["popup"] == "Award" and bought["gems"] > home["gems"], bought
assert cancelled["gems"] == bought["gems"] and cancelled["errors"] == 0, cancelled
requests = json.load(open(f"{work}/state"))["requests"]
reports = [i for i, r in enumerate(requests) if r["type"] == "PURCHASE_CALL_BACK"]
assert len(reports) == 1, requests
report = requests[reports[0]]
assert report["itemId"] > 0 and report["receipt"], report
# The server's acceptance counted the purchase: the purchase record goes up after the report.
later = [r for r in requests[reports[0] + 1:] if r["type"] == "SAVE_USER_DATA"]
assert any(5 in r["sections"] for r in later), later
PY
