#!/usr/bin/env bash
# After a first won level, a player on the older home screen opens its chest, shop, energy, beauty, inbox, mail
# detail and announcement windows by name and leaves each once by its button and once by the back key; the chest, not
# yet earned, offers nothing to buy; the shop's expand button pressed twice shows every offer once, a tap on the
# home's play button under a window does not reach the home, and nothing is paid on the way. Then the older home
# screen's welcome pack button opens the welcome offers, and the pack is bought through the test store once; its
# button goes, and stays away when the game starts again. The windows' buttons are tapped at their places on a
# 1280x720 screen, from the bottom-left: the windows stand 30 points below the middle.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# One window: opened, shot, left by its button (by name, or at X Y); opened again and left by the back key.
visit() {
    printf 'open %s\nwait 1\nstate\nshot %s/%s.png\ntap %s\nwait 1\nstate\nopen %s\nwait 1\nback\nwait 1\nstate\n' \
        "$1" "$out" "$1" "${*:2}" "$1"
}

"$drive" --seed 7 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
settle
play
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
state
open Main_Shop_Dialog
wait 1
tap 640 74
tap 640 74
wait 1
shot $out/Main_Shop_Dialog-expanded.png
tap 994 614
wait 1
state
open Main_Energy_Details_Dialog
wait 1
tap M3
wait 2
state
back
wait 1
$(visit Main_Energy_Details_Dialog 964 576)
$(visit Main_Chest_Open_Dialog close)
$(visit Main_Get_Coin_Dialog 964 536)
$(visit Main_No_Coin_Dialog 964 556)
$(visit Main_Purchase_Success_Dialog 640 130)
$(visit Main_Beginner_Pack_Detail_Dialog 984 576)
$(visit Main_Remove_Ads_Dialog 984 596)
$(visit Main_Energy_Unlimited_Dialog 964 536)
$(visit Main_Video_Reward_Dialog 640 180)
$(visit Main_Beauty_Detail_Dialog 640 150)
$(visit Main_Inbox_Dialog 984 584)
$(visit Main_Inbox_Detail_Dialog collect)
$(visit Main_New_Room_Dialog 800 120)
open Main_New_System_Open_Dialog
wait 1
shot $out/Main_New_System_Open_Dialog.png
tap 640 130
wait 1
state
open Main_Dialog
wait 3
tap beginnerPack
wait 1
state
shot $out/welcome-pack.png
tap buy
wait 1
tap buttonTwo1
wait 2
state
shot $out/welcome-pack-bought.png
tap 640 92
wait 2
state
SCRIPT
cat "$work/out"
fail() { echo "$1"; exit 1; }
screen() { sed -n "$1p" "$work/out" | grep -o '"screen":"[A-Za-z_]*"' | cut -d'"' -f4; }
field() { sed -n "$1p" "$work/out" | grep -o "\"$2\":[0-9]*" | cut -d: -f2; }
[[ "$(screen 1)" == Main_Dialog ]] || fail "not at the older home screen"
[[ "$(screen 2)" == Main_Dialog ]] || fail "the shop's close button left it open"
[[ "$(screen 3)" == Main_Energy_Details_Dialog && "$(field 3 level)" == "$(field 1 level)" ]] ||
    fail "a tap on the home's play button went through the window over it"
# The chest's visit opens on line 7.
! sed -n 7p "$work/out" | grep -q '"pickAll"' || fail "the unearned chest offered its cards for gems"
# Each visit: open, closed by its button, closed by the back key.
line=4
for name in Main_Energy_Details_Dialog Main_Chest_Open_Dialog Main_Get_Coin_Dialog Main_No_Coin_Dialog Main_Purchase_Success_Dialog \
    Main_Beginner_Pack_Detail_Dialog Main_Remove_Ads_Dialog Main_Energy_Unlimited_Dialog Main_Video_Reward_Dialog \
    Main_Beauty_Detail_Dialog Main_Inbox_Dialog Main_Inbox_Detail_Dialog Main_New_Room_Dialog; do
    [[ "$(screen $line)" == "$name" ]] || fail "$name did not open"
    [[ "$(screen $((line + 1)))" == Main_Dialog ]] || fail "$name stayed after its button"
    [[ "$(screen $((line + 2)))" == Main_Dialog ]] || fail "$name stayed after the back key"
    line=$((line + 3))
done
[[ "$(screen $line)" == Main_Dialog ]] || fail "the new feature stayed after its button"
[[ "$(field $line gems)" == "$(field 1 gems)" && "$(field $line coins)" == "$(field 1 coins)" ]] ||
    fail "looking at the windows cost something"
# The welcome pack's button, tapped, and its offer bought: 100 gems and 500 coins, and the offers close.
[[ "$(screen $((line + 1)))" == Main_Beginner_Pack_Detail_Dialog ]] || fail "the welcome pack button opened nothing"
[[ "$(screen $((line + 2)))" != Main_Beginner_Pack_Detail_Dialog ]] || fail "the welcome offers stayed after the purchase"
[ "$(field $((line + 2)) gems)" -eq $(($(field 1 gems) + 100)) ] || fail "the welcome pack paid no gems"
[ "$(field $((line + 2)) coins)" -eq $(($(field 1 coins) + 500)) ] || fail "the welcome pack paid no coins"
# Once the goods' window is answered, the older home screen shows no welcome pack button.
sed -n "$((line + 3))p" "$work/out" | grep -q '"screen":"Main_Dialog"' || fail "the older home screen was not back"
sed -n "$((line + 3))p" "$work/out" | grep -q '"beginnerPack"' && fail "the welcome pack button stayed after the purchase"
tail -1 "$work/out" | grep -q '"errors":0' || fail "errors were logged"

# The next run of the game: the older home screen comes without the welcome pack button.
"$drive" --seed 7 --now 1768478400 --size 1280x720 --data-dir "$work/data" >"$work/again" 2>"$work/err-again" <<SCRIPT || { cat "$work/again"; tail -5 "$work/err-again"; exit 1; }
settle
open Main_Dialog
wait 3
state
shot $out/welcome-pack-next-run.png
SCRIPT
cat "$work/again"
grep -q '"screen":"Main_Dialog"' <(tail -1 "$work/again") || fail "the older home screen did not open in the next run"
tail -1 "$work/again" | grep -q '"beginnerPack"' && fail "the welcome pack button came back in the next run"
tail -1 "$work/again" | grep -q '"errors":0' || fail "errors were logged in the next run"
