// The mixer through the recording back end: sums, clamping, resampling, gains and done flags.
#include <gtest/gtest.h>

#include <atomic>

#include "linux/recordingsoundbackend.h"

namespace {

TSoundBuffer MakeBuffer(std::vector<int16_t> samples, int rate, int channels)
{
    TSoundBuffer buffer;
    buffer.frames = static_cast<int64_t>(samples.size()) / channels;
    buffer.pcm = std::make_shared<const TPcmBuffer>(std::move(samples));
    buffer.rate = rate;
    buffer.channels = channels;
    return buffer;
}

struct Fixture : ::testing::Test {
    std::shared_ptr<TRecordingSoundBackEnd> backEnd = std::make_shared<TRecordingSoundBackEnd>();
};

using MixerTest = Fixture;

TEST_F(MixerTest, TwoVoicesSumAndClamp)
{
    auto a = backEnd->NewChannel(2);
    auto b = backEnd->NewChannel(2);
    a->Buffer(MakeBuffer({1000, -1000, 30000, -30000, 5, 7}, 44100, 2));
    b->Buffer(MakeBuffer({234, 10, 30000, -30000}, 44100, 2));
    std::vector<int16_t> expected = {1234, -990, 32767, -32768, 5, 7, 0, 0};
    EXPECT_EQ(backEnd->Mix(4), expected);
}

TEST_F(MixerTest, GainLevelsPerSide)
{
    auto a = backEnd->NewChannel(2);
    a->Volume(128, 16);
    a->Buffer(MakeBuffer({1000, 1000, -1000, -1000}, 44100, 2));
    std::vector<int16_t> expected = {500, 62, -500, -63};
    EXPECT_EQ(backEnd->Mix(2), expected);
    a->Volume(0, 256);
    a->Buffer(MakeBuffer({1000, 1000}, 44100, 2));
    expected = {0, 1000};
    EXPECT_EQ(backEnd->Mix(1), expected);
}

TEST_F(MixerTest, MonoAt22050IsInterpolatedToBothSides)
{
    auto a = backEnd->NewChannel(1);
    a->Buffer(MakeBuffer({0, 100, -100}, 22050, 1));
    std::vector<int16_t> expected = {0, 0, 50, 50, 100, 100, 0, 0, -100, -100, -100, -100, 0, 0};
    EXPECT_EQ(backEnd->Mix(7), expected);
}

TEST_F(MixerTest, ResampledVoiceMixesWithNativeVoice)
{
    auto slow = backEnd->NewChannel(2);
    auto fast = backEnd->NewChannel(2);
    slow->Buffer(MakeBuffer({0, 0, 2000, -2000}, 22050, 2));
    fast->Buffer(MakeBuffer({10, 20, 10, 20, 10, 20}, 44100, 2));
    std::vector<int16_t> expected = {10, 20, 1010, -980, 2010, -1980, 2000, -2000, 0, 0};
    EXPECT_EQ(backEnd->Mix(5), expected);
}

TEST_F(MixerTest, DoneFlagOnlyWhenTheBufferEnds)
{
    std::atomic<bool> ended{false}, flushed{false}, paused{false};
    auto a = backEnd->NewChannel(1);
    auto b = backEnd->NewChannel(1);
    auto c = backEnd->NewChannel(1);
    for (auto* channel : {a.get(), b.get(), c.get()})
        channel->Buffer(MakeBuffer({1, 2, 3, 4}, 44100, 1));
    a->Callback(&ended);
    b->Callback(&flushed);
    c->Callback(&paused);
    b->Flush();
    b->Quiet();
    c->Pause();
    backEnd->Mix(3);
    EXPECT_FALSE(ended);
    backEnd->Mix(2);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(paused);
    c->Resume();
    backEnd->Mix(5);
    EXPECT_TRUE(paused);
}

TEST_F(MixerTest, ClosedChannelLeavesTheMix)
{
    auto a = backEnd->NewChannel(1);
    a->Buffer(MakeBuffer({500, 500, 500}, 44100, 1));
    a.reset();
    std::vector<int16_t> expected = {0, 0, 0, 0};
    EXPECT_EQ(backEnd->Mix(2), expected);
}

TEST_F(MixerTest, RecordsTheCommandSequence)
{
    std::atomic<bool> done{false};
    auto a = backEnd->NewChannel(1);
    a->Volume(16, 16);
    a->Buffer(MakeBuffer({1, 2}, 22050, 1));
    a->Callback(&done);
    a->Flush();
    a->Quiet();
    a->Pause();
    a->Resume();
    a.reset();
    std::vector<std::string> expected = {
        "1 open mono", "1 volume 16 16", "1 buffer 2 frames 22050 Hz 1 ch", "1 callback",
        "1 flush",     "1 quiet",        "1 pause",                         "1 resume",
        "1 close"};
    EXPECT_EQ(backEnd->Commands(), expected);
}

}  // namespace
