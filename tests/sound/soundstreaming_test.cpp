// Long sounds decoded in pieces as they play, against the same files decoded whole: the samples,
// loops, stops and restarts, and files that turn out corrupt.
#include <gtest/gtest.h>

#include <algorithm>

#include "linux/recordingsoundbackend.h"
#include "sound/oggdecoder.h"
#include "sound/sound.h"
#include "sound/soundinstance.h"
#include "sound/soundmanager.h"
#include "support/oggwriter.h"
#include "support/soundplatform.h"

namespace {

// Plays Ogg tones longer than kStreamSeconds, which a stream decodes piece by piece, and expects
// exactly the samples that decoding the whole file gives. MixedWhole() makes the reference: it
// decodes the same bytes in one go, without the manager, and mixes them on a separate back end.
// Mixed() drives the path under test, mixing first and then letting the manager act on what ended.
// Both must be asked for the same number of frames, since the sample vectors are compared whole.
class SoundStreamingTest : public ::testing::Test {
protected:
    SoundPlatform platform;

    TRecordingSoundBackEnd& backEnd() { return *platform.backEnd; }
    TSoundManager& manager() { return *platform.manager; }

    // A tone just over the streaming length.
    static std::vector<unsigned char> LongTone(int rate, int channels, double seconds = kStreamSeconds + 0.3)
    {
        return EncodeOgg(rate, channels, static_cast<int64_t>(seconds * rate));
    }

    str Write(const std::string& file, const std::vector<unsigned char>& bytes)
    {
        const std::string path = platform.folder.Path() + "/" + file;
        EXPECT_TRUE(WriteBytes(path, bytes));
        return str(("::" + path).c_str());
    }

    // The first `frames` output frames of the file decoded whole and played on a channel of its own.
    static std::vector<int16_t> MixedWhole(const std::vector<unsigned char>& bytes, int frames)
    {
        TMemoryOggSource source;
        source.bytes = bytes;
        TDecodedSound decoded;
        std::string error;
        EXPECT_TRUE(DecodeOggVorbis(&source, MemoryOggCallbacks(), &decoded, &error)) << error;
        TSoundBuffer buffer;
        buffer.pcm = decoded.pcm;
        buffer.rate = decoded.rate;
        buffer.channels = decoded.channels;
        // Turns bytes into frames at 2 bytes a sample: 176400 bytes of stereo are 44100 frames.
        // The max() avoids a division by zero if the channel count is 0.
        buffer.frames = decoded.decodedBytes / 2 / std::max(decoded.channels, 1);
        auto reference = std::make_shared<TRecordingSoundBackEnd>();
        auto channel = reference->NewChannel(decoded.channels);
        channel->Buffer(buffer);
        return reference->Mix(frames);
    }

    // Output frames of a whole pass of the file, and a chunk to spare.
    static int PassFrames(const std::vector<unsigned char>& bytes)
    {
        TMemoryOggSource source;
        source.bytes = bytes;
        TDecodedSound format;
        std::string error;
        EXPECT_TRUE(ProbeOggVorbis(&source, MemoryOggCallbacks(), &format, &error)) << error;
        return static_cast<int>(format.duration * TAudioMixer::kOutputRate) + 2048;
    }

    std::vector<int16_t> Mixed(int frames)
    {
        std::vector<int16_t> out = backEnd().Mix(frames);
        manager().HandleNotifications();
        return out;
    }
};

TEST_F(SoundStreamingTest, PlaysTheSamplesOfWholeDecoding)
{
    // The rates lie below, at and above the 44100 Hz output, so conversion both ways and plain
    // copying are covered.
    struct Case {
        int rate;
        int channels;
    } cases[] = {{8000, 1}, {22050, 2}, {44100, 2}, {48000, 1}};
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = LongTone(c.rate, c.channels);
        const str name = Write("tone" + std::to_string(c.rate) + ".ogg", bytes);
        std::shared_ptr<TSound> sound = TSound::Get(name, true, 0);
        ASSERT_TRUE(sound);
        ASSERT_TRUE(sound->GetData()->Streams());
        std::shared_ptr<TSoundInstance> instance = sound->Play(false);
        ASSERT_TRUE(instance);
        // The count runs past the end of the tone, so one Mixed() call both plays it out and
        // reports its end.
        const int frames = PassFrames(bytes);
        EXPECT_EQ(Mixed(frames), MixedWhole(bytes, frames)) << c.rate << " Hz, " << c.channels << " ch";
        EXPECT_FALSE(sound->GetData()->mPcm);
        EXPECT_TRUE(instance->HasEnded()) << c.rate;
        EXPECT_EQ(manager().StreamCount(), 0u);
    }
}

