#!/usr/bin/env bash
# The older home dialogs over the older home screen: each opens by name, is used and closes by its button or the back
# key. The calendar signs in on the last day of January and starts afresh on the first of February; a rename is
# refused for a bad name, cut when long and kept in another script; double taps pay and rename once.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
january31=1769853600 # 31 January 2026, 10:00 UTC
february1=1769940000 # 1 February 2026, 10:00 UTC

# The back key reaches the toolkit's home too, which asks whether to leave; its window is closed after each back.
back() { printf 'back\nwait 1\ntap Close\nwait 1\n'; }

{
    printf 'settle\nplay\nwin\nsettle\nwait 2\nopen Main_Dialog\nwait 1\n'
    # The calendar: today signed in with a hurried double tap, then it closes by itself after the flight.
    printf 'open Main_Monthly_Login_Dialog\nwait 1\nshot %s/monthly.png\nstate\ndoubletap cellToday\nwait 3\nstate\n' "$out"
    printf 'open Main_Monthly_Login_Dialog\nwait 1\nshot %s/monthly-claimed.png\n' "$out"; back
    printf 'open Main_Monthly_Reward_Dialog\nwait 1\nshot %s/monthly-reward.png\ntap ok\nwait 1\n' "$out"
    # Quests, with their chest preview and the reward of a chest.
    printf 'open Main_Daily_Quest_Dialog\nwait 1\nshot %s/quests.png\n' "$out"
    printf 'open Main_Daily_Quest_Reward_Show_Dialog\nwait 1\nshot %s/quest-preview.png\ntap ok\nwait 1\n' "$out"; back
    printf 'open Main_Daily_Quest_Reward_Collect_Dialog\nwait 1\nshot %s/quest-collect.png\ndoubletap claim\nwait 1\nstate\n' "$out"
    # Settings: the music switch, then its name window with a bad, a long and a non-Latin name.
    printf 'open Main_Setting_Dialog\nwait 1\nshot %s/settings.png\ntap toggle\nwait 1\ntap change\nwait 1\n' "$out"
    printf 'tap input\ntype Bad.\ntap ok\nwait 1\nshot %s/name-bad.png\n' "$out"
    printf 'tap input\ntype abcdefghijklmnopqrstu\nwait 1\nshot %s/name-long.png\nback\nwait 1\n' "$out"
    printf 'tap close\nwait 1\nopen Main_Name_Change_Dialog\nwait 1\ntap input\ntype 小明\ndoubletap ok\nwait 1\nstate\n'
    for name in Privacy Community Android_Quit Data_Confirm Rate_A Rate_B Share Room_Photo; do
        printf 'open Main_%s_Dialog\nwait 1\nshot %s/%s.png\n' "$name" "$out" "$(echo "$name" | tr 'A-Z_' 'a-z-')"
    done
    # Back out of the last four by button and the first four by the back key.
    printf 'wait 1\ntap close\nwait 1\ntap share\nwait 1\ntap close\nwait 1\ntap rate\nwait 1\ntap love\nwait 1\ntap noThanks\nwait 1\n'
    printf 'tap cancel\nwait 1\n'; back; back; back
    printf 'state\n'
} >"$work/script-1"
"$drive" --seed 7 --now $january31 --size 1280x720 --data-dir "$work/data" <"$work/script-1" >"$work/out-1" 2>"$work/err-1" || {
    tail -5 "$work/err-1"
    exit 1
}
cat "$work/out-1"
# Today's sign-in paid once: the calendar closed itself after its flight.
sed -n 2p "$work/out-1" | grep -q '"screen":"Main_Dialog"'
coins_before=$(sed -n 1p "$work/out-1" | grep -o '"coins":[0-9]*' | cut -d: -f2)
coins_after=$(sed -n 2p "$work/out-1" | grep -o '"coins":[0-9]*' | cut -d: -f2)
[ $((coins_after - coins_before)) -eq 10 ] || [ $((coins_after - coins_before)) -eq 50 ] || {
    echo "the sign-in paid $((coins_after - coins_before)) coins"
    exit 1
}
# The chest reward paid once.
[ "$(sed -n 3p "$work/out-1" | grep -o '"coins":[0-9]*' | cut -d: -f2)" -eq $((coins_after + 100)) ]
# The first-flow-free rename was kept; everything closed again, without an error.
tail -1 "$work/out-1" | grep -q '"screen":"Main_Dialog"'
tail -1 "$work/out-1" | grep -q '"errors":0'

# The first of February: a new month, nothing claimed yet, today open again.
"$drive" --seed 7 --now $february1 --size 1280x720 --data-dir "$work/data" >"$work/out-2" 2>"$work/err-2" <<SCRIPT || {
settle
open Main_Dialog
wait 1
open Main_Monthly_Login_Dialog
wait 1
shot $out/monthly-february.png
state
SCRIPT
    tail -5 "$work/err-2"
    exit 1
}
cat "$work/out-2"
grep -q '"cellToday"' "$work/out-2"
grep -q '"errors":0' "$work/out-2"
