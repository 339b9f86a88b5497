#!/usr/bin/env bash
# A player launched into the classic mode plays a level of two pages: a page of moves, the banner to the next page,
# then a page against the clock, won before the time is up. A second level against the clock runs out of time: the
# player buys more on the continue window, which counts the clock up, runs out again and gives up. A coin page ends
# when its time is up with the window that sells more time; declining it pays the level. The save is then moved on
# to level 31, the shipped coin level against the clock: the launch greets the player with the monthly sign-in
# alone, and the pre-game comes once it is closed. On a 4:3 screen the player buys more time on the window, plays on
# until it is up again and declines; on a 21:9 screen the player declines at once. On both screens the coin level
# is played again at twice its coins, under the banner of a lost level and the coin count of a won one. A shot of
# each window goes to the folder given second. The save is moved on by the program that lies beside the driver.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"
advance=$(dirname "$drive")/dovecroft-save-at-level
# The classic boards draw their pieces from a generator that the clock seeds when it is first asked, so the first wait
# of each launch with a coin page places that moment where the board holds the coins that the checks below count.

first_level_won
"$drive" --seed 4 --now $((now + 600)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the level of two pages was not played through"
until ZGameLogic
wait 4
tap close
wait 1
classic $here/pages/first-of-two.json $here/pages/timed.json
state
shot $out/classic-first-page.png
win page
state
shot $out/classic-next-page.png
wait 4
state
shot $out/classic-timed-page.png
win
state
tap continue
wait 5
SCRIPT
"$drive" --seed 4 --now $((now + 1200)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the page against the clock was not lost through its windows"
until ZGameLogic
wait 4
tap close
wait 1
classic $here/pages/timed-out.json
lose
wait 1
state
shot $out/classic-no-more-time.png
tap buy
wait 0.5
shot $out/classic-time-counts-up.png
wait 3
state
lose
wait 1
tap close
wait 2
state
tap close
wait 5
SCRIPT
"$drive" --seed 4 --now $((now + 1800)) --size 1280x720 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the coin page did not end through its window"
until ZGameLogic
wait 4.3
tap close
wait 1
classic $here/pages/coins.json
swap
wait 12
state
shot $out/classic-add-time.png
tap close
wait 3
state
shot $out/classic-coin-level-complete.png
SCRIPT
"$advance" --data-dir "$work/data" --level 31 --now $((now + 2400))
for copy in wide square-ends wide-ends; do cp -r "$work/data" "$work/$copy"; done
# The clock of the coin level, 45 seconds, starts with the first swap, and again with the first swap after a bought
# continuation, which adds fifteen.
"$drive" --seed 4 --now $((now + 3000)) --size 1024x768 --start classic --data-dir "$work/data" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the shipped coin level did not end through its window on a 4:3 screen"
until Main_Monthly_Login_Dialog
wait 4.1
state
shot $out/classic-sign-in-first.png
tap close
until Game_Start_Dialog
wait 1
state
shot $out/classic-coin-pre-game.png
tap play
until x1
wait 1
shot $out/classic-coin-multiplier.png
tap x1
wait 3
swap
until Game_Gold_Level_Add_Time_Dialog
wait 1
state
shot $out/classic-add-time-1024x768.png
tap buy
wait 1
state
shot $out/classic-add-time-bought.png
swap
until Game_Gold_Level_Add_Time_Dialog
wait 1
state
tap close
until continue
wait 2
state
shot $out/classic-coin-level-complete-1024x768.png
SCRIPT
"$drive" --seed 4 --now $((now + 3000)) --size 1680x720 --start classic --data-dir "$work/wide" >>"$work/out" \
    2>>"$work/err" <<SCRIPT || fail "the shipped coin level did not end through its window on a 21:9 screen"
until Main_Monthly_Login_Dialog
wait 1.1
tap close
until Game_Start_Dialog
wait 1
tap play
until x1
wait 1
tap x1
wait 3
swap
until Game_Gold_Level_Add_Time_Dialog
wait 1
state
shot $out/classic-add-time-1680x720.png
tap close
until continue
wait 2
state
shot $out/classic-coin-level-complete-1680x720.png
SCRIPT
# The banner of a lost level and the coin count of a won one, which no rule of the mode opens, come over the coin
# level played at twice its coins, on both screens.
for size in 1024x768 1680x720; do
    data=$work/square-ends
    [[ $size == 1680x720 ]] && data=$work/wide-ends
    "$drive" --seed 4 --now $((now + 3000)) --size $size --start classic --data-dir "$data" >>"$work/out" \
        2>>"$work/err" <<SCRIPT || fail "the banner and the coin count did not show over the coin level on a $size screen"
until Main_Monthly_Login_Dialog
wait 1
tap close
until Game_Start_Dialog
wait 1
tap play
until x2
wait 1
tap x2
wait 3
swap
wait 3
open Game_Level_Failed_Dialog
wait 0.5
state
shot $out/classic-level-failed-$size.png
wait 3
state
open Game_Success_Dialog
wait 1
state
shot $out/classic-success-$size.png
SCRIPT
done
cat "$work/out"
fields() { sed -n "$1p" "$work/out" | grep -o '"\(screen\|popup\|level\|coins\|gems\|energy\|errors\)":[^,]*' | tr '\n' ' '; }
[[ "$(fields 1)" == '"screen":"Game_Erase_Dialog" "popup":"" "level":2 "coins":467 "gems":20 "energy":4 "errors":0 ' ]] ||
    fail "the level of two pages did not start for one energy"
[[ "$(fields 2)" == '"screen":"Game_image_Next_Page_Dialog" '* ]] || fail "the won first page did not lead to the next"
[[ "$(fields 3)" == '"screen":"Game_Erase_Dialog" '* ]] || fail "the banner did not close onto the second page"
# The level of two pages pays level 2's 24 coins once.
[[ "$(fields 4)" == '"screen":"Game_Level_Complete_Dialog" "popup":"" "level":3 "coins":491 '* ]] ||
    fail "the second page did not win the level"
[[ "$(fields 5)" == '"screen":"Game_Continue_Dialog" "popup":"" "level":3 "coins":491 "gems":20 "energy":4 '* ]] ||
    fail "running out of time did not offer a continue"
[[ "$(fields 6)" == '"screen":"Game_Erase_Dialog" "popup":"" "level":3 "coins":491 "gems":11 "energy":4 '* ]] ||
    fail "the bought time did not cost nine gems and play on"
[[ "$(fields 7)" == '"screen":"Game_Lose_Restart_Dialog" "popup":"" "level":3 "coins":491 "gems":11 '* ]] ||
    fail "giving up the time page did not offer a restart"
[[ "$(fields 8)" == '"screen":"Game_Gold_Level_Add_Time_Dialog" "popup":"" "level":3 "coins":491 "gems":11 "energy":3 '* ]] ||
    fail "the coin page's end did not offer more time"
# Declining the time pays level 3's 26 coins and ten for the coin collected.
[[ "$(fields 9)" == '"screen":"Game_Level_Complete_Dialog" "popup":"" "level":4 "coins":527 "gems":11 '* ]] ||
    fail "the coin page did not pay when its time was declined"
# At level 31 the monthly sign-in greets the player alone; the pre-game follows once it is closed.
[[ "$(fields 10)" == '"screen":"Main_Monthly_Login_Dialog" "popup":"" "level":31 '* ]] ||
    fail "the monthly sign-in did not come alone first"
[[ "$(fields 11)" == '"screen":"Game_Start_Dialog" "popup":"" "level":31 "coins":527 "gems":11 '* ]] ||
    fail "the pre-game did not follow the closed sign-in"
[[ "$(fields 12)" == '"screen":"Game_Gold_Level_Add_Time_Dialog" "popup":"" "level":31 "coins":527 "gems":11 '* ]] ||
    fail "the coin level's time did not run out into its window"
[[ "$(fields 13)" == '"screen":"Game_Erase_Dialog" "popup":"" "level":31 "coins":527 "gems":2 '* ]] ||
    fail "the bought time did not cost nine gems and play on"
[[ "$(fields 14)" == '"screen":"Game_Gold_Level_Add_Time_Dialog" "popup":"" "level":31 "coins":527 "gems":2 '* ]] ||
    fail "the bought time did not run out into the window again"
# Declining pays level 31's 82 coins and ten for the one coin collected on the board.
[[ "$(fields 15)" == '"screen":"Game_Level_Complete_Dialog" "popup":"" "level":32 "coins":619 "gems":2 '* ]] ||
    fail "declining the time did not pay the coin level"
[[ "$(fields 16)" == '"screen":"Game_Gold_Level_Add_Time_Dialog" "popup":"" "level":31 "coins":527 "gems":11 '* ]] ||
    fail "the coin level's time did not run out into its window on a 21:9 screen"
[[ "$(fields 17)" == '"screen":"Game_Level_Complete_Dialog" "popup":"" "level":32 "coins":619 "gems":11 '* ]] ||
    fail "declining the time at once did not pay the coin level"
for size in 0 1; do
    first=$((18 + 3 * size))
    [[ "$(fields $first)" == '"screen":"Game_Level_Failed_Dialog" "popup":"" "level":31 "coins":527 "gems":1 '* ]] ||
        fail "the banner of a lost level did not show over the coin level bought at twice its coins"
    [[ "$(fields $((first + 1)))" == '"screen":"Game_Erase_Dialog" "popup":"" "level":31 '* ]] ||
        fail "the banner of a lost level did not close itself"
    [[ "$(fields $((first + 2)))" == '"screen":"Game_Success_Dialog" "popup":"" "level":31 "coins":527 '* ]] ||
        fail "the coin count of a won level did not show over the coin level"
done
grep -q '"errors":[1-9]' "$work/out" && fail "an error was logged on the way"
true
