#!/usr/bin/env bash
# Builds everything and runs every test headless, then the package smoke test
# (scripts/package_smoke.sh; skipped with VEXO_QUICK=1 or any arguments).
# Extra arguments go to ctest,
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

# Further checks, unless asked to be quick or to run only some tests: the
# sanitizer build of the unit tests with a short fuzzing smoke, and the
# installed package started for real on X11 and Wayland.
if [ "${VEXO_QUICK:-0}" != 1 ] && [ $# -eq 0 ]; then
    start=$SECONDS
    "$ROOT/scripts/sanitize.sh"
    VEXO_FUZZ_JOBS=2 "$ROOT/scripts/fuzz.sh" 10
    echo "sanitizers and fuzzing smoke: $((SECONDS - start))s"
    start=$SECONDS
    "$ROOT/scripts/package_smoke.sh"
    echo "package smoke test: $((SECONDS - start))s"
fi
