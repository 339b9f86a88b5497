#!/usr/bin/env bash
# A real window under a virtual X server takes a click and a key, resizes, and quits cleanly on SIGTERM.
set -euo pipefail
game=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
work=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# What the window system's own libraries leave behind at exit is theirs; the unit tests watch for our leaks.
# The game's whole log goes to a file for the script to follow; its console is left with the errors alone.
DOVECROFT_LOG_FILE=$work/log ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    "$game" --size 1280x720 --data-dir "$work/data" 2>"$work/console" &
game_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Dovecroft$' | head -n 1)
xdotool windowmove --sync "$window" 0 0
# Waits up to forty seconds for the game to log a line: a sanitized build on a busy machine is slow.
await() {
    for _ in $(seq 400); do grep -qs "$1" "$work/log" && return 0; sleep 0.1; done
    cat "$work/log"
    echo "the game never logged \"$1\""
    exit 1
}
await "Displaying login selection options"
sleep 0.2
# The guest button sits in the middle, under the sign-in button.
xdotool mousemove --window "$window" 640 438 click 1
await "the game's logics are running"
xdotool windowfocus --sync "$window" key --window "$window" Escape
await "the back key reached the dialog stack"
xdotool windowsize --sync "$window" 1024 600
await "the screen is now 1024x600"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
[[ $status == 0 ]] || { cat "$work/log"; echo "the game ended with status $status"; exit 1; }
! grep -E '^(info|warning): ' "$work/console" || { echo "the game's console shows more than errors"; exit 1; }
