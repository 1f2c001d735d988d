#!/usr/bin/env bash
# Builds if needed, makes sure vexo-service answers on loopback (reusing one
# that already runs, otherwise starting it), writes its addresses into the
# player's home and runs the player. Arguments go to the player.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
VEXO_BUILD_FOR=run "$ROOT/scripts/build.sh"

BIN="$BUILD/bin"
# VEXO_SERVICE_DEFAULT_PORT, written by the build from the top CMakeLists.txt.
. "$BIN/service-defaults.sh"
PORT="$VEXO_SERVICE_DEFAULT_PORT"
HOME_DIR="${VEXO_HOME:-$BIN}"
mkdir -p "$HOME_DIR"
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# Asks a service already listening on the default port for its addresses. On
# a first run nothing listens there: that is no error, so it says nothing.
fetch_running_addresses() {
    local reply
    { exec 3<>"/dev/tcp/127.0.0.1/$PORT"; } 2>/dev/null || return 1
    printf 'GET /vexo-service/addresses.ini HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
    reply="$(timeout 5 cat <&3 || true)"
    exec 3>&-
    case "$reply" in
        "HTTP/1."?" 200"*) ;;
        *) return 1 ;;
    esac
    printf '%s\n' "$reply" | tr -d '\r' | sed '1,/^$/d' > "$HOME_DIR/Addresses.ini.tmp"
    grep -q '^\[Addresses\]' "$HOME_DIR/Addresses.ini.tmp" || return 1
    mv "$HOME_DIR/Addresses.ini.tmp" "$HOME_DIR/Addresses.ini"
}

SERVICE_PID=""
if fetch_running_addresses; then
    echo "using the vexo-service that already runs on 127.0.0.1:$PORT"
else
    echo "starting vexo-service on 127.0.0.1:$PORT"
    rm -f "$HOME_DIR/Addresses.ini" "$HOME_DIR/Addresses.ini.tmp"
    # Its own lines go to its log; a failure to start still shows below.
    "$BIN/vexo-service" --write-addresses "$HOME_DIR/Addresses.ini" \
        --log "$HOME_DIR/vexo-service.log" >/dev/null &
    SERVICE_PID=$!
    trap 'kill -TERM "$SERVICE_PID" 2>/dev/null; wait "$SERVICE_PID" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        [ -f "$HOME_DIR/Addresses.ini" ] && break
        if ! kill -0 "$SERVICE_PID" 2>/dev/null; then
            echo "vexo-service did not start (see above)" >&2
            exit 1
        fi
        sleep 0.1
    done
fi

# Not exec: the trap above stops the service when the player ends.
"$BIN/vexo-player" --home "$HOME_DIR" "$@"
