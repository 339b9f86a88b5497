#!/usr/bin/env bash
# Every window of a feature that the tables keep shut, and the download tip, opens over the home screen with its
# picture and closes again: by its close button, by a tap anywhere on a window that has none, or by the back key.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# Popup type, then how it closes: a control's name, "anywhere" or "back".
windows=(
    "AdShop buttonClose" "ShopExtend buttonClose" "VIP Close" "VIPReward anywhere" "ChristmasSale back"
    "DownloadTips btn_close" "Roulette close" "RouletteSuper back" "DailyGift close" "DailyPopRewards btn_close"
    "StageAward anywhere" "StageRewardIntro anywhere" "StageRewardPanel closeButton" "WinStreakIntro closeButton"
    "WinStreakPanel back" "MakeoverAward anywhere" "MakeoverCard btnClose" "MakeoverIntro btnClose"
    "MakeoverLeave back" "MakeoverMain btnBack"
)
script=$'settle\n'
for window in "${windows[@]}"; do
    read -r type close <<<"$window"
    case $close in
    anywhere) closing='tap 640 360' ;;
    back) closing='back' ;;
    *) closing="tap $close" ;;
    esac
    script+="popup $type"$'\n'"wait 1"$'\n'"shot $out/$type.png"$'\n'"state"$'\n'"$closing"$'\n'"wait 1"$'\n'"state"$'\n'
done

"$drive" --seed 3 --now 1768392000 --size 1280x720 --data-dir "$work/data" <<<"$script" >"$work/out" 2>"$work/err" ||
    { cat "$work/out"; tail -5 "$work/err"; exit 1; }
line=1
for window in "${windows[@]}"; do
    read -r type close <<<"$window"
    sed -n "${line}p" "$work/out" | grep -q "\"popup\":\"$type\"" || { echo "$type did not open"; cat "$work/out"; exit 1; }
    sed -n "$((line + 1))p" "$work/out" | grep -q '"popup":""' || { echo "$type did not close ($close)"; exit 1; }
    line=$((line + 2))
done
if grep -q "ERROR" "$work/err"; then grep "ERROR" "$work/err" | head -5; exit 1; fi
echo "all ${#windows[@]} windows opened and closed"
