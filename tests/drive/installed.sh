#!/usr/bin/env bash
# An installed game runs away from the source and build trees: it finds its content beside its own prefix, gets past
# the sign-in to the game, keeps its saves in the data folder it is given, and brings its desktop entry and icons.
set -euo pipefail
build=$(realpath "$1")
drive=$(realpath "$2")
work=$(mktemp -d)
game_pid=
trap '[[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$work"

for file in bin/dovecroft share/dovecroft/content/groups.json share/applications/dovecroft.desktop \
    share/icons/hicolor/scalable/apps/dovecroft.svg share/icons/hicolor/48x48/apps/dovecroft.png \
    share/icons/hicolor/256x256/apps/dovecroft.png; do
    [[ -s $prefix/$file ]] || { echo "the install lacks $file"; exit 1; }
done
grep -qx "Exec=dovecroft" "$prefix/share/applications/dovecroft.desktop"
grep -qx "Icon=dovecroft" "$prefix/share/applications/dovecroft.desktop"
# A PNG's width and height stand at bytes 16 to 23.
[[ $(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/48x48/apps/dovecroft.png" | tr -s ' ') == " 0 0 0 48 0 0 0 48" ]]

"$prefix/bin/dovecroft" --version
"$prefix/bin/dovecroft" --help | grep -q -- --data-dir

# The installed program itself, without a display, gets as far as the sign-in choice on its own content.
# Its whole log goes to a file for this script to follow; its console is left with the errors alone.
DOVECROFT_LOG_FILE=$work/game-log SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    "$prefix/bin/dovecroft" --data-dir "$work/game-data" 2>"$work/game-console" &
game_pid=$!
for _ in $(seq 600); do grep -qs "Displaying login selection options" "$work/game-log" && break; sleep 0.1; done
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
grep -q "Displaying login selection options" "$work/game-log" || { cat "$work/game-log"; echo "no sign-in choice"; exit 1; }
[[ $status == 0 ]] || { cat "$work/game-log"; echo "the installed game ended with status $status"; exit 1; }
! grep -E '^(info|warning): ' "$work/game-console" || { echo "the installed game's console shows more than errors"; exit 1; }

# The same game on a virtual clock, placed in the prefix as the game is, signs in and settles where a new player
# starts: the first level, which the guide opens from the home screen.
cp "$drive" "$prefix/bin/"
"$prefix/bin/$(basename "$drive")" --seed 3 --now 1768392000 --data-dir "$work/drive-data" >"$work/out" \
    2>"$work/err" <<SCRIPT || { cat "$work/err"; exit 1; }
settle
state
SCRIPT
grep -Eq '"screen":"(Main|Game)_Dialog"' "$work/out" || { cat "$work/out"; echo "the installed game never reached home"; exit 1; }
grep -q '"errors":0' "$work/out"
ls "$work/drive-data" | grep -q '^userData' || { ls -R "$work/drive-data"; echo "no save in the data folder"; exit 1; }
