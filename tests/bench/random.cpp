// Benchmarks for the Mersenne Twister and the safe index draw.
#include "core/random.h"

#include <benchmark/benchmark.h>

namespace {

// Times a raw 32-bit draw, a draw reduced to one of 52 indices, and a reseed from a four-word key
// followed by one draw.
void RandomRand32(benchmark::State& state) {
    TRandom random;
    for (auto _ : state) benchmark::DoNotOptimize(random.Rand32());
}
BENCHMARK(RandomRand32);

void RandomDrawIndex(benchmark::State& state) {
    TRandom random;
    for (auto _ : state) benchmark::DoNotOptimize(RandIndex(random.Rand32(), 52));
}
BENCHMARK(RandomDrawIndex);

void RandomReseed(benchmark::State& state) {
    TRandom random;
    uint32_t key[] = {1, 2, 3, 4};
    for (auto _ : state) {
        random.SeedArray(key, 4);
        // Changes the key so that no two neighbouring iterations seed alike.
        ++key[0];
        benchmark::DoNotOptimize(random.Rand32());
    }
}
BENCHMARK(RandomReseed);

}  // namespace
