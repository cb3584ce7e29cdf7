// Benchmarks for building framework strings: appends, overlays, formatting, shared copies and
// replacing, each beside the same work on std::string.
#include "core/str.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Pairs each operation on str with the same work on std::string, so the figures are meant to be
// read two by two. Both halves of a pair use the same input and the same sizes. Each iteration
// builds its string from nothing or from a fixed original, so no growth carries over to the next.
// Handing c_str() to DoNotOptimize keeps the compiler from dropping the work.
void StrAppendPieces(benchmark::State& state) {
    str const piece("segment/");
    for (auto _ : state) {
        str path;
        // The piece has 8 characters, so 512 rounds build a string of 4096.
        for (int i = 0; i < state.range(0); ++i) path += piece;
        benchmark::DoNotOptimize(path.c_str());
    }
}
BENCHMARK(StrAppendPieces)->Arg(8)->Arg(64)->Arg(512);

void StdAppendPieces(benchmark::State& state) {
    std::string const piece("segment/");
    for (auto _ : state) {
        std::string path;
        for (int i = 0; i < state.range(0); ++i) path += piece;
        benchmark::DoNotOptimize(path.c_str());
    }
}
BENCHMARK(StdAppendPieces)->Arg(8)->Arg(64)->Arg(512);

void StrOverlayBytes(benchmark::State& state) {
    for (auto _ : state) {
        str content;
        // One call per byte, so the cost of the call and of growing the string outweighs the
        // copying.
        for (int i = 0; i < state.range(0); ++i) content.overlay(-1, "x", 1, true);
        benchmark::DoNotOptimize(content.c_str());
    }
}
BENCHMARK(StrOverlayBytes)->Arg(64)->Arg(4096);

void StdOverlayBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::string content;
        for (int i = 0; i < state.range(0); ++i) content.append("x", 1);
        benchmark::DoNotOptimize(content.c_str());
    }
}
BENCHMARK(StdOverlayBytes)->Arg(64)->Arg(4096);

void StrFormatNumbers(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        // The counter changes the text in every iteration; the first result is "item 0 of list".
        str s = str::getFormatted("item %d of %s", n++, "list");
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StrFormatNumbers);

void StdFormatNumbers(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        char scratch[4096];
        int const length = std::snprintf(scratch, sizeof scratch, "item %d of %s", n++, "list");
        // snprintf returns the length without the terminator, 14 for the first text, which saves a
        // second scan for the end.
        std::string s(scratch, size_t(length));
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StdFormatNumbers);

void StrCopyShared(benchmark::State& state) {
    str const original("a configuration value of moderate length");
    for (auto _ : state) {
        str copy(original);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(StrCopyShared);

void StdCopy(benchmark::State& state) {
    // At 40 characters the text is too long for the in-object buffer of the common std::string
    // implementations, so each copy allocates.
    std::string const original("a configuration value of moderate length");
    for (auto _ : state) {
        std::string copy(original);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(StdCopy);

void StrReplaceAll(benchmark::State& state) {
    str const original("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p");
    for (auto _ : state) {
        // Replacing changes the string, so each iteration needs its own copy; otherwise only the
        // first would find a slash. The copy is part of the time in both versions.
        str s(original);
        s.replace("/", "::", str::kAll);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StrReplaceAll);

void StdReplaceAll(benchmark::State& state) {
    std::string const original("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p");
    for (auto _ : state) {
        std::string s(original);
        // Searching on from at + 2 skips the inserted "::". The 15 slashes turn 31 characters into
        // 46.
        for (size_t at = s.find('/'); at != std::string::npos; at = s.find('/', at + 2)) s.replace(at, 1, "::");
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(StdReplaceAll);

}  // namespace
