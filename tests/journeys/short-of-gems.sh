#!/usr/bin/env bash
# A guest leaves the first level and, one energy short, asks the energy window for a refill it cannot pay for: the gem
# sale steps in. Its advert for gems is left half-way, which changes nothing, then watched to the end, and the award
# window grants its gems once. Still short, a second refill asks the shop instead, as the sale waits out its
# cool-down.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 4 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until guestButton
tap guestButton
until ZGameLogic
wait 2
settle
play
tap setting
wait 1
tap exit
until continue
tap exit
wait 4
settle
tap Life
wait 1
tap buttonFullEnergy
wait 2
state
shot $out/gem-sale.png
tap adBtn
wait 1
tap Close
wait 2
state
tap adBtn
wait 1
tap watch
wait 2
state
tap 640 680
wait 1
state
tap buttonFullEnergy
wait 2
state
SCRIPT
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
fields() { sed -n "$1p" "$work/out" | grep -o '"\(popup\|gems\|energy\|errors\)":[^,]*' | tr '\n' ' '; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
[[ "$(fields 1)" == '"popup":"Discount_Diamond" "gems":20 "energy":4 "errors":0 ' ]] ||
    fail "a refill beyond the gems did not offer the gem sale"
[[ "$(fields 2)" == '"popup":"Discount_Diamond" "gems":20 "energy":4 "errors":0 ' ]] ||
    fail "an advert left half-way changed something"
[[ "$(fields 3)" == '"popup":"Award" "gems":40 "energy":4 "errors":0 ' ]] ||
    fail "the watched advert did not grant its gems"
[[ "$(fields 4)" == '"popup":"Energy" "gems":40 "energy":4 "errors":0 ' ]] ||
    fail "the award window granted twice or stayed"
[[ "$(fields 5)" == '"popup":"Shop" "gems":40 "energy":4 "errors":0 ' ]] ||
    fail "still short of gems, the player did not reach the shop"
