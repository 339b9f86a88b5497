# Sourced by the journeys that play against the stand-in game server: starts it on a free port, stops it on exit,
# and talks to its control paths. Needs $work.
serverProgram=$1
serverPid=
serverUrl=

start_server() {
    "$serverProgram" --port "${1:-0}" "${@:2}" >"$work/server-url" 2>"$work/server-err" &
    serverPid=$!
    for _ in $(seq 100); do
        [ -s "$work/server-url" ] && break
        sleep 0.05
    done
    serverUrl=$(head -1 "$work/server-url")
    [ -n "$serverUrl" ] || { echo "the stand-in server did not start" >&2; cat "$work/server-err" >&2; exit 1; }
}

stop_server() {
    if [ -n "$serverPid" ]; then
        kill "$serverPid" 2>/dev/null || true
        wait "$serverPid" 2>/dev/null || true
        serverPid=
    fi
}
trap 'stop_server; rm -rf "$work"' EXIT

control() {
    curl -sf "$serverUrl/control/$1" >/dev/null
}

# The requests the stand-in has seen, as JSON.
server_state() {
    curl -sf "$serverUrl/control/state"
}

# Skips the journey while the start-up's login step does not ask the game server yet.
skip_without_login() {
    if grep -q "no game server is configured; starting offline" "$1"; then
        echo "the login step does not call the game server yet" >&2
        exit 77
    fi
}

# Fails when a session token or a key of the stand-in shows in the file, or, given the run's data folder, the
# device id that the run signed in with.
no_secrets_in() {
    if grep -E "token-[0-9]+-p[0-9]+|Qm7tRw2LpX" "$1"; then
        echo "a token or key reached the log" >&2
        exit 1
    fi
    [ -n "${2:-}" ] && [ -f "$2/settings.json" ] || return 0
    local device
    device=$(grep -o '"PlimsaUniqueIdentifierUtil.GUID": *"[^"]*"' "$2/settings.json" | cut -d'"' -f4)
    if [ -n "$device" ] && grep -F "$device" "$1"; then
        echo "the login id reached the log" >&2
        exit 1
    fi
}
