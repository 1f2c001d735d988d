/*
 * Times LogTimePrefix on one fixed time of day with Google Benchmark.
 */
#include "core/log.h"

#include <benchmark/benchmark.h>

static void BM_LogTimePrefix(benchmark::State &state) {
    const QTime t(13, 45, 9, 120);
    for (auto _ : state)
        benchmark::DoNotOptimize(LogTimePrefix(t));
}
BENCHMARK(BM_LogTimePrefix);

BENCHMARK_MAIN();
