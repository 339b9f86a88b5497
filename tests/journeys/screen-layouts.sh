#!/usr/bin/env bash
# The home, a tile level, a classic level and the main windows laid out at every screen size a player may have, from
# 4:3 to 21:9: a player well into the game opens the settings, the room list, the plans, the backpack, the energy
# window and the shop, buys a spot and chooses its style, wins a tile level and loses the next one, and, launched
# into the classic mode, meets the pre-game, the board, a won level and a lost one. The driver's "layout" line of
# each screen must show no control partly off the screen and no two parts over one another that the 1280x720 layout
# keeps apart, and every 16:9 screen must be the 1280x720 one scaled.
#
#   screen-layouts.sh DRIVE [SHOTS [SIZE...]]
#
# A shot of each screen goes to SHOTS/SIZE/ when SHOTS is given; 1280x720 is always laid out, as the reference.
set -euo pipefail
drive=$1
shots=${2:-}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
((${#sizes[@]})) ||
    sizes=(960x540 1024x768 1280x720 1280x1024 1366x768 1680x720 1920x1080 2560x1080 2560x1440 3840x2160)
[[ " ${sizes[*]} " == *" 1280x720 "* ]] || sizes+=(1280x720)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A day after the late save's clock.
now=$((1768392000 + 86400))
# Runs at once; the test asks CTest for as many cores.
jobs=4

# Each screen: its layout, and a shot of it when shots are kept.
look() {
    printf 'layout %s\n' "$1"
    [[ -z $shots ]] || printf 'shot %s/%s/%s.png\n' "$shots" "$size" "$1"
}

# The home and its windows, a spot bought and its style chosen, a tile level won and the next one lost.
home_script() {
    cat <<SCRIPT
draw 240
until ZGameLogic
wait 3
settle
$(look home)
tap Set
wait 1
$(look settings)
back
wait 1
tap Home
wait 1
$(look rooms)
back
wait 1
tap Blueprint
wait 1.5
$(look plans)
back
wait 1
tap Knapsack
wait 1
$(look backpack)
back
wait 1
tap Life
wait 1
$(look energy)
back
wait 1
tap Diamond
wait 1
$(look shop)
back
wait 1
tap Decorate
wait 1
$(look decorate)
tap Editor
wait 1
tap icon_button
wait 1
$(look buy)
tap buy
wait 3
$(look choice)
settle
play
wait 1
$(look tile-level)
win
wait 1
$(look tile-win)
settle
play
lose
wait 1
$(look tile-loss)
SCRIPT
}

# The classic mode's pre-game, a page of three moves lost with its continue and restart windows, the player's level
# played from the restart window and won.
classic_script() {
    cat <<SCRIPT
draw 240
until ZGameLogic
wait 4
settle play
$(look classic-pre-game)
tap close
wait 1
classic $here/pages/three-moves.json
lose
wait 1
$(look classic-continue)
tap close
wait 2
$(look classic-restart)
tap play
wait 4
$(look classic-level)
win
wait 1
$(look classic-win)
SCRIPT
}

# One launch at one size from its own copy of the late save; "$work/SIZE.KIND.out" gets its layouts.
launch() {
    local size=$1 kind=$2
    local data=$work/$size.$kind
    cp -r "$here/../drive/late-save" "$data"
    [[ -z $shots ]] || mkdir -p "$shots/$size"
    local options=()
    [[ $kind == home ]] || options=(--start classic)
    "${kind}_script" | "$drive" --seed 7 --now $now --size "$size" --data-dir "$data" "${options[@]}" \
        >"$work/$size.$kind.out" 2>"$work/$size.$kind.err" ||
        {
            tail -3 "$work/$size.$kind.out"
            tail -5 "$work/$size.$kind.err"
            echo "$size, $kind: the run stopped"
            touch "$work/$size.$kind.stopped"
        }
}

for size in "${sizes[@]}"; do
    for kind in home classic; do
        while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
        launch "$size" "$kind" &
    done
done
wait
! compgen -G "$work/*.stopped" >/dev/null || exit 1

/usr/bin/python3 "$here/lib/compare-layouts.py" "$work"/*.out
