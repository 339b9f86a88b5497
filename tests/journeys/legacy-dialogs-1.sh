#!/usr/bin/env bash
# The older home dialogs over the older home screen: each opens by name, is used and closes by its button, and the
# back key closes one too. The calendar signs in on the last day of January, once for a double tap, and starts afresh
# on the first of February; a chest pays once for a double tap; a rename refuses a bad name, cuts a long one and keeps
# a Chinese one.
set -euo pipefail
drive=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${shots:-$work}
january31=1769853600 # 31 January 2026, 10:00 UTC
february1=1769940000 # 1 February 2026, 10:00 UTC

{
    printf 'settle\nplay\nwin\nsettle\nwait 2\nopen Main_Dialog\nwait 1\n'
    printf 'open Main_Monthly_Login_Dialog\nwait 1\nshot %s/monthly.png\nstate\ndoubletap cellToday\nwait 3\nstate\n' "$out"
    use() { printf 'open Main_%s_Dialog\nwait 1\nshot %s/%s.png\ntap %s\nwait 1\n' "$1" "$out" "$1" "$2"; }
    use Monthly_Reward ok
    use Daily_Quest close
    use Daily_Quest_Reward_Show ok
    printf 'open Main_Daily_Quest_Reward_Collect_Dialog\nwait 1\nshot %s/collect.png\ndoubletap claim\nwait 1\nstate\n' "$out"
    printf 'open Main_Setting_Dialog\nwait 1\ntap toggle\nwait 1\nshot %s/settings.png\ntap close\nwait 1\n' "$out"
    printf 'open Main_Name_Change_Dialog\nwait 1\ntap input\ntype Bad.\ntap ok\nwait 1\nshot %s/name-bad.png\nstate\ntap close\nwait 1\n' "$out"
    printf 'open Main_Name_Change_Dialog\nwait 1\ntap input\ntype abcdefghijklmnopqrstu\nwait 1\nshot %s/name-long.png\ntap close\nwait 1\n' "$out"
    printf 'open Main_Name_Change_Dialog\nwait 1\ntap input\ntype 小明\ndoubletap ok\nwait 1\nstate\n'
    use Privacy ok
    use Community close
    use Android_Quit no
    use Data_Confirm cancel
    use Rate_A notReally
    use Rate_B noThanks
    use Share close
    use Room_Photo close
    # The back key closes the top dialog; the toolkit's home hears it too and asks whether to leave.
    printf 'open Main_Privacy_Dialog\nwait 1\nback\nwait 1\nstate\ntap Close\nwait 1\nstate\n'
} >"$work/script-1"
"$drive" --seed 7 --now $january31 --size 1280x720 --data-dir "$work/data" <"$work/script-1" >"$work/out-1" 2>"$work/err-1" || {
    tail -5 "$work/err-1"
    exit 1
}
cat "$work/out-1"
field() { sed -n "$1p" "$work/out-1" | grep -o "\"$2\":[0-9]*" | cut -d: -f2; }
# The 31st pays ten gems once, and the calendar closes itself after the flight.
sed -n 2p "$work/out-1" | grep -q '"screen":"Main_Dialog"'
[ "$(field 2 gems)" -eq $(($(field 1 gems) + 10)) ]
# The first daily chest pays its hundred coins once.
[ "$(field 3 coins)" -eq $(($(field 2 coins) + 100)) ]
# A bad name keeps the window; a Chinese name closes it.
sed -n 4p "$work/out-1" | grep -q '"screen":"Main_Name_Change_Dialog"'
sed -n 5p "$work/out-1" | grep -q '"screen":"Main_Dialog"'
sed -n 6p "$work/out-1" | grep -q '"screen":"Main_Dialog"'
tail -1 "$work/out-1" | grep -q '"errors":0'

# The first of February: a new month whose first day waits to be signed.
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
