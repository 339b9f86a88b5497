#!/usr/bin/env bash
# The older home dialogs over the older home screen: each opens by name, is used and closes by its button, and the
# back key closes one too. Offline, a tap on today's calendar day only warns and pays nothing. Signed in to the game
# server, the calendar signs in on the last day of January once for a double tap and closes itself; on the first of
# February it starts afresh and signs the new month's first day. A daily chest not yet earned pays nothing; a rename
# refuses a bad name, cuts a long one and keeps a Chinese one. At 4:3 and 21:9 the back key's quit notice and the
# dialogs after the older quit dialog show again and close by their buttons.
set -euo pipefail
drive=$1
shots=${3:-}
work=$(mktemp -d)
source "$(dirname "$0")/stand-in-server.sh" "$2"
out=${shots:-$work}
mkdir -p "$out"
january31=1769853600 # 31 January 2026, 10:00 UTC
february1=1769940000 # 1 February 2026, 10:00 UTC

fail() { echo "$1"; exit 1; }
screen() { sed -n "$2p" "$1" | grep -o '"screen":"[A-Za-z_]*"' | cut -d'"' -f4; }
field() { sed -n "$2p" "$1" | grep -o "\"$3\":[0-9]*" | cut -d: -f2; }

# Offline: the dialogs one by one.
{
    printf 'settle\nplay\nwin\nsettle\nwait 2\nopen Main_Dialog\nwait 1\n'
    printf 'open Main_Monthly_Login_Dialog\nwait 1\nshot %s/monthly-offline.png\nstate\ndoubletap cellToday\nwait 1\n' "$out"
    printf 'shot %s/monthly-offline-warning.png\nstate\ntap buttonOne\nwait 1\nstate\ntap close\nwait 1\n' "$out"
    use() { printf 'open Main_%s_Dialog\nwait 1\nshot %s/%s.png\ntap %s\nwait 1\n' "$1" "$out" "$1" "$2"; }
    use Monthly_Reward ok
    use Daily_Quest close
    use Daily_Quest_Reward_Show ok
    printf 'state\nopen Main_Daily_Quest_Reward_Collect_Dialog\nwait 1\nshot %s/collect.png\ndoubletap claim\nwait 1\nstate\n' "$out"
    # The settings' close button stands over the home's gem counter: tapped below the counter.
    printf 'open Main_Setting_Dialog\nwait 1\ntap toggle\nwait 1\nshot %s/settings.png\ntap 1124 626\nwait 1\n' "$out"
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
    # The back key closes the top dialog and nothing else.
    printf 'open Main_Privacy_Dialog\nwait 1\nback\nwait 1\nstate\n'
} >"$work/script-offline"
"$drive" --seed 7 --now $january31 --size 1280x720 --data-dir "$work/offline" <"$work/script-offline" \
    >"$work/out-offline" 2>"$work/err-offline" || { cat "$work/out-offline"; tail -5 "$work/err-offline"; exit 1; }
cat "$work/out-offline"
o="$work/out-offline"
# The offline tap shows the warning over the calendar and pays nothing; its button leaves the calendar as it was.
[[ "$(screen "$o" 2)" == Common_Message_text_Dialog ]] || fail "the offline tap did not warn"
[[ "$(screen "$o" 3)" == Main_Monthly_Login_Dialog ]] || fail "the warning's button did not lead back to the calendar"
[[ "$(field "$o" 3 gems)" == "$(field "$o" 1 gems)" && "$(field "$o" 3 coins)" == "$(field "$o" 1 coins)" ]] ||
    fail "an offline tap paid something"
grep -q '"cellToday"' <(sed -n 3p "$o") || fail "today no longer waits to be signed"
# The first daily chest, opened before the day's quests have earned it, pays nothing for a double tap.
[[ "$(field "$o" 5 coins)" == "$(field "$o" 4 coins)" && "$(field "$o" 5 gems)" == "$(field "$o" 4 gems)" ]] ||
    fail "the unearned daily chest paid something"
