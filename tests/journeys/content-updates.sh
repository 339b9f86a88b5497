#!/usr/bin/env bash
# Content updates from a real local host: a newer signed Base arrives through a dropped connection and resumes where it
# stopped; a manifest or a bundle with one changed byte is refused and the installed content goes on working.
set -euo pipefail
drive=$1
host=$2
sign=$3
work=$(mktemp -d)
hostPid=
trap '[[ -n $hostPid ]] && kill "$hostPid" 2>/dev/null; rm -rf "$work"' EXIT
content=$(dirname "$drive")/../content
bundle=$content/base.zip
size=$(stat -c %s "$bundle")

head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/signing.key"
publicKey=$("$sign" --key "$work/signing.key" --public)

# Publishes Base version 2 (the installed bundle under a newer version) into a fresh host folder.
publish() {
    rm -rf "$work/site"
    mkdir -p "$work/site/Base"
    cp "$bundle" "$work/site/Base/base.zip"
    "$sign" --key "$work/signing.key" --group Base --version 2 --out "$work/site/Base" "$work/site/Base/base.zip" >/dev/null
}

# Starts the host with extra options, waits for its address and writes the game's config.
serve() {
    rm -f "$work/address" "$work/requests"
    "$host" --folder "$work/site" --address-file "$work/address" --log "$work/requests" "$@" &
    hostPid=$!
    for _ in $(seq 100); do [[ -s $work/address ]] && break; sleep 0.05; done
    printf '{"content": "%s", "keys": {"contentPublicKey": "%s"}}\n' "$(cat "$work/address")" "$publicKey" >"$work/config.json"
}

stop() {
    kill "$hostPid"
    wait "$hostPid" 2>/dev/null || true
    hostPid=
}

# One launch as a guest up to the game's logics; the last state line goes to $work/state. With "retry", the first
# download fails and the player asks for it again with the window's button, with "back" by the back key; the window's
# state line goes to $work/asked.
play() {
    local retry=
    [[ ${2:-} != retry ]] || retry=$'until buttonOne\nstate\ntap buttonOne'
    [[ ${2:-} != back ]] || retry=$'until buttonOne\nstate\nback'
    "$drive" --seed 7 --now 1768392000 --size 1280x720 --data-dir "$1" --config "$work/config.json" \
        >"$work/out" 2>"$work/err" <<SCRIPT
until guestButton
tap guestButton
$retry
until ZAccountLogic
state
SCRIPT
    tail -1 "$work/out" >"$work/state"
    if [[ -n $retry ]]; then
        head -1 "$work/out" >"$work/asked"
        grep -q '"buttonOne"' "$work/asked" || fail "the retry window has no button: $(cat "$work/asked")"
        ! grep -q '"Close"' "$work/asked" || fail "the retry window offers a close button that does nothing"
    fi
}

fail() {
    echo "$1"
    cat "$work/err"
    exit 1
}

# A dropped connection: the second request asks for the rest, and only the whole, matching bundle becomes current.
publish
serve --cut-after $((size / 2))
play "$work/resumed" retry
stop
grep -q '^Base/base.zip $' "$work/requests" || fail "the bundle was never asked for"
grep -Eq '^Base/base.zip bytes=[1-9][0-9]*-$' "$work/requests" || fail "the download did not resume: $(cat "$work/requests")"
cmp -s "$bundle" "$work/resumed/content/Base/v2/base.zip" || fail "the resumed bundle is not the published one"
grep -q '"version": *2' "$work/resumed/content/Base/manifest.json" || fail "version 2 did not become current"
# The dropped attempt is reported; nothing else goes wrong.
! grep '^error:' "$work/err" | grep -v "Failed to download the content" || fail "the resumed update logged errors"

# One changed byte in the manifest: its signature no longer fits, nothing is fetched or kept.
publish
sed -i 's/"version": *2/"version": 3/' "$work/site/Base/manifest.json"
serve
play "$work/tampered-manifest"
stop
[[ ! -e $work/tampered-manifest/content/Base/manifest.json ]] || fail "a manifest with a changed byte was taken"
! grep -q '^Base/base.zip' "$work/requests" || fail "a bundle was fetched for an unsigned manifest"
grep -q "not signed with the content key" "$work/err" || fail "the refusal was not reported"

# One changed byte in the bundle: it does not match the signed manifest, the player asks once more with the back key
# and the installed Base stays.
publish
# The byte is inverted, so that it changes whatever it held.
byte=$(dd if="$work/site/Base/base.zip" bs=1 skip=$((size / 3)) count=1 status=none | od -An -tu1 | tr -d ' ')
printf "\\x$(printf %02x $((255 - byte)))" | dd of="$work/site/Base/base.zip" bs=1 seek=$((size / 3)) conv=notrunc status=none
serve
play "$work/tampered-bundle" back
stop
[[ ! -e $work/tampered-bundle/content/Base/manifest.json ]] || fail "a bundle with a changed byte became current"
[[ ! -e $work/tampered-bundle/content/Base/v2/base.zip ]] || fail "a bundle with a changed byte was kept"
grep -q "does not match its signed manifest" "$work/err" || fail "the refusal was not reported"
echo "content updates: resumed, and both changed bytes refused"
