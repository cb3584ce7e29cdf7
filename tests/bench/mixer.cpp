// Mixing cost: 32 voices of stereo and resampled mono into one 1024-frame device buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "linux/recordingsoundbackend.h"

static void BM_Mix32Voices(benchmark::State& state)
{
    auto backEnd = std::make_shared<TRecordingSoundBackEnd>();
    std::vector<std::unique_ptr<TSoundChannel>> channels;
    const int64_t frames = 44100 * 60;
    auto stereo = std::make_shared<const TPcmBuffer>(2 * frames, int16_t{1200});
    auto mono = std::make_shared<const TPcmBuffer>(frames, int16_t{-800});
    for (int i = 0; i < 32; ++i) {
        const bool isStereo = i % 2 == 0;
        auto channel = backEnd->NewChannel(isStereo ? 2 : 1);
        channel->Volume(200, 180);
        TSoundBuffer buffer{isStereo ? stereo : mono, isStereo ? 44100 : 22050, isStereo ? 2 : 1,
                            frames, nullptr};
        channel->Buffer(buffer);
        channels.push_back(std::move(channel));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(backEnd->Mix(1024));
    // One buffer is 1024 / 44100 s of sound: the share of one core is time per buffer / 23.2 ms.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix32Voices);
