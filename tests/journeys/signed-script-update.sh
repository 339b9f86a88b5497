#!/usr/bin/env bash
# A content update carries a script that changes a rule: new players start with other coins. Signed, it downloads and
# runs; the same update with one byte changed on the host, or in the stored bundle afterwards, does not run.
set -euo pipefail
drive=$1
host=$2
sign=$3
work=$(mktemp -d)
hostPid=
trap '[[ -n $hostPid ]] && kill "$hostPid" 2>/dev/null; rm -rf "$work"' EXIT
content=$(dirname "$drive")/../content
patchedCoins=4321

head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/signing.key"
publicKey=$("$sign" --key "$work/signing.key" --public)

# Base version 2: the installed bundle with a start-up script that gives a new player other coins. The script is
# stored uncompressed, so that a changed byte changes its text and leaves the archive readable.
publish() {
    rm -rf "$work/site" "$work/bundle"
    mkdir -p "$work/site/Base" "$work/bundle/assets/arts/luas"
    cp "$content/base.zip" "$work/site/Base/base.zip"
    cat >"$work/bundle/assets/arts/luas/hotfix.lua.txt" <<LUA
local original = game.original('LoginCommand', 'NewDocument')
game.hook('LoginCommand', 'NewDocument', function(self)
    local document = original(self)
    document.userBase.coins = $patchedCoins
    return document
end)
return {}
LUA
    (cd "$work/bundle" && zip -q -0 "$work/site/Base/base.zip" assets/arts/luas/hotfix.lua.txt)
    "$sign" --key "$work/signing.key" --group Base --version 2 --out "$work/site/Base" "$work/site/Base/base.zip" >/dev/null
}

serve() {
    rm -f "$work/address"
    "$host" --folder "$work/site" --address-file "$work/address" --log "$work/requests" &
    hostPid=$!
    for _ in $(seq 100); do [[ -s $work/address ]] && break; sleep 0.05; done
    printf '{"content": "%s", "keys": {"contentPublicKey": "%s"}}\n' "$(cat "$work/address")" "$publicKey" >"$work/config.json"
}

stop() {
    kill "$hostPid"
    wait "$hostPid" 2>/dev/null || true
    hostPid=
}

# One launch as a new guest up to the game's logics; prints the coins the player starts with.
play() {
    "$drive" --seed 7 --now 1768392000 --size 1280x720 --data-dir "$1" --config "$work/config.json" \
        >"$work/out" 2>"$work/err" <<SCRIPT
until guestButton
tap guestButton
until ZAccountLogic
state
SCRIPT
    tail -1 "$work/out" | grep -o '"coins": *[0-9]*' | grep -o '[0-9]*$' || true
}

fail() {
    echo "$1"
    cat "$work/err"
    exit 1
}

# Signed: the script downloads, runs at start-up and the new player starts with its coins.
publish
serve
coins=$(play "$work/signed")
stop
[[ $coins == "$patchedCoins" ]] || fail "the signed script did not change the starting coins: $coins"

# One changed byte on the host: the bundle does not match the signed manifest and the script never arrives.
publish
sed -i "s/$patchedCoins/9321/" "$work/site/Base/base.zip"
serve
coins=$(play "$work/tampered-host")
stop
[[ $coins != "$patchedCoins" && $coins != 9321 ]] || fail "a script with a changed byte ran: $coins"

# One changed byte in the stored download: the group no longer matches its manifest, so the installed version is
# opened in its place and the script does not run, offline or not. A fresh player shows it.
publish
serve
play "$work/stored" >/dev/null
stop
rm -rf "$work/stored/userData"* "$work/stored/LocalData" "$work/stored/settings"*
sed -i "s/$patchedCoins/9321/" "$work/stored/content/Base/v2/base.zip"
printf '{"keys": {"contentPublicKey": "%s"}}\n' "$publicKey" >"$work/config.json"
coins=$(play "$work/stored")
[[ -n $coins && $coins != "$patchedCoins" && $coins != 9321 ]] || fail "a stored script with a changed byte ran: $coins"
grep -q "does not match its manifest; the installed version is used" "$work/err" || fail "the refusal was not reported"
echo "signed script update: ran when signed, refused with one changed byte"
