// Benchmarks for the Mersenne Twister and the safe index draw.
#include "core/random.h"

#include <benchmark/benchmark.h>

namespace {

void Rand32(benchmark::State& state) {
    TRandom random;
    for (auto _ : state) benchmark::DoNotOptimize(random.Rand32());
}
BENCHMARK(Rand32);

void DrawIndex(benchmark::State& state) {
    TRandom random;
    for (auto _ : state) benchmark::DoNotOptimize(RandIndex(random.Rand32(), 52));
}
BENCHMARK(DrawIndex);

void Reseed(benchmark::State& state) {
    TRandom random;
    uint32_t key[] = {1, 2, 3, 4};
    for (auto _ : state) {
        random.SeedArray(key, 4);
        ++key[0];
        benchmark::DoNotOptimize(random.Rand32());
    }
}
BENCHMARK(Reseed);

}  // namespace
