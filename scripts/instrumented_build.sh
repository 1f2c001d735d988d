#!/usr/bin/env bash
# Configures (once) and builds the instrumented build: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, in
# its own folder (build-fuzz/, VEXO_FUZZ_BUILD_DIR moves it). Arguments are
# the targets to build. Used by sanitize.sh and fuzz.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
"$ROOT/scripts/setup.sh"
. "$ROOT/scripts/compiler_cache.sh"
vexo_launcher_args
if [ ! -f "$BUILD/build.ninja" ] || vexo_launcher_outdated "$BUILD"; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVEXO_FUZZ=ON "${VEXO_LAUNCHER_ARGS[@]}" >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target "$@"
