#!/usr/bin/env bash
# Builds the fuzz targets (clang, build-fuzz/) and runs each for the given
# number of seconds (default 60) on a copy of its seeds, printing per target
# the executions, the corpus and any finding. Exits non-zero on a finding.
#   VEXO_FUZZ_TARGETS="ini_file http_request"  only these targets
#   VEXO_FUZZ_JOBS=2                            targets run side by side
#   VEXO_FUZZ_WORK=dir                          keep corpora and logs there
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-60}"
JOBS="${VEXO_FUZZ_JOBS:-1}"
"$ROOT/scripts/instrumented_build.sh" vexo_fuzz_targets

targets=()
if [ -n "${VEXO_FUZZ_TARGETS:-}" ]; then
    read -r -a targets <<<"$VEXO_FUZZ_TARGETS"
else
    for d in "$ROOT"/tests/fuzz/*/seeds; do
        targets+=("$(basename "$(dirname "$d")")")
    done
fi

if [ -n "${VEXO_FUZZ_WORK:-}" ]; then
    WORK="$VEXO_FUZZ_WORK"
    mkdir -p "$WORK"
else
    WORK="$(mktemp -d "${TMPDIR:-/tmp}/vexo-fuzz.XXXXXX")"
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

run_one() {
    local t="$1" dir="$WORK/$1"
    mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
    local rc=0
    cp "$ROOT/tests/fuzz/$t/seeds/"* "$dir/corpus/"
    # Files the target writes go to its own temporary folder.
    TMPDIR="$dir/tmp" "$BUILD/bin/fuzz_$t" "$dir/corpus" -max_total_time="$SECONDS_EACH" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/" >"$dir/log" 2>&1 || rc=$?
    echo "$rc" >"$dir/rc"
}

report_one() {
    local t="$1" dir="$WORK/$1" rc execs speed corpus
    rc="$(cat "$dir/rc")"
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
    speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)"
    corpus="$(find "$dir/corpus" -type f | wc -l)"
    printf '%-16s %10s execs %7s exec/s %6s corpus files  ' "$t" "${execs:-?}" "${speed:-?}" "$corpus"
    if [ "$rc" = 0 ] && [ -z "$(ls -A "$dir/artifacts")" ]; then
        echo "no finding"
        return 0
    fi
    echo "FINDING (exit $rc)"
    grep -m 5 -E 'ERROR|runtime error|property failed|SUMMARY' "$dir/log" | sed 's/^/    /' || true
    for a in "$dir"/artifacts/*; do
        [ -e "$a" ] && echo "    input: $a"
    done
    echo "    log: $dir/log"
    return 1
}

started=$(date +%s)
running=0
for t in "${targets[@]}"; do
    if [ ! -x "$BUILD/bin/fuzz_$t" ]; then
        echo "no fuzz target $t" >&2
        exit 2
    fi
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

found=0
for t in "${targets[@]}"; do
    report_one "$t" || found=1
done
echo "fuzzing took $(($(date +%s) - started)) s; work folder $WORK"
if [ "$found" = 0 ] && [ -z "${VEXO_FUZZ_WORK:-}" ]; then
    rm -rf "$WORK"
fi
exit "$found"
