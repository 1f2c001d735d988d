#!/usr/bin/env bash
# Builds the benchmarks in release mode, runs every one of them and prints one
# table: each figure beside a reference measured in the same run on the same
# input (Python's standard library for the parsers and file engines, a bare
# Qt WebEngine window for start-up and memory, Debian's Chromium showing
# the same pages as a peer, and vexo-service's own figure at 100 connections
# for the one at 1,000). Medians throughout.
#
#   scripts/bench.sh            # full run (10 cold starts, ~10 minutes)
#   BENCH_RUNS=3 scripts/bench.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VEXO_BENCH_BUILD_DIR:-$ROOT/build-release}"
RUNS="${BENCH_RUNS:-10}"
WINDOW_RUNS="${BENCH_WINDOW_RUNS:-5}"
"$ROOT/scripts/setup.sh"
command -v python3 >/dev/null || { echo "python3 is needed for the references" >&2; exit 1; }
# The peer row opens the player's two pages in Debian's Chromium; the
# product's own set-up does not need it.
if ! command -v chromium >/dev/null; then
    echo "installing Chromium for the peer row..." >&2
    sudo_=()
    if [ "$(id -u)" -ne 0 ]; then sudo_=(sudo); fi
    "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q chromium >/dev/null ||
        echo "Chromium could not be installed: the peer row is left empty" >&2
fi

# The service's load row drives it with wrk.
if ! command -v wrk >/dev/null; then
    echo "installing wrk for the service's load row..." >&2
    sudo_=()
    if [ "$(id -u)" -ne 0 ]; then sudo_=(sudo); fi
    "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q wrk >/dev/null ||
        echo "wrk could not be installed: the service's load row is left empty" >&2
fi

. "$ROOT/scripts/compiler_cache.sh"
vexo_launcher_args
if [ ! -f "$BUILD/build.ninja" ] || vexo_launcher_outdated "$BUILD"; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=OFF \
        "${VEXO_LAUNCHER_ARGS[@]}" >/dev/null
fi
cmake --build "$BUILD" -j "${VEXO_BUILD_JOBS:-$(nproc)}" --target bench_parsers bench_veetle bench_player bench_core \
    bench_justin bench_resize bench_live bench_http vexo-service vexo-player >/dev/null

BIN="$BUILD/bin"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
unset http_proxy HTTP_PROXY https_proxy HTTPS_PROXY

echo "parsers and file engines..." >&2
"$BIN/bench_parsers" --runs 11 >"$OUT/parsers.txt"
echo "Veetle listing..." >&2
"$BIN/bench_veetle" --runs 5 >"$OUT/veetle.txt"
echo "start-up and memory ($RUNS cold starts of each)..." >&2
"$BIN/bench_player" --runs "$RUNS" >"$OUT/player.txt"
# A long evening: 1,000 zaps, zap 100 against zap 1,000, in every run.
echo "memory over 1,000 zaps (3 runs)..." >&2
VEXO_BENCH_CYCLES=1000 "$BIN/bench_player" --runs 3 | grep -E '^ROW.*1000 stop/play' >>"$OUT/player.txt" || true
echo "resizing while a channel plays..." >&2
"$BIN/bench_resize" --runs 5 >"$OUT/resize.txt"
echo "the favorites' live check in the window..." >&2
"$BIN/bench_live" --runs 5 >"$OUT/live.txt" 2>/dev/null
# What the user sees in the real window: Xvfb + openbox on a display of its
# own (VEXO_BENCH_DISPLAY), keys through XTest, beside Chromium.
if command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xdotool >/dev/null; then
    echo "the real window under Xvfb ($WINDOW_RUNS runs)..." >&2
    python3 "$ROOT/bench/window_bench.py" --bin "$BIN" --runs "$WINDOW_RUNS" \
        --display "${VEXO_BENCH_DISPLAY:-:97}" >"$OUT/window.txt" || true
else
    printf 'ROW\twindow rows (Xvfb + openbox)\t-\t-\t-\tNOT MET (skipped: Xvfb, openbox or xdotool missing)\n' \
        >"$OUT/window.txt"
fi
echo "vexo-service under load..." >&2
"$BIN/bench_http" --runs 5 >"$OUT/http.txt"
echo "micro-benchmarks..." >&2
"$BIN/bench_core" --benchmark_min_time=0.2 >"$OUT/core.txt" 2>/dev/null
"$BIN/bench_justin" --benchmark_min_time=0.5 >"$OUT/justin.txt" 2>/dev/null

cpu="$(lscpu | sed -n 's/^Model name: *//p' | head -1)"
mem="$(free -g | awk '/^Mem:/ {print $2}')"
echo
echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, ${mem} GiB, $(. /etc/os-release; echo "$PRETTY_NAME"), load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%Y-%m-%d)"
echo
echo "| Benchmark | Ours | Reference (same run, same input) | Ratio | Target / note |"
echo "|---|---|---|---|---|"
cat "$OUT"/parsers.txt "$OUT"/veetle.txt "$OUT"/player.txt "$OUT"/resize.txt "$OUT"/live.txt "$OUT"/http.txt "$OUT"/window.txt |
    grep '^ROW' |
    awk -F'\t' '{ printf "| %s | %s | %s | %s | %s |\n", $2, $3, $4, $5, $6 }'
echo
echo "Ratio: reference time over ours for speed (higher is better); ours over the reference for"
echo "start-up times and memory (lower is better); after the cycles over after the first 10 for"
echo "the growth row."
grep -h '^MISMATCH' "$OUT"/*.txt || true
echo
echo "Without an outside reference:"
grep -hE 'filling the list|folding the lines|typed key by key' "$OUT/veetle.txt" | sed 's/^/  /'
grep -hE '^BM_' "$OUT/core.txt" "$OUT/justin.txt" | sed 's/^/  /'
