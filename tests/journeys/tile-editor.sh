#!/usr/bin/env bash
# A designer makes a tile level in the editor by mouse, takes a tile away again with the right button, saves it,
# starts afresh, loads it back, plays it as a level and returns, then plays it again and wins it, which pays the
# player nothing; the saved file is a layout that the game reads. The level preview exports each level's row, and the
# batch run has the bot play the match-3 pages of the level folder. Without the tester flag the editor is not reached.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# Board clicks: the top-left quarter of the tile at (x, y) in layout units, on the editor's 60-pixel cells.
click() { echo "tap $((490 + 60 * $1 / 100 - 15)) $((305 + 60 * $2 / 100 + 15))"; }
rightclick() { echo "right$(click "$@")"; }

drive_into out --tester --start tile-editor --size 1280x720 --data-dir "$work/data" <<SCRIPT
$(editor_opens)
tap 新建
wait 0.2
tap OK
wait 0.5
tap 1组
wait 0.2
$(click -200 0)
$(click -100 0)
$(click 0 0)
tap 2组
wait 0.2
tap 2层(显)
wait 0.2
tap 2层(隐)
wait 0.2
$(click -150 50)
$(click -50 50)
$(click 50 50)
$(click 150 50)
wait 0.2
$(rightclick 150 50)
wait 0.5
state
tap 保存
wait 0.2
tap 确定
wait 0.2
tap 新建
wait 0.2
tap OK
wait 0.5
state
tap 加载
wait 0.2
tap 确定
wait 0.5
state
tap 关卡预览
wait 0.2
tap 试玩
wait 6
state
tap 返回
wait 6
state
tap 试玩
wait 6
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 6
state
tap 信息:
wait 0.2
tap 计算数据:
wait 0.2
tap 确定
wait 0.5
SCRIPT
saved="$work/data/Resources/Levels/temp.json"
[[ "$(cat "$saved")" == '{"p":[0,0,0],"lockNum":0,"levelConfigId":0,"l":[{"p":[0,0,0],"t":[[-200,0,0,1],[-100,0,0,1],[0,0,0,1]]},{"p":[0,0,0],"t":[[-150,50,0,2],[-50,50,0,2],[50,50,0,2]]}]}' ]]
line() { sed -n "$1p" "$work/out"; }
grep -q '"清空1层(3)","清空2层(3)"' <(line 1)
grep -q '"清空1层(0)","清空2层(0)"' <(line 2)
grep -q '"temp.json"\|"清空1层(3)","清空2层(3)"' <(line 3)
grep -q '"screen":"Game_Dialog"' <(line 4)
grep -q '"返回"' <(line 4)
! grep -q '"screen":"Game_Dialog"' <(line 5) || exit 1
grep -q '"试玩"' <(line 5)
grep -q '"errors":0' <(line 5)
# A won play test shows its windows and comes back to the editor, paying the player nothing and logging no error.
! grep -q '"screen":"Game_Dialog"' <(line 6) || exit 1
grep -q '"试玩"' <(line 6)
grep -q '"errors":0' <(line 6)
[[ "$(line 5 | grep -o '"coins":[0-9]*')" == "$(line 6 | grep -o '"coins":[0-9]*')" ]]
[[ -f "$work/data/levels/last_level_config.json" ]]
# Each level count with the id of its row.
grep -q '^{"1":[1-9][0-9]*,"2":[1-9][0-9]*,.*"18":[1-9][0-9]*[,}]' "$work/data/关卡.json"

# The batch run: the bot plays a shipped page and the same page with a single move, which it cannot win.
pages="$work/batch/Resources/Levels"
mkdir -p "$pages"
page="$(dirname "$0")/../../content/base/levels/m3/level_1.txt"
cp "$page" "$pages/1.json"
sed 's/"limit":[0-9]*/"limit":1/' "$page" >"$pages/2.json"
drive_into batch.out --tester --start tile-editor --size 1280x720 --data-dir "$work/batch" <<SCRIPT
until guestButton
tap guestButton
until 开始跑关
tap 开始跑关
until OK
tap OK
wait 0.5
state
SCRIPT
grep -q '^fileName: 2 not pass score[0-9]* shuffCount[0-9]*$' "$pages/temp.json"
! grep -q 'fileName: 1 ' "$pages/temp.json" || grep -q '^fileName: 1 not pass' "$pages/temp.json"
grep -q '"errors":0' "$work/batch.out"

# An empty board is won as soon as it is up. "返回" over its win window leaves no window of the level over the editor,
# and no reward window follows; the next play test's reward button ends that level as the game's does.
drive_into won.out --tester --start tile-editor --size 1280x720 --data-dir "$work/won" <<SCRIPT
$(editor_opens)
tap 新建
wait 0.2
tap OK
wait 0.3
tap 关卡预览
wait 0.2
tap 试玩
until Match3Win
state
tap 返回
wait 6
state
tap 试玩
until Match3RewardPanel
tap Match3RewardPanel
wait 6
state
SCRIPT
won() { sed -n "$1p" "$work/won.out"; }
grep -q '"popup":"Tile_Win"' <(won 1)
grep -q '"popup":""' <(won 2)
grep -q '"试玩"' <(won 2)
! grep -q 'Match3' <(won 2) || exit 1
grep -q '"popup":""' <(won 3)
grep -q '"试玩"' <(won 3)

# An ordinary device starts the game, and no editor or panel control is there.
ordinary_device_lacks '"试玩"\|"Debug"\|"StartLevelEditor"' --start tile-editor
