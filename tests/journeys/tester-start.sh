#!/usr/bin/env bash
# A tester's device launched without a start waits in the options panel, which is open from the first frames, until
# the tester chooses; "开始游戏" starts the game, whose cheat panel opens from its toggle. Without the tester flag the
# game starts by itself and neither panel is there.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

drive_into out --tester --size 1280x720 --data-dir "$work/data" <<SCRIPT
wait 0.1
state
wait 3
state
tap 开始游戏
until guestButton
tap guestButton
until Debug
wait 1
tap Debug
wait 0.5
state
SCRIPT
line() { sed -n "$1p" "$work/out"; }
grep -q '"开始游戏"' <(line 1)
grep -q '"编辑器"' <(line 1)
grep -q '"开始游戏"' <(line 2)
! grep -q '"guestButton"' <(line 2) || exit 1
grep -q '"清除"' <(line 3)
! grep -q '"开始游戏"' <(line 3) || exit 1
grep -q '"errors":0' <(line 3)
ordinary_device_lacks '"开始游戏"\|"Debug"'
