#!/usr/bin/env bash
# A log that cannot be written, a closed or full standard error or log file, loses its lines and nothing else: the
# driver plays on to a level, and the game starts up and quits on SIGTERM as usual, its console free of failures.
set -euo pipefail
game=$1
drive=$2
work=$(mktemp -d)
game_pid=
trap '[[ -n $game_pid ]] && kill -KILL "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT

for outlet in full closed; do
    rm -rf "$work/data"
    status=0
    if [[ $outlet == full ]]; then
        printf 'settle\nplay\nstate\n' | "$drive" --seed 3 --now 1768392000 --data-dir "$work/data" \
            >"$work/out" 2>/dev/full || status=$?
    else
        printf 'settle\nplay\nstate\n' | "$drive" --seed 3 --now 1768392000 --data-dir "$work/data" \
            >"$work/out" 2>&- || status=$?
    fi
    [[ $status == 0 ]] || { echo "the driver with a $outlet standard error ended with status $status"; exit 1; }
    grep -q '"screen":"Game_Dialog"' "$work/out" || { tail -c 400 "$work/out"; echo "no level with a $outlet log"; exit 1; }
done

DOVECROFT_LOG_FILE=/dev/full SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    "$game" --data-dir "$work/game-data" 2>"$work/console" &
game_pid=$!
sleep 5
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[[ $status == 0 ]] || { cat "$work/console"; echo "the game with a full log file ended with status $status"; exit 1; }
! grep -i 'cannot write' "$work/console" || { echo "a failed write to the log reached the game"; exit 1; }
