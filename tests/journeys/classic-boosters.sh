#!/usr/bin/env bash
# A tester's player at level twelve, with every booster unlocked, is given gems on the tester panel and has the stock
# cleared. In the pre-game the player buys a pack of each of the three pre-game boosters, which start the level picked,
# and plays. On the board each in-level booster is bought on the two-kind window and used at once: one piece of the
# mallet, a pack of the line blaster through its row choice, a pack of the bomb, and a pack of the shuffle, which waits
# for a tap of its own. The gems and the stock of every booster agree with each step. A shot of the pre-game, its
# purchase, the goals shown as the level starts, the two-kind window and each booster in use, the blaster's rockets
# among them, goes to the folder given second.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

first_level_won

# The tester panel: ten thousand gems and ten levels more.
{
    echo "until ZGameLogic"
    echo "wait 3"
    echo "tap Debug"
    echo "wait 0.3"
    echo "tap 加钻石"
    for _ in $(seq 10); do echo "tap 加等级"; done
    echo "wait 1"
    echo "state"
} >"$work/script"
"$drive" --tester --start game --seed 6 --now $((now + 300)) --size 1280x720 --data-dir "$work/data" <"$work/script" \
    >>"$work/out" 2>>"$work/err" || fail "the tester panel did not grant gems and levels"

# Screen points of the pre-game's three booster slots, the HUD's four booster buttons and board cells.
bomb_slot="474 265" line_slot="639 265" colour_slot="804 265"
mallet="1036 258" blaster="1184 258" bomb="1036 110" shuffle="1184 110"
cell() { echo "$((393 + 27 + 55 * $1)) $((141 + 55 * $2))"; }

# At level twelve the monthly sign-in greets the player first; the pre-game comes once it is closed.
"$drive" --tester --seed 7 --now $((now + 900)) --size 1280x720 --start classic --data-dir "$work/data" \
    >>"$work/out" 2>>"$work/err" <<SCRIPT || fail "the boosters were not bought and used"
until Main_Monthly_Login_Dialog
wait 1
tap close
until Game_Start_Dialog
wait 1
state
tap Debug
wait 0.3
tap 清空三消道具
tap Debug
wait 0.5
shot $out/classic-boosters-pregame.png
tap $bomb_slot
wait 1
shot $out/classic-boosters-buy.png
tap buy
wait 1
tap $line_slot
wait 1
tap buy
wait 1
tap $colour_slot
wait 1
tap buy
wait 1
shot $out/classic-boosters-picked.png
state
tap play
wait 0.5
shot $out/classic-boosters-goals.png
state
wait 4.5
shot $out/classic-boosters-board.png
state
tap $mallet
wait 1
shot $out/classic-boosters-two-kinds.png
state
tap buyOne
wait 1
shot $out/classic-boosters-mallet.png
tap $(cell 4 7)
wait 3
settle
state
tap $blaster
wait 1
tap buy
wait 1
shot $out/classic-boosters-rows.png
tap sub0
wait 0.5
tap $(cell 2 6)
wait 0.3
shot $out/classic-boosters-blaster.png
wait 2.7
settle
state
tap $bomb
wait 1
tap buy
wait 1
tap $(cell 6 2)
wait 0.4
shot $out/classic-boosters-bomb.png
wait 3
state
tap $shuffle
wait 1
tap buy
wait 1
state
tap $shuffle
wait 0.5
shot $out/classic-boosters-shuffle.png
wait 3
state
SCRIPT
cat "$work/out"
fields() {
    grep '"screen"' "$work/out" | sed -n "$1p" | grep -o '"\(screen\|level\|gems\|errors\)":[^,]*\|"boosters":{[^}]*}' |
        tr '\n' ' '
}
stock() {
    echo "\"boosters\":{\"pre_double_bomb\":$1,\"pre_line_erase\":$2,\"pre_color_erase\":$3,\"in_one_erase\":$4,\"in_line_erase\":$5,\"in_bomb_set\":$6,\"in_shuffle\":$7}"
}
expect() {
    [[ "$(fields "$1")" == "\"screen\":\"$2\" \"level\":12 \"gems\":$3 \"errors\":0 $4 " ]] || fail "$5: $(fields "$1")"
}
# The panel grants what its buttons say.
[[ "$(fields 1)" == '"screen":"Main_Dialog" "level":12 "gems":10020 "errors":0 '* ]] ||
    fail "the tester panel did not grant ten thousand gems and ten levels: $(fields 1)"
# Reaching level twelve unlocks every booster with its first pieces.
expect 2 Game_Start_Dialog 10020 "$(stock 3 3 2 3 2 2 2)" "the boosters were not unlocked with their first pieces"
expect 3 Game_Start_Dialog 9930 "$(stock 3 3 3 0 0 0 0)" "the three pre-game packs did not cost thirty gems each"
# The goals show as the level starts; then the board takes taps, one of each picked pre-game booster spent.
expect 4 Game_Target_Display_Dialog 9930 "$(stock 3 3 3 0 0 0 0)" "the level did not start with its goals shown"
expect 5 Game_Erase_Dialog 9930 "$(stock 2 2 2 0 0 0 0)" "the board did not start with the picked boosters"
expect 6 Game_Buy_Booster_2type_Dialog 9930 "$(stock 2 2 2 0 0 0 0)" "an empty booster did not offer its purchase"
expect 7 Game_Erase_Dialog 9918 "$(stock 2 2 2 0 0 0 0)" "the one bought mallet was not used on the piece"
expect 8 Game_Erase_Dialog 9888 "$(stock 2 2 2 0 2 0 0)" "the line blaster pack was not bought and one used"
expect 9 Game_Erase_Dialog 9858 "$(stock 2 2 2 0 2 2 0)" "the bomb pack was not bought and one used"
expect 10 Game_Erase_Dialog 9828 "$(stock 2 2 2 0 2 2 3)" "the bought shuffle was used at once or not stocked"
expect 11 Game_Erase_Dialog 9828 "$(stock 2 2 2 0 2 2 2)" "the shuffle was not used on its own tap"
