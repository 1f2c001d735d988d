#!/usr/bin/env bash
# Builds everything and runs every test headless, then the sanitizer build of
# the display-free tests with a short fuzzing smoke and the package smoke test
# (scripts/package_smoke.sh); those two are skipped with VEXO_QUICK=1 or any
# arguments. Extra arguments go to ctest,
# e.g. scripts/test.sh -R ConfigStore (VEXO_TEST_JOBS tests at once, 2 by default).
# Ends with the time each phase took.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BUILD_DIR:-$ROOT/build}"

PHASES=()
phase_started=$SECONDS
phase_done() {
    PHASES+=("$(printf '%-34s %5ss' "$1" "$((SECONDS - phase_started))")")
    phase_started=$SECONDS
}
report_phases() {
    echo "test.sh phases (load $(cut -d' ' -f1-3 /proc/loadavg)):"
    printf '  %s\n' "${PHASES[@]}"
}
trap report_phases EXIT

"$ROOT/scripts/build.sh"
phase_done "build"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
export QT_QUICK_BACKEND=software
(cd "$BUILD" && ctest --output-on-failure --timeout 600 -j "${VEXO_TEST_JOBS:-2}" "$@")
phase_done "tests (ctest)"

# Further checks, unless asked to be quick or to run only some tests: the
# sanitizer build of the unit tests with a short fuzzing smoke, and the
# Debian package checked and started unpacked on X11 and Wayland.
if [ "${VEXO_QUICK:-0}" != 1 ] && [ $# -eq 0 ]; then
    "$ROOT/scripts/instrumented_build.sh" vexo_unit_tests vexo_fuzz_targets
    phase_done "sanitizer build"
    "$ROOT/scripts/sanitize.sh"
    phase_done "sanitizer tests and fuzz seeds"
    VEXO_FUZZ_JOBS=2 "$ROOT/scripts/fuzz.sh" 10
    phase_done "fuzzing smoke (10 s per target)"
    "$ROOT/scripts/package_smoke.sh"
    phase_done "package smoke test"
fi
