#!/usr/bin/env bash
# Configures (once, and again when CI needs -Werror) and builds into build/
# (VEXO_BUILD_JOBS jobs at once, every core by default).
#   VEXO_BUILD_FOR=test (the default)  everything: the programs, tests, benchmarks and
#                                      manual pages, after installing what that needs
#   VEXO_BUILD_FOR=run                 what running needs (scripts/run.sh): a build folder
#                                      set up this way has no tests, benchmarks or manual
#                                      pages, and only the packages for running are installed
# Other arguments go to cmake --build.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
FOR="${VEXO_BUILD_FOR:-test}"
"$ROOT/scripts/setup.sh" "$FOR"
. "$ROOT/scripts/compiler_cache.sh"
vexo_launcher_args
CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${VEXO_LAUNCHER_ARGS[@]}")
# CI builds fail on any warning; an existing build dir is reconfigured when the
# switch is not already on, so a cached OFF never slips through.
if [ "${CI:-}" = true ]; then
    CONFIGURE+=(-DVEXO_WERROR=ON)
fi
reconfigure=false
if [ ! -f "$BUILD/build.ninja" ] || vexo_launcher_outdated "$BUILD" ||
    { [ "${CI:-}" = true ] && ! grep -qx 'VEXO_WERROR:BOOL=ON' "$BUILD/CMakeCache.txt"; }; then
    reconfigure=true
fi
if [ "$FOR" = run ]; then
    # A folder that already builds the tests keeps doing so: its packages are there.
    [ -f "$BUILD/CMakeCache.txt" ] ||
        CONFIGURE+=(-DVEXO_BUILD_TESTS=OFF -DVEXO_BUILD_BENCH=OFF -DVEXO_MANUAL_PAGES=OFF)
else
    CONFIGURE+=(-DVEXO_BUILD_TESTS=ON -DVEXO_BUILD_BENCH=ON -DVEXO_MANUAL_PAGES=ON)
    for option in VEXO_BUILD_TESTS VEXO_BUILD_BENCH VEXO_MANUAL_PAGES; do
        grep -qx "$option:BOOL=ON" "$BUILD/CMakeCache.txt" 2>/dev/null || reconfigure=true
    done
fi
if [ "$reconfigure" = true ]; then
    cmake -S "$ROOT" -B "$BUILD" "${CONFIGURE[@]}" >/dev/null
fi
cmake --build "$BUILD" -j "${VEXO_BUILD_JOBS:-$(nproc)}" "$@"
