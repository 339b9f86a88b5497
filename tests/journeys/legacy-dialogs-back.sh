#!/usr/bin/env bash
# Every dialog of the older home screen that a player may close is opened by name and closed by the back key, which
# clicks its back button: the home is on top again, with no other window left and no error. The sign-in dialog asks
# for an answer and keeps the key to itself.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

closable=(Android_Quit Beauty_Detail Beginner_Pack_Detail Chest_Open Community Daily_Quest Daily_Quest_Reward_Collect
    Daily_Quest_Reward_Show Data_Confirm Energy_Details Energy_Unlimited Facebook_Guide Get_Coin Inbox_Detail Inbox
    Language Monthly_Login Monthly_Reward Name_Change New_Room New_System_Open No_Coin Privacy Purchase_Success Rate_A
    Rate_B Remove_Ads Room_Photo Setting Share Shop Video_Reward)
{
    printf 'settle\nplay\nwin\nsettle\nwait 2\nopen Main_Dialog\nwait 1\n'
    for name in "${closable[@]}"; do
        printf 'open Main_%s_Dialog\nwait 1.5\nstate\nback\nwait 1.5\nstate\n' "$name"
    done
    printf 'open Main_Login_Dialog\nwait 1.5\nback\nwait 1.5\nstate\n'
} >"$work/script"
"$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/data" <"$work/script" >"$work/out" 2>"$work/err" ||
    { tail -5 "$work/err"; exit 1; }
failed=0
line=1
for name in "${closable[@]}"; do
    opened=$(sed -n "${line}p" "$work/out")
    closed=$(sed -n "$((line + 1))p" "$work/out")
    grep -q "\"screen\":\"Main_${name}_Dialog\"" <<<"$opened" || { echo "Main_${name}_Dialog did not open"; failed=1; }
    grep -q '"screen":"Main_Dialog","popup":""' <<<"$closed" ||
        { echo "the back key did not close Main_${name}_Dialog: $(cut -c1-120 <<<"$closed")"; failed=1; }
    grep -q '"errors":0' <<<"$closed" || { echo "an error was logged around Main_${name}_Dialog"; failed=1; }
    line=$((line + 2))
done
sed -n "${line}p" "$work/out" | grep -q '"screen":"Main_Login_Dialog"' || { echo "the back key closed the sign-in"; failed=1; }
exit $failed
