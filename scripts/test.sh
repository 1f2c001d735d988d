#!/usr/bin/env bash
# Builds everything and runs every test headless. Extra arguments go to ctest,
# e.g. scripts/test.sh -R ConfigStore
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
export QT_QUICK_BACKEND=software
cd "$BUILD"
ctest --output-on-failure --timeout 600 -j 2 "$@"

# The sanitizer build of the unit tests and a short fuzzing smoke, unless
# asked to be quick or to run only some tests.
if [ "${VEXO_QUICK:-0}" != 1 ] && [ $# -eq 0 ]; then
    "$ROOT/scripts/sanitize.sh"
    "$ROOT/scripts/fuzz.sh" 10
fi
