#!/usr/bin/env bash
# A guest goes through the opening story and the guides, wins the first level and quits; the save is then moved on to
# level 20, where the advert-free offer and the daily deal open. Back in the game, inside the offer's first showing
# period, the player taps the advert-free offer's icon on the home screen and buys it through the test store: the
# award window grants its gems once and the icon goes, and the daily deal, which is for paying players, takes its
# place. Its icon opens the deal. Both runs are an ordinary device's without a game server, which counts a purchase at
# once, as nobody can check its receipt.
set -euo pipefail
drive=$1
advance=$2
shots=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
mkdir -p "$out"
now=1768392000

"$drive" --seed 4 --now $now --size 1280x720 --data-dir "$work/data" >"$work/first" 2>"$work/first.err" <<SCRIPT || { cat "$work/first"; tail -5 "$work/first.err"; exit 1; }
until guestButton
tap guestButton
until ZGameLogic
wait 2
settle
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
state
SCRIPT
"$advance" --data-dir "$work/data" --level 20 --now $now

"$drive" --start game --seed 5 --now $((now + 600)) --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
until ZGameLogic
wait 2
settle
state
tap NoAd
wait 1
shot $out/offer-no-adverts.png
state
tap buy
wait 1
tap buttonTwo1
wait 2
state
tap 640 680
wait 1
state
tap DailyTrading
wait 1
shot $out/offer-daily-deal.png
state
SCRIPT
cat "$work/out"
line() { sed -n "$1p" "$work/out"; }
field() { line "$1" | grep -o "\"$2\":\"\?[A-Za-z0-9_]*" | sed 's/.*://; s/"//g'; }
[[ "$(field 1 level)" == 20 ]] || { echo "the save did not reach level 20"; exit 1; }
line 1 | grep -q '"NoAd"' || { echo "the advert-free offer shows no icon at level 20"; exit 1; }
! line 1 | grep -q '"DailyTrading"' || { echo "the daily deal shows before the player has paid"; exit 1; }
home_gems=$(field 1 gems)
[[ "$(field 2 popup)" == AvoidAdvertising ]] || { echo "the icon opened no advert-free offer"; exit 1; }
[[ "$(field 3 popup)" == Award && $(field 3 gems) -eq $((home_gems + 20)) ]] ||
    { echo "the bought offer did not grant its 20 gems"; exit 1; }
[[ -z "$(field 4 popup)" && "$(field 4 gems)" == "$(field 3 gems)" ]] ||
    { echo "the award window granted twice or stayed"; exit 1; }
! line 4 | grep -q '"NoAd"' || { echo "the advert-free offer's icon stayed after the purchase"; exit 1; }
[[ "$(field 5 popup)" == DailyTrading ]] || { echo "the daily deal's icon opened no deal"; exit 1; }
tail -1 "$work/out" | grep -q '"errors":0'
