#!/usr/bin/env bash
# Configures (once, and again when CI needs -Werror) and builds everything into build/
# (VEXO_BUILD_JOBS jobs at once, every core by default).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
. "$ROOT/scripts/compiler_cache.sh"
vexo_launcher_args
CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${VEXO_LAUNCHER_ARGS[@]}")
# CI builds fail on any warning; an existing build dir is reconfigured when the
# switch is not already on, so a cached OFF never slips through.
if [ "${CI:-}" = true ]; then
    CONFIGURE+=(-DVEXO_WERROR=ON)
fi
if [ ! -f "$BUILD/build.ninja" ] || vexo_launcher_outdated "$BUILD" ||
    { [ "${CI:-}" = true ] && ! grep -qx 'VEXO_WERROR:BOOL=ON' "$BUILD/CMakeCache.txt"; }; then
    cmake -S "$ROOT" -B "$BUILD" "${CONFIGURE[@]}" >/dev/null
fi
cmake --build "$BUILD" -j "${VEXO_BUILD_JOBS:-$(nproc)}" "$@"
