#!/usr/bin/env bash
# Bad launches end with status 2 and one line on stderr; unmet commands with status 1 and their reason.
set -euo pipefail
game=$1
drive=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0

# expect STATUS INPUT PROGRAM ARGS...
expect() {
    local status=$1 input=$2
    shift 2
    local actual=0
    "$@" --data-dir "${data:-$work/data}" <<<"$input" >"$work/out" 2>"$work/err" || actual=$?
    local lines
    lines=$(wc -l <"$work/err")
    # A launch that fails says so in one line; an unmet command gives its reason last, after the game's own log.
    if [[ $actual != "$status" || ($status == 2 && $lines != 1) || ! -s $work/err ]]; then
        echo "FAILED: $* gave status $actual (wanted $status) and $lines lines on stderr:" >&2
        cat "$work/err" >&2
        failures=$((failures + 1))
    fi
}

echo '{"server": "https://example.org", ' >"$work/damaged.json"
echo '{"server": 7}' >"$work/wrong.json"
touch "$work/blocker"

for program in "$game" "$drive"; do
    expect 2 "" "$program" --size huge
    expect 2 "" "$program" --start nowhere
    expect 2 "" "$program" --no-such-option
    expect 2 "" "$program" --config "$work/damaged.json"
    expect 2 "" "$program" --config "$work/wrong.json"
    expect 2 "" "$program" --config "$work/missing.json"
    data=$work/blocker/data expect 2 "" "$program"
done
expect 2 "" "$drive" --seed minus
for line in win lose "tap Nothing" "until Nothing" "frobnicate" "wait soon"; do
    expect 1 "$line" "$drive" --size 320x320
done
exit $((failures > 0))
