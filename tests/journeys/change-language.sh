#!/usr/bin/env bash
# A player picks Japanese in the settings' language list (two quick taps, as a hurried thumb gives them): the game
# signs in again and builds the home anew in Japanese, with no error logged, and keeps the language on the next launch.
set -euo pipefail
source "$(dirname "$0")/lib/journey.sh" "$@"

"$drive" --seed 2 --now 1768392000 --size 1280x720 --data-dir "$work/data" >"$work/first" 2>"$work/first.err" <<SCRIPT
settle
win
until Match3RewardPanel
wait 1
tap Match3RewardPanel
wait 4
settle
tap Set
wait 1
tap buttonLanguage
wait 1
state
shot $out/language-list.png
tap ButtonLanguageItem
wait 0.1
tap ButtonLanguageItem
wait 5
settle
state
shot $out/home-in-japanese.png
SCRIPT
cat "$work/first"
sed -n 1p "$work/first" | grep -q '"popup":"LanguagePanel"'
# The home again, signed in anew in the language picked, with nothing logged as an error on the way.
sed -n 2p "$work/first" | grep -q '"screen":"Main_Dialog","popup":""'
tail -1 "$work/first" | grep -q '"errors":0'
grep -q 'Restore saved system language: JP' "$work/first.err"

"$drive" --seed 3 --now 1768395600 --size 1280x720 --data-dir "$work/data" >"$work/second" 2>"$work/second.err" <<SCRIPT
settle
state
SCRIPT
cat "$work/second"
tail -1 "$work/second" | grep -q '"screen":"Main_Dialog"'
tail -1 "$work/second" | grep -q '"errors":0'
grep -q 'Restore saved system language: JP' "$work/second.err"
