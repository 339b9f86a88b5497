#!/usr/bin/env bash
# A new guest follows the guides to the first level and wins it, lands on the home screen with the player's counters,
# opens the energy window and the room switch from the HUD, the settings and from them the profile, then the name and
# room download windows, and the play button takes them to the second level's board; the home and its windows also
# at 4:3 and 21:9, where every room is then shown bare and finished, whole, and with the camera on a spot at the
# room's side while the player chooses its style.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

for size in 1280x720 1024x768 1680x720; do
    "$drive" --seed 5 --now 1768392000 --size "$size" --data-dir "$work/data-$size" >"$work/out" 2>"$work/err" <<SCRIPT
settle
$(level_won_and_collected)
state
shot $out/home-$size.png
tap Life
wait 1
state
shot $out/energy-$size.png
back
wait 1
tap Home
wait 1
state
shot $out/rooms-$size.png
back
wait 1
tap Set
wait 1
state
shot $out/settings-$size.png
tap buttonProfile
wait 1
state
shot $out/profile-$size.png
tap buttonClose
wait 1
back
wait 1
popup NameSetting
state
shot $out/name-$size.png
back
wait 1
popup Room_Downloading
state
shot $out/room-download-$size.png
tap buttonClose
wait 1
play
state
shot $out/board-$size.png
SCRIPT
    cat "$work/out"
    lines=$(wc -l <"$work/out")
    [ "$lines" -eq 8 ]
    # Home: the new player's counters, with the first spot bought and the first level paid, and the play button.
    sed -n 1p "$work/out" | grep -q '"screen":"Main_Dialog","popup":"","level":2,"room":1,"coins":467,"gems":20,"energy":5'
    sed -n 1p "$work/out" | grep -q '"M3"'
    sed -n 2p "$work/out" | grep -q '"popup":"Energy"'
    sed -n 3p "$work/out" | grep -q '"popup":"Room_Switch"'
    # The settings, the profile they open, the name window and the room download window.
    sed -n 4p "$work/out" | grep -q '"popup":"MainSettingPanel"'
    sed -n 5p "$work/out" | grep -q '"popup":"ProfilePanel"'
    sed -n 6p "$work/out" | grep -q '"popup":"NameSetting"'
    sed -n 7p "$work/out" | grep -q '"popup":"Room_Downloading"'
    # The board of the second level, no error on the way.
    sed -n 8p "$work/out" | grep -q '"screen":"Game_Dialog","popup":""'
    tail -1 "$work/out" | grep -q '"errors":0'
    [ "$size" != 1280x720 ] || continue
    # The screen point of a point of the room, whose 1280 by 720 frame the camera fits into the screen.
    width=${size%x*} height=${size#*x}
    at() { awk -v W="$width" -v H="$height" -v x="$1" -v y="$2" \
        'BEGIN { s = W / 1280; if (H / 720 < s) s = H / 720; printf "%d %d", W / 2 + x * s, H / 2 - y * s }'; }
    # The bookshelf, the dresser, the tree's trunk and the wardrobe, at the sides that narrow screens cut before.
    side=("" "$(at 480 -40)" "$(at 480 -40)" "$(at -496 -120)" "$(at 440 -44)")
    # Back home, every room bare and then with a style in every spot, and the choice of a spot at its side.
    "$drive" --seed 6 --now 1768395600 --size "$size" --data-dir "$work/data-$size" >"$work/rooms" 2>"$work/rooms.err" <<SCRIPT
settle
$(for room in 1 2 3 4; do
        printf 'room %s\nwait 2\nsettle\nshot %s/room%s-bare-%s.png\n' "$room" "$out" "$room" "$size"
        printf 'furnish 2\nwait 3\nsettle\nshot %s/room%s-finished-%s.png\nstate\n' "$out" "$room" "$size"
        printf 'wait 3\ntap %s\nwait 1.5\nstate\nshot %s/room%s-choosing-%s.png\n' "${side[$room]}" "$out" "$room" "$size"
        printf 'tap cancelButton\nwait 1.5\n'
    done)
SCRIPT
    cat "$work/rooms"
    for room in 1 2 3 4; do
        sed -n "$((2 * room - 1))p" "$work/rooms" |
            grep -q "\"screen\":\"Main_Dialog\",\"popup\":\"\",\"level\":[0-9]*,\"room\":$room,"
        sed -n "$((2 * room))p" "$work/rooms" | grep -q "\"popup\":\"Decoration_Select\",\"level\":[0-9]*,\"room\":$room,"
    done
    tail -1 "$work/rooms" | grep -q '"errors":0'
done
