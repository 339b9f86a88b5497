#!/usr/bin/env bash
# A guest goes through the opening story and the guides to the first level, wins it, and back home opens the shop from the gem counter and buys a gem pack through the test store: the award window grants it
# once and closes on a tap, and the shop with it, after the store's server has found its receipt genuine. A second pack
# is cancelled at the store's sheet: nothing is granted, no award shows, the shop stays and nothing is checked.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 4 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT
$(guest_signs_in)
settle
$(level_won_and_collected)
state
tap Diamond
wait 1
state
tap price
wait 1
tap buttonTwo1
wait 2
state
tap 640 680
wait 1
state
tap Diamond
wait 1
tap price
wait 1
tap buttonTwo2
wait 2
state
SCRIPT
cat "$work/out"
field() { sed -n "$1p" "$work/out" | grep -o "\"$2\":\"\?[A-Za-z0-9_]*" | sed 's/.*://; s/"//g'; }
home_gems=$(field 1 gems)
[[ "$(field 2 popup)" == Shop ]] || { echo "the gem counter opened no shop"; exit 1; }
bought=$(field 3 gems)
[[ "$(field 3 popup)" == Award && $bought -gt $home_gems ]] || { echo "the bought pack was not granted"; exit 1; }
[[ -z "$(field 4 popup)" && "$(field 4 gems)" == "$bought" ]] || { echo "the award window granted twice or stayed"; exit 1; }
[[ "$(field 5 popup)" == Shop && "$(field 5 gems)" == "$bought" ]] || { echo "a cancelled purchase changed the gems"; exit 1; }
tail -1 "$work/out" | grep -q '"errors":0'
steps=$(grep -o 'IAP >> step [a-z_]*' "$work/err" | sed 's/.* //' | tr '\n' ' ')
[[ "$steps" == "start purchase_back verify_request verify_result consume_valid claimed executed start " ]] ||
    { echo "the purchases went through these steps: $steps"; exit 1; }
