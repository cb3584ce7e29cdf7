// Loading speed: whole-file decoding of ten seconds of 44.1 kHz stereo; the goal is 50x real time.
#include <benchmark/benchmark.h>

#include <string>

#include "sound/oggdecoder.h"
#include "support/oggwriter.h"

static void BM_DecodeTenSeconds(benchmark::State& state)
{
    const std::vector<unsigned char> file = EncodeOgg(44100, 2, 441000);
    for (auto _ : state) {
        TMemoryOggSource source;
        source.bytes = file;
        TDecodedSound sound;
        std::string error;
        benchmark::DoNotOptimize(DecodeOggVorbis(&source, MemoryOggCallbacks(), &sound, &error));
    }
    // Seconds of sound per second of decoding: the real-time factor.
    state.counters["realtime_x"] =
        benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeTenSeconds)->Unit(benchmark::kMillisecond);