# A bad name keeps the window; a Chinese name closes it.
[[ "$(screen "$o" 6)" == Main_Name_Change_Dialog ]] || fail "a bad name was taken"
[[ "$(screen "$o" 7)" == Main_Dialog ]] || fail "a Chinese name was refused"
[[ "$(screen "$o" 8)" == Main_Dialog ]] || fail "the back key left the privacy notice open"
sed -n 8p "$o" | grep -q '"popup":""' || fail "the back key did more than close the privacy notice"
tail -1 "$o" | grep -q '"errors":0' || fail "errors were logged offline"

# The same player at 4:3 and 21:9: the back key's quit notice, stayed, and the dialogs that follow the older quit
# dialog, each closed by its button.
for size in 1024x768 1680x720; do
    {
        printf 'settle\nwait 2\nback\nwait 1\nstate\nshot %s/quit-notice-%s.png\ntap buttonTwo2\nwait 1\n' "$out" "$size"
        printf 'open Main_Dialog\nwait 1\n'
        use() { printf 'open Main_%s_Dialog\nwait 1\nshot %s/%s-%s.png\ntap %s\nwait 1\n' "$1" "$out" "$1" "$size" "$2"; }
        use Android_Quit no
        use Data_Confirm cancel
        use Rate_A notReally
        use Rate_B noThanks
        use Share close
        use Room_Photo close
        printf 'state\n'
    } >"$work/script-$size"
    "$drive" --seed 7 --now $january31 --size "$size" --data-dir "$work/offline" <"$work/script-$size" \
        >"$work/out-$size" 2>"$work/err-$size" || { cat "$work/out-$size"; tail -5 "$work/err-$size"; exit 1; }
    cat "$work/out-$size"
    o="$work/out-$size"
    sed -n 1p "$o" | grep -q '"popup":"Exit"' || fail "the back key did not ask to quit at $size"
    [[ "$(screen "$o" 2)" == Main_Dialog ]] || fail "a dialog after the quit notice stayed at $size"
    sed -n 2p "$o" | grep -q '"popup":""' || fail "the quit notice stayed at $size"
    tail -1 "$o" | grep -q '"errors":0' || fail "errors were logged at $size"
done

# Signed in: the last day of January, and the first of February on the same device.
start_server 0 --now $january31
online() {
    "$drive" --seed 7 --now "$1" --size 1280x720 --server "$serverUrl" --data-dir "$work/online" \
        >"$work/out-$1" 2>"$work/err-$1" || { skip_without_login "$work/err-$1"; cat "$work/out-$1"; tail -5 "$work/err-$1"; exit 1; }
    skip_without_login "$work/err-$1"
    cat "$work/out-$1"
}
online $january31 <<SCRIPT
until guestButton
tap guestButton
until ZGameLogic
settle
play
win
settle
wait 2
open Main_Dialog
wait 1
open Main_Monthly_Login_Dialog
wait 1
shot $out/monthly.png
state
doubletap cellToday
wait 3
state
SCRIPT
o="$work/out-$january31"
# The 31st pays ten gems once, and the calendar closes itself after the flight.
[[ "$(screen "$o" 2)" == Main_Dialog ]] || fail "the calendar stayed after the sign-in"
[ "$(field "$o" 2 gems)" -eq $(($(field "$o" 1 gems) + 10)) ] || fail "the 31st paid $(($(field "$o" 2 gems) - $(field "$o" 1 gems))) gems"
tail -1 "$o" | grep -q '"errors":0' || fail "errors were logged on the 31st"

control "clock?now=$february1"
online $february1 <<SCRIPT
settle
open Main_Dialog
wait 1
open Main_Monthly_Login_Dialog
wait 1
shot $out/monthly-february.png
state
doubletap cellToday
wait 3
state
SCRIPT
o="$work/out-$february1"
# A new month whose first day waits to be signed, and pays its sixty coins once.
grep -q '"cellToday"' <(sed -n 1p "$o") || fail "the first of February did not wait to be signed"
[ "$(field "$o" 2 coins)" -eq $(($(field "$o" 1 coins) + 60)) ] || fail "the 1st paid $(($(field "$o" 2 coins) - $(field "$o" 1 coins))) coins"
tail -1 "$o" | grep -q '"errors":0' || fail "errors were logged on the 1st"
