// The mixer through the recording back end: sums, clamping, resampling, gains and done flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "linux/recordingsoundbackend.h"

namespace {

// Feeds known samples to channels of a recording back end and compares the output of Mix value by
// value. Mix takes a count of frames and returns interleaved stereo at 44100 Hz, so its result has
// two values per frame. MakeBuffer holds a whole clip in memory, while SawSource hands out a saw
// tooth in pieces and SawBuffer builds the same wave whole, so that both ways of playing can be
// compared. The fixture gives each test a fresh back end.
TSoundBuffer MakeBuffer(std::vector<int16_t> samples, int rate, int channels)
{
    TSoundBuffer buffer;
    // Counted before the samples are moved away below, since the vector's size can't be relied on
    // afterwards. Six samples in two channels make 3 frames.
    buffer.frames = static_cast<int64_t>(samples.size()) / channels;
    buffer.pcm = std::make_shared<const TPcmBuffer>(std::move(samples));
    buffer.rate = rate;
    buffer.channels = channels;
    return buffer;
}

// Frames of a saw tooth, counting what the mixer asked for.
struct SawSource : TPcmSource {
    int channels;
    int64_t frames;
    int64_t next = 0;
    // A total over the source's whole life: Rewind does not reset it.
    int64_t framesRead = 0;
    SawSource(int channels, int64_t frames) : channels(channels), frames(frames) {}
    // Depends on nothing but frame and channel, so reads of any size give the same wave. Values
    // stay within -10000 to 9999: frame 0 is -10000 on channel 0 and -5000 on channel 1, and each
    // frame adds 37 until the wrap.
    static int16_t Sample(int64_t frame, int channel) { return static_cast<int16_t>((frame * 37 + channel * 5000) % 20000 - 10000); }
    int64_t Read(int16_t* out, int64_t wanted) override
    {
        // The last read may be short: with 10 frames left and 64 wanted it gives 10, then 0 until
        // a Rewind.
        const int64_t count = std::min(wanted, frames - next);
        for (int64_t f = 0; f < count; ++f, ++next)
            for (int c = 0; c < channels; ++c)
                out[f * channels + c] = Sample(next, c);
        framesRead += count;
        return count;
    }
    void Rewind() override { next = 0; }
};

TSoundBuffer SawBuffer(int rate, int channels, int64_t frames)
{
    std::vector<int16_t> samples;
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back(SawSource::Sample(f, c));
    return MakeBuffer(std::move(samples), rate, channels);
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
    // 1000 + 234 is 1234 and -1000 + 10 is -990. The second frame would reach 60000 and -60000, so
    // it clamps to the 16-bit limits. The third frame is the longer voice alone, and the fourth is
    // silence.
    std::vector<int16_t> expected = {1234, -990, 32767, -32768, 5, 7, 0, 0};
    EXPECT_EQ(backEnd->Mix(4), expected);
}

TEST_F(MixerTest, GainLevelsPerSide)
{
    auto a = backEnd->NewChannel(2);
    a->Volume(128, 16);
    a->Buffer(MakeBuffer({1000, 1000, -1000, -1000}, 44100, 2));
    // A gain of 256 leaves a sample unchanged. 1000 * 128 / 256 is 500; 1000 * 16 / 256 is 62.5,
    // which becomes 62, while -62.5 becomes -63, so the rounding goes down and not towards zero.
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
    // Each input frame lasts two output frames, the second halfway to the next input: 0, 50, 100,
    // 0, -100. The last sample has no successor and is held once more, and the seventh frame is
    // silent.
    std::vector<int16_t> expected = {0, 0, 50, 50, 100, 100, 0, 0, -100, -100, -100, -100, 0, 0};
    EXPECT_EQ(backEnd->Mix(7), expected);
}

TEST_F(MixerTest, ResampledVoiceMixesWithNativeVoice)
{
    auto slow = backEnd->NewChannel(2);
    auto fast = backEnd->NewChannel(2);
    slow->Buffer(MakeBuffer({0, 0, 2000, -2000}, 22050, 2));
    fast->Buffer(MakeBuffer({10, 20, 10, 20, 10, 20}, 44100, 2));
    // On the left the slow voice gives 0, 1000, 2000, 2000 and the fast one adds 10 to the first
    // three frames. Its last frame is held after the fast voice has ended.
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
    // A buffer that is flushed and silenced has not played to its end, so this channel's flag must
    // stay clear.
    b->Flush();
    b->Quiet();
    c->Pause();
    // Three of the four frames are played here, so the flag is still clear; the next call crosses
    // the end.
    backEnd->Mix(3);
    EXPECT_FALSE(ended);
    backEnd->Mix(2);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(paused);
    // The paused channel missed both mixes above. Five more frames cover its four, and just then
    // its flag is set.
    c->Resume();
    backEnd->Mix(5);
    EXPECT_TRUE(paused);
}

TEST_F(MixerTest, ClosedChannelLeavesTheMix)
{
    auto a = backEnd->NewChannel(1);
    a->Buffer(MakeBuffer({500, 500, 500}, 44100, 1));
    // Letting go of the handle closes the channel with all its frames unplayed.
    a.reset();
    std::vector<int16_t> expected = {0, 0, 0, 0};
    EXPECT_EQ(backEnd->Mix(2), expected);
}

// Mixed in calls of every size, a source read in pieces sounds as its whole buffer does, and
// no more of it is read ahead than the next frames a device buffer needs.
TEST_F(MixerTest, StreamedVoiceMatchesItsWholeBuffer)
{
    // The calls add up to 9233 frames, while each clip lasts about 5520 to 5606 output frames, so
    // every clip ends inside the last call.
    const int calls[] = {1024, 1, 37, 1000, 2048, 3, 1024, 4096};
    for (int rate : {8000, 22050, 44100, 96000}) {
        for (int channels : {1, 2}) {
            const int64_t frames = rate / 8 + 17;
            auto whole = std::make_shared<TRecordingSoundBackEnd>();
            auto streamed = std::make_shared<TRecordingSoundBackEnd>();
            auto wholeChannel = whole->NewChannel(channels);
            auto streamedChannel = streamed->NewChannel(channels);
            wholeChannel->Buffer(SawBuffer(rate, channels, frames));
            auto source = std::make_shared<SawSource>(channels, frames);
            TSoundBuffer buffer;
            // A streamed buffer carries a source where the whole one carries samples.
            buffer.source = source;
            buffer.rate = rate;
            buffer.channels = channels;
            streamedChannel->Buffer(buffer);
            std::atomic<bool> wholeDone{false}, streamedDone{false};
            wholeChannel->Callback(&wholeDone);
            streamedChannel->Callback(&streamedDone);
            // The allowed read-ahead: the input frames that one device buffer of kMaxFrames uses
            // up at this rate, and 4 to spare.
            const int64_t deviceBuffer = int64_t(rate) * TAudioMixer::kMaxFrames / 44100 + 4;
            int64_t mixed = 0;
            for (int call : calls) {
                EXPECT_EQ(streamed->Mix(call), whole->Mix(call)) << rate << " Hz " << channels << " ch, " << call;
                EXPECT_EQ(streamedDone.load(), wholeDone.load()) << rate << " Hz, " << call;
                mixed += call;
                EXPECT_LE(source->framesRead, int64_t(rate) * mixed / 44100 + deviceBuffer) << rate << " Hz";
            }
            EXPECT_TRUE(streamedDone);
        }
    }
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
    // Nothing is mixed here, so commands are logged as they are issued, not as they are played.
    std::vector<std::string> expected = {
        "1 open mono", "1 volume 16 16", "1 buffer 2 frames 22050 Hz 1 ch", "1 callback",
        "1 flush",     "1 quiet",        "1 pause",                         "1 resume",
        "1 close"};
    EXPECT_EQ(backEnd->Commands(), expected);
}

}  // namespace
