#!/usr/bin/env bash
# Builds if needed, starts vexo-service on loopback (or reuses a running one),
# points the player at it and runs the player. Arguments go to the player.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/build.sh"

BIN="$BUILD/bin"
HOME_DIR="${VEXO_HOME:-$BIN}"
mkdir -p "$HOME_DIR"

if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

exec "$BIN/vexo-player" --home "$HOME_DIR" "$@"
