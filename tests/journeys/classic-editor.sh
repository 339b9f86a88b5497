#!/usr/bin/env bash
# A designer makes a classic level in the editor by mouse: a row of red pieces, a hole and a generator. The level is
# saved, a new one started, the file loaded back, played as a real level and left; the saved file is a page that the
# game's own reader accepts. Without the tester flag the editor is not reached.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

# Board cells at 1280 × 720, in screen points from the bottom-left: the board fills the left area under the panels,
# 510 points for its nine rows.
saved="$work/data/Resources/Levels/temp.json"
cell() { echo "tap $((465 + ($1 - 5) * 510 / 9)) $((265 + ($2 - 4) * 510 / 9))"; }

drive_into out --tester --start classic-editor --seed 3 --size 1280x720 --data-dir "$work/data" <<SCRIPT
$(editor_opens)
shot $out/classic-editor-new.png
state
tap 普通元素
wait 0.2
tap 红色E
wait 0.2
$(cell 0 0)
$(cell 1 0)
$(cell 2 0)
tap 格子
wait 0.2
tap 挖空
wait 0.2
$(cell 10 8)
wait 0.5
shot $out/classic-editor-drawn.png
tap 保存
wait 0.2
tap 确定
wait 0.5
tap 新建
wait 0.2
tap OK
wait 0.5
tap 加载
wait 0.2
tap 确定
wait 0.5
shot $out/classic-editor-loaded.png
state
tap 试玩
wait 6
shot $out/classic-editor-play.png
state
tap 返回
wait 3
shot $out/classic-editor-back.png
state
classic $saved
state
SCRIPT
cat "$work/out"
[[ -f "$saved" ]]
line() { sed -n "$1p" "$work/out"; }
grep -q '"errors":0' <(line 1)
grep -q '"试玩"' <(line 1)
grep -q '"errors":0' <(line 2)
grep -q '"返回","手动"' <(line 3)
! grep -q '"试玩"' <(line 3) || exit 1
grep -q '"试玩"' <(line 4)
grep -q '"errors":0' <(line 4)
# The game's own reader took the saved file as a level page and put it on a board (the drive checks as it loads).
grep -q '"errors":0' <(line 5)
[[ -f "$work/data/levels/match3/last_level_config.json" ]]
# The saved page: red pieces along the bottom row and a hole in the top-right corner, as the game's reader keeps them.
/usr/bin/python3 - "$saved" <<'PY'
import json, sys
page = json.load(open(sys.argv[1]))
assert page["width"] == 11 and page["height"] == 9, page["width"]
objects = next(layer for layer in page["layers"] if layer["layer"] == "OBJECT")["elements"]
assert objects[0:3] == ["NORMAL_E"] * 3, objects[0:4]
assert objects[3] == "RANDOM", objects[3]
assert objects[10 + 8 * 11] == "NULL", objects[98]
assert len(page["genPositions"]) == 10, page["genPositions"]
PY

# An ordinary device starts the game, and no editor control is there.
ordinary_device_lacks '"试玩"\|"检查所有关卡"' --start classic-editor
