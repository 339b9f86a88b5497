#!/usr/bin/env bash
# A new guest wins the first tile level and buys a gem pack while the game reports to a BI collector on this machine:
# the collector hears the start, the level and the purchase in order, each an envelope with the key of the config.
# The game asks the same collector for the player's user groups, threshold labels first, then media sources.
# The same play against a collector that is gone and against one that never answers ends the same way.
set -euo pipefail
drive=$1
collector=$2
work=$(mktemp -d)
collectorPid=
stop_collector() {
    if [ -n "$collectorPid" ]; then
        kill "$collectorPid" 2>/dev/null || true
        wait "$collectorPid" 2>/dev/null || true
        collectorPid=
    fi
}
trap 'stop_collector; rm -rf "$work"' EXIT
key=0123456789abcdef0123456789abcdef

# Starts a collector that records into $work/$1.reports and sets $url to its address; further arguments go to it.
start_collector() {
    rm -f "$work/address"
    "$collector" --address-file "$work/address" --record "$work/$1.reports" "${@:2}" >/dev/null &
    collectorPid=$!
    for _ in $(seq 100); do
        [ -s "$work/address" ] && break
        sleep 0.05
    done
    [ -s "$work/address" ] || { echo "the collector did not start" >&2; exit 1; }
    url=$(head -1 "$work/address")
}

# Plays the journey against the collector address $2, writing $work/$1.out.
play() {
    printf '{"collector": "%s", "keys": {"collectorKey": "%s"}}\n' "$2" "$key" >"$work/$1.json"
    "$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/$1.data" --config "$work/$1.json" \
        >"$work/$1.out" 2>"$work/$1.err" <<SCRIPT || { cat "$work/$1.out"; tail -5 "$work/$1.err"; exit 1; }
until guestButton
tap guestButton
until ZAccountLogic
wait 3
settle
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
state
tap Diamond
wait 1
tap price
wait 1
tap buttonTwo1
wait 2
tap 640 680
wait 1
state
SCRIPT
}

# The fields of play that must not depend on the collector.
outcome() { grep -o '"\(screen\|popup\|level\|coins\|gems\|energy\|errors\)":[^,]*' "$work/$1.out" | tr '\n' ' '; }

start_collector live --groups group_low_ads --record-groups "$work/live.groups"
play live "$url"
stop_collector
cat "$work/live.out"

# Every report is an envelope with the configured key and this install's id, in the collector's order of members.
python3 - "$work/live.reports" "$key" <<'CHECK'
import json, sys
reports = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
key = sys.argv[2]
names = [r["event"] for r in reports]
print("reports:", " ".join(names))
for r in reports:
    assert list(r)[:5] == ["apiKey", "uid", "afid", "event", "version"], r
    assert r["apiKey"] == key and r["uid"], r
assert len({r["uid"] for r in reports}) == 1, "the device id changed between reports"

def position(name, after=-1):
    for i in range(after + 1, len(names)):
        if names[i] == name:
            return i
    raise SystemExit(f"no {name} after report {after}: {names}")

opened = position("app_open")
first = position("app_first_open")
position("register", opened)
position("login", opened)
enter = position("level_enter", opened)
end = position("level_end", enter)
shop = position("purchase_exposure", end)
click = position("purchase_click", shop)
gems = next(i for i in range(click + 1, len(names))
            if names[i] == "deliver" and reports[i]["data"]["type"] == "Gems")
# The level's coins are paid when its reward panel shows, before the level ends.
coins = next(i for i in range(enter + 1, len(names))
             if names[i] == "deliver" and reports[i]["data"]["type"] == "Coins")
assert names.count("app_first_open") == 1, "a once-only report went twice"
assert names.count("register") == 1, "the new player registered more than once"

exposure = reports[shop]["data"]
assert list(exposure) == ["itemPos", "itemId", "price", "roomId", "level", "balance", "version", "time"], exposure
buy = reports[click]["data"]
assert list(buy) == ["itemPos", "itemId", "price", "count", "roomId", "level", "energy_amount", "balance", "version",
                     "time"], buy
assert buy["itemPos"] == "Shop" and buy["count"] == "1" and buy["level"] == "2", buy
granted = reports[gems]["data"]
assert list(granted) == ["type", "reason", "count", "balance", "version", "time"], granted
assert int(granted["count"]) > 0 and list(granted["balance"]) == ["钻石"], granted
level = reports[enter]["data"]
assert level["levelId"] == "1" and level["levelMode"] == "step" and level["energyFree"] == "False", level
result = reports[end]["data"]
assert list(result) == ["energyFree", "roomId", "levelId", "balance", "energy", "levelResult", "timeCost", "targets",
                        "targetShort", "chance", "propsPurchase", "version", "time"], result
assert result["levelResult"] == 1 and result["targets"] == 0 and result["propsPurchase"] == {"prompt_prop": 0}, result
assert reports[coins]["data"]["reason"] and int(reports[coins]["data"]["count"]) > 0, reports[coins]
CHECK

# Both user-group queries carry the key and the player, in their order.
python3 - "$work/live.groups" "$key" <<'CHECK'
import json, sys
queries = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
assert [list(q) for q in queries] == [["apiKey", "uid", "type"]] * 2, queries
assert [q["type"] for q in queries] == ["Threshold_Label", "Media_Sources"], queries
assert all(q["apiKey"] == sys.argv[2] and q["uid"] for q in queries), queries
CHECK

# A collector that is gone: the port it listened on answers nothing.
start_collector dead
stop_collector
play dead "$url"

start_collector silent --silent
play silent "$url"
stop_collector
[ -s "$work/silent.reports" ] || { echo "the silent collector heard nothing"; exit 1; }

[[ "$(outcome live)" == "$(outcome dead)" ]] || { echo "a dead collector changed the play"; outcome dead; exit 1; }
[[ "$(outcome live)" == "$(outcome silent)" ]] || { echo "a silent collector changed the play"; outcome silent; exit 1; }
tail -1 "$work/live.out" | grep -q '"errors":0'
# The key never reaches the log.
! grep -q "$key" "$work/live.err" "$work/dead.err" "$work/silent.err"
