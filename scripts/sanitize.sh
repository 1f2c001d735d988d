#!/usr/bin/env bash
# Builds the logic libraries, the service's request reading and every
# display-free unit test with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, build-fuzz/) and runs them under ctest, together with one pass of
# each fuzz target over its committed seeds. Any report fails the run.
# Extra arguments go to ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
"$ROOT/scripts/instrumented_build.sh" vexo_unit_tests vexo_fuzz_targets

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
