#!/usr/bin/env bash
# A guest plays, quits and comes back: the second launch signs in by itself as the same guest, with the same save,
# and reaches the game's logics without asking how to sign in.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$drive" --seed 5 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/first" 2>"$work/first.err" <<SCRIPT
until guestButton
tap guestButton
until ZAccountLogic
wait 1
state
SCRIPT
saves=$(find "$work/data" -name 'userData*' ! -name '*.unreadable*' | wc -l)
[[ $saves -ge 1 ]] || { cat "$work/first.err"; echo "the first run left no save"; exit 1; }
saveNames() { find "$work/data" -name 'userData*' ! -name '*.unreadable*' -type f -printf '%f\n' | sort; }
before=$(saveNames)

"$drive" --seed 6 --now 1768395600 --size 1280x720 --data-dir "$work/data" >"$work/second" 2>"$work/second.err" <<SCRIPT
wait 0.1
state
until ZAccountLogic
wait 1
state
SCRIPT
cat "$work/first" "$work/second"
# The same player: level, coins and gems as they were, and no error on the way.
fields() { tail -1 "$1" | grep -o '"\(level\|coins\|gems\|energy\|errors\)":[0-9]*' | tr '\n' ' '; }
[[ "$(fields "$work/first")" == "$(fields "$work/second")" ]] || { echo "the player came back changed"; exit 1; }
tail -1 "$work/second" | grep -q '"errors":0'
# Nobody was asked to choose a sign-in again.
! grep -q '"guestButton"' "$work/second"
grep -q "Auto-connecting to to session: Device" "$work/second.err"
# The same player's save, and no second player beside it.
[[ "$(saveNames)" == "$before" ]] || { echo "the save changed hands: $before -> $(saveNames)"; exit 1; }
