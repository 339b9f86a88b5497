#!/usr/bin/env bash
# A tester's device launched without a start waits in the options panel, which is open from the first frames, until
# the tester chooses; "开始游戏" starts the game, whose cheat panel opens from its toggle. Without the tester flag the
# game starts by itself and neither panel is there.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$drive" --tester --size 1280x720 --data-dir "$work/data" >"$work/out" 2>"$work/err" <<SCRIPT || { cat "$work/out"; tail -5 "$work/err"; exit 1; }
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
! grep -q '"guestButton"' <(line 2)
grep -q '"清除"' <(line 3)
! grep -q '"开始游戏"' <(line 3)
grep -q '"errors":0' <(line 3)

"$drive" --size 1280x720 --data-dir "$work/plain" >"$work/plain.out" 2>/dev/null <<SCRIPT
until guestButton
state
SCRIPT
! grep -q '"开始游戏"\|"Debug"' "$work/plain.out"
