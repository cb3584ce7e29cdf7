// Benchmarks for building framework strings: appends, overlays, formatting and shared copies.
#include "core/str.h"

#include <benchmark/benchmark.h>

namespace {

void StrAppendPieces(benchmark::State& state) {
    str const piece("segment/");
    for (auto _ : state) {
        str path;
        for (int i = 0; i < state.range(0); ++i) path += piece;
        benchmark::DoNotOptimize(path.c_str());
    }
}
BENCHMARK(StrAppendPieces)->Arg(8)->Arg(64)->Arg(512);

void StrOverlayBytes(benchmark::State& state) {
    for (auto _ : state) {
        str content;
        for (int i = 0; i < state.range(0); ++i) content.overlay(-1, "x", 1, true);
        benchmark::DoNotOptimize(content.c_str());
    }
}
BENCHMARK(StrOverlayBytes)->Arg(64)->Arg(4096);

void StrFormatNumbers(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        str s = str::getFormatted("item %d of %s", n++, "list");
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StrFormatNumbers);

void StrCopyShared(benchmark::State& state) {
    str const original("a configuration value of moderate length");
    for (auto _ : state) {
        str copy(original);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(StrCopyShared);

void StrReplaceAll(benchmark::State& state) {
    str const original("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p");
    for (auto _ : state) {
        str s(original);
        s.replace("/", "::", str::kAll);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StrReplaceAll);

}  // namespace
