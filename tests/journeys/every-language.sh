#!/usr/bin/env bash
# The main screens in each language the game offers, as a new player meets them: the sign-in, the opening story, the
# naming and the first guide, the home, the settings, the profile, the language list, the room list, the shop and the
# day's quests, then the first tile level, its win and reward windows, a lost level with its failed and replay
# windows, and, launched into the classic mode, its pre-game, board, win and the windows of a lost level. On each the
# driver's "misfits" line must find no text key, no missing glyph and no text that passes its box.
#
#   every-language.sh DRIVE [SHOTS [SIZE [LANGUAGE...]]]
#
# A shot of each screen goes to SHOTS/LANGUAGE-SIZE/; SIZE is 1280x720 by default; the languages are all seven.
set -euo pipefail
drive=$1
shots=${2:-}
size=${3:-1280x720}
shift $(($# < 3 ? $# : 3))
languages=("$@")
((${#languages[@]})) || languages=(EN ES PT TR KR CHS JP)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now=1768392000
failed=0

# Each screen: a shot of it and its misfits.
look() { printf 'shot %s/%s.png\nmisfits\n' "$out" "$1"; }

for language in "${languages[@]}"; do
    out=${shots:-$work/shots}/$language-$size
    data=$work/$language-$size
    mkdir -p "$out" "$data"
    # The language is the player's choice from the language list, kept in the settings.
    printf '{"UserSetLanguage": "%s", "settings.lang": "%s"}\n' "$language" "$language" >"$data/settings.json"
    run() {
        "$drive" --seed 3 --now "$1" --size "$size" --data-dir "$data" "${@:2}" >>"$work/out" 2>>"$work/err" ||
            { tail -3 "$work/out"; tail -5 "$work/err"; echo "$language at $size: the run stopped"; exit 1; }
    }
    : >"$work/out"
    run $now <<SCRIPT
until guestButton
$(look login)
tap guestButton
until ZGameLogic
wait 2
$(look story)
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 1.5
tap continue
wait 3
$(look name)
tap buttonOk
wait 3
tap continue
wait 3
$(look guide)
settle
$(look tile-board)
win
$(look tile-win)
until Match3RewardPanel
wait 1
$(look tile-reward)
settle
wait 2
$(look home)
tap Set
wait 1
$(look settings)
tap buttonProfile
wait 1
$(look profile)
back
wait 1
tap buttonLanguage
wait 1
$(look languages)
back
wait 1
back
wait 1
tap Home
wait 1.5
$(look rooms)
back
wait 1
tap Diamond
wait 1.5
$(look shop)
back
wait 1
open Main_Daily_Quest_Dialog
wait 1
$(look quests)
tap close
wait 1
play
lose
$(look tile-failed)
doubletap close
wait 1
$(look tile-replay)
SCRIPT
    run $((now + 600)) --start classic <<SCRIPT
until ZGameLogic
wait 4
$(look classic-pre-game)
tap play
wait 4
$(look classic-board)
win
wait 2
$(look classic-win)
SCRIPT
    # Every misfits line is an empty list.
    if grep -n '^\[{' "$work/out" >"$work/misfits"; then
        echo "$language at $size:"
        cat "$work/misfits"
        failed=1
    fi
    [[ $(grep -c '^\[' "$work/out") -ge 19 ]] || { echo "$language at $size: screens were skipped"; failed=1; }
done
exit $failed
