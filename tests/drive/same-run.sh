#!/usr/bin/env bash
# The same seed, time and script give the same run: the same output and the same picture.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script='wait 0.5
until guestButton
tap guestButton
monkey 12
random 20
drag 100 100 600 400
type hello
back
state
shot SHOT'
for run in 1 2; do
    sed "s|SHOT|$work/shot$run.png|" <<<"$script" |
        "$drive" --seed 7 --now 1768392000 --size 640x360 --data-dir "$work/data$run" >"$work/out$run" 2>"$work/err$run"
done
cmp "$work/out1" "$work/out2"
cmp "$work/shot1.png" "$work/shot2.png"
grep -q '"errors":0' "$work/out1"
echo "same run: $(cat "$work/out1")"