// Each round starts again from the first sample, as a loop of the whole buffer does.
TEST_F(SoundStreamingTest, LoopsFromItsFirstSampleEveryRound)
{
    const std::vector<unsigned char> bytes = LongTone(22050, 2);
    std::shared_ptr<TSound> sound = TSound::Get(Write("loop.ogg", bytes), true, 0);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> instance = sound->Play(true);
    ASSERT_TRUE(instance);
    const int frames = PassFrames(bytes);
    const std::vector<int16_t> pass = MixedWhole(bytes, frames);
    // The tail of the pass is the silence after the tone. A match in every round therefore means
    // that the next round starts in HandleNotifications(); a loop that wrapped inside Mix() would
    // put sound into that tail and shift the later rounds.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(Mixed(frames), pass) << "round " << round;
    EXPECT_FALSE(instance->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 1u);
    sound->Kill();
    EXPECT_TRUE(instance->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 0u);
}

// A stop silences it at once; playing again, or resuming after the application was inactive,
// starts from the beginning.
TEST_F(SoundStreamingTest, StopsAndRestartsFromTheBeginning)
{
    const std::vector<unsigned char> bytes = LongTone(44100, 1);
    std::shared_ptr<TSound> sound = TSound::Get(Write("restart.ogg", bytes), true, 0);
    ASSERT_TRUE(sound);
    // Well inside the tone, so each stop cuts it off midway and a restart cannot be mistaken for
    // going on.
    const int part = 30000;
    const std::vector<int16_t> opening = MixedWhole(bytes, part);

    ASSERT_TRUE(sound->Play(false));
    EXPECT_EQ(Mixed(part), opening);
    EXPECT_TRUE(sound->Kill());
    const std::vector<int16_t> silence = Mixed(1000);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));

    std::shared_ptr<TSoundInstance> again = sound->Play(true);
    ASSERT_TRUE(again);
    EXPECT_EQ(Mixed(part), opening);
    manager().AppActivate(false);
    Mixed(1000);
    manager().AppActivate(true);
    EXPECT_EQ(Mixed(part), opening);
    // Play() on an instance that is still playing starts it over, and the count below shows that
    // no second stream is added.
    again->Play();
    EXPECT_EQ(Mixed(part), opening);
    EXPECT_EQ(manager().StreamCount(), 1u);
}

// Damage after the headers ends the stream where whole decoding stops; a file that no longer
// opens by the time it plays gives no instance. Neither leaves a stream behind.
TEST_F(SoundStreamingTest, CorruptFileFailsCleanly)
{
    // Twelve seconds, so that the three quarters of the bytes kept below still make a sound long
    // enough to stream.
    const std::vector<unsigned char> good = LongTone(22050, 1, 12.0);
    std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() * 3 / 4));
    std::vector<unsigned char> scrambled = good;
    // Starting a third of the way in leaves the headers whole, so the file still opens. Each of
    // the 4000 bytes really changes: x * 31 + 7 differs from x by 30x + 7, which is odd and so
    // never a multiple of 256.
    for (size_t i = scrambled.size() / 3; i < scrambled.size() / 3 + 4000; ++i)
        scrambled[i] = static_cast<unsigned char>(scrambled[i] * 31 + 7);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {{"truncated", truncated}, {"scrambled", scrambled}};
    for (const Case& c : cases) {
        std::shared_ptr<TSound> sound = TSound::Get(Write(std::string(c.name) + ".ogg", c.bytes), true, 0);
        ASSERT_TRUE(sound) << c.name;
        ASSERT_TRUE(sound->GetData()->Streams()) << c.name;
        std::shared_ptr<TSoundInstance> instance = sound->Play(false);
        ASSERT_TRUE(instance) << c.name;
        // A second more than the undamaged tone, so the end is reached wherever the damage stops
        // the decoding.
        const int frames = 44100 * 13;
        const std::vector<int16_t> mixed = Mixed(frames);
        EXPECT_EQ(mixed, MixedWhole(c.bytes, frames)) << c.name;
        // Rules out a match of two silent mixes: the part before the damage must be heard.
        EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](int16_t s) { return s != 0; })) << c.name;
        EXPECT_TRUE(instance->HasEnded()) << c.name;
        EXPECT_EQ(manager().StreamCount(), 0u) << c.name;
    }

    const str replaced = Write("replaced.ogg", good);
    std::shared_ptr<TSound> sound = TSound::Get(replaced, true, 0);
    ASSERT_TRUE(sound);
    // The sound already obtained reads its file again when played, so replacing the bytes after
    // Get() makes both calls of Play() return null.
    Write("replaced.ogg", {'n', 'o', 'i', 's', 'e'});
    EXPECT_FALSE(sound->Play(false));
    EXPECT_FALSE(sound->Play(true));
    EXPECT_EQ(manager().StreamCount(), 0u);
    const std::vector<int16_t> silence = Mixed(1000);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace
