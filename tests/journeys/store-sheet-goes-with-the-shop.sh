#!/usr/bin/env bash
# A late player on a classic board runs out of shuffles and reaches the shop through the booster's buy window. The
# desktop store's test sheet goes with the shop: the back key that closes the shop under an open sheet takes the sheet
# along, cancelled, and a price pressed while the shop closes opens none; the board is left free to play, with no
# sheet over it and nothing bought. Short of gems later, the player asks the gems offer for an advert and presses the
# back key at once: the advert goes with the offer too. Shots of the board after each go to the folder given second.
set -euo pipefail
drive=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"
# The late save's clock, a day on.
now=$((1768392000 + 86400))
# The shuffle among the board's boosters, from the bottom-left.
shuffle='890 80'

cp -r "$here/../drive/late-save" "$work/data"
"$drive" --seed 47 --now $now --size 960x540 --start classic --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle play
tap play
wait 3
settle
tap $shuffle
wait 3
tap $shuffle
wait 3
tap $shuffle
wait 2
tap buy
wait 2
tap CloseButton
wait 2
tap buy
wait 2
state
tap price
wait 1
back
wait 2
state
shot $out/sheet-after-shop-back.png
tap $shuffle
wait 2
tap buy
wait 2
tap buttonClose
wait 0.1
tap price
wait 2
state
shot $out/sheet-after-shop-closing.png
settle
state
SCRIPT
    {
        tail -20 "$work/err"
        exit 1
    }
line() { sed -n "${1}p" "$work/out"; }
fail() { cat "$work/out"; echo "$1"; exit 1; }
line 1 | grep -q '"popup":"Shop"' || fail "the shop did not open from the booster's buy window"
[[ $(line 2) == '{"screen":"Game_Erase_Dialog","popup":""'* ]] || fail "the back key did not close the shop"
[[ $(line 2) != *'"buttonTwo1"'* ]] || fail "the sheet stayed over the board when the shop closed under it"
[[ $(line 3) != *'"buttonTwo1"'* && $(line 3) != *'"popup":"Shop"'* ]] || fail "a closing shop opened a sheet"
[[ $(line 4) == '{"screen":"Game_Erase_Dialog","popup":""'* ]] || fail "the board did not come back"
[ "$(grep -c 'IAP >> purchase not completed' "$work/err")" -eq 2 ] || fail "the two purchases were not cancelled once each"
line 4 | grep -q '"gems":20,'
line 4 | grep -q '"errors":0'

# Another day's player buys one shuffle, uses it and, short of gems for the next, meets the gems offer.
rm -rf "$work/data"
cp -r "$here/../drive/late-save" "$work/data"
"$drive" --seed 47 --now $now --size 960x540 --start classic --data-dir "$work/data" >"$work/second" 2>"$work/err" <<SCRIPT ||
until ZGameLogic
wait 3
settle play
tap play
wait 3
settle
tap $shuffle
wait 3
tap $shuffle
wait 3
tap $shuffle
wait 2
tap buyOne
wait 2
tap $shuffle
wait 4
tap $shuffle
wait 2
tap buyOne
wait 2
state
tap adBtn
wait 0.3
back
wait 2
state
shot $out/advert-after-offer-back.png
SCRIPT
    {
        tail -20 "$work/err"
        exit 1
    }
second() { sed -n "${1}p" "$work/second"; }
second 1 | grep -q '"popup":"Discount_Diamond"' || fail "the gems offer did not open when the gems ran short"
[[ $(second 2) == '{"screen":"Game_Erase_Dialog","popup":""'* && $(second 2) != *'"watch"'* ]] ||
    fail "the advert stayed over the board when its offer closed under it"
second 2 | grep -q '"errors":0'
