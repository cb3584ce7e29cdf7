// Sounds end to end through the recording back end: loading, caching, volumes, pausing,
// looping, chaining, kills and the destruction rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "linux/recordingsoundbackend.h"
#include "sound/sound.h"
#include "sound/soundinstance.h"
#include "sound/soundmanager.h"
#include "support/oggwriter.h"
#include "support/soundplatform.h"

namespace {

// Exercises sounds from loading to ending with generated Ogg tones, a manager, and a back end that
// mixes on demand and logs its commands as text. Time advances by frames mixed: Run() mixes a
// number of output frames, then HandleNotifications() lets the manager deal with the streams that
// ended. RecordingCallBack keeps what it is told, and the tests compare that with the command log,
// the mixed samples and StreamCount(). Commands() empties the log as it reads it, so a test calls
// it before the step under study to drop earlier entries.
struct RecordingCallBack : TSoundCallBack {
    // The instances this callback is set on: one appears here with SetCompleteAction() and is gone
    // once it has ended.
    TSoundInstanceSet attached;
    std::vector<std::pair<std::shared_ptr<TSoundInstance>, std::shared_ptr<TSound>>> calls;
    RecordingCallBack() { mInstances = &attached; }
    void OnSoundComplete(std::shared_ptr<TSoundInstance> instance,
                         std::shared_ptr<TSound> next) override
    {
        // The stored pointers keep an instance alive after its end, so a test can still compare
        // it.
        calls.emplace_back(instance, next);
    }
};

// A new fixture is built for each test, so the expected log strings can name the first channel as
// 1.
class SoundTest : public ::testing::Test {
protected:
    SoundPlatform platform;

    TRecordingSoundBackEnd& backEnd() { return *platform.backEnd; }
    TSoundManager& manager() { return *platform.manager; }

    // A tone file of `frames` frames; returns its resource name.
    str MakeSound(const std::string& file, int rate, int channels, int64_t frames)
    {
        const std::string path = platform.folder.Path() + "/" + file;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(WriteBytes(path, EncodeOgg(rate, channels, frames)));
        return str(("::" + path).c_str());
    }

    // Plays `frames` frames, then reports what ended.
    void Run(int frames)
    {
        // Counted in output frames at 44100 Hz whatever the rate of the sound: 2205 frames at
        // 22050 Hz last 4410 of them.
        backEnd().Mix(frames);
        manager().HandleNotifications();
    }

    // The commands given since the last call.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> commands = backEnd().Commands();
        backEnd().ClearCommands();
        return commands;
    }
};

TEST_F(SoundTest, DecodesOneSecondOfStereoWholeOnFirstUse)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("second.ogg", 44100, 2, 44100), true, 0);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetData()->mRate, 44100);
    EXPECT_EQ(sound->GetData()->mChannels, 2);
    // Rate and channels are known after Get(), but the samples wait for the first call of Pcm().
    EXPECT_FALSE(sound->GetData()->mPcm);
    ASSERT_TRUE(sound->GetData()->Pcm());
    // 44100 frames of 2 channels at 2 bytes a sample make 176400.
    EXPECT_EQ(sound->GetData()->mDecodedBytes, 176400);
    EXPECT_STREQ(sound->GetTypeName(), "TSound");
    EXPECT_TRUE(sound->IsKindOf(TSound::ClassId()));
    EXPECT_TRUE(sound->IsKindOf(TAsset::ClassId()));
}

TEST_F(SoundTest, CacheByNameAndType)
{
    const str name = MakeSound("beep.ogg", 22050, 1, 2205);
    std::shared_ptr<TSound> effect = TSound::Get(name, true, 1000);
    ASSERT_TRUE(effect);
    EXPECT_EQ(TSound::Get(name, true, 1000), effect);
    // The type is part of the cache key, so the same file under 1001 is a second sound with its
    // own samples.
    std::shared_ptr<TSound> music = TSound::Get(name, true, 1001);
    ASSERT_TRUE(music);
    EXPECT_NE(music, effect);
    EXPECT_NE(music->GetData()->Pcm(), effect->GetData()->Pcm());

    // The group in the name replaces the type argument, 1000 here, and the query is cut from the
    // stored name, so the plain name with type 7 finds this same sound.
    std::shared_ptr<TSound> grouped = TSound::Get(name + "?group=7", true, 1000);
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->GetData()->mType, 7);
    EXPECT_EQ(grouped->GetName(), name);
    EXPECT_EQ(TSound::Get(name, true, 7), grouped);
    // A query without a group leaves the type argument in force, so this finds the sound cached
    // under 1000.
    EXPECT_EQ(TSound::Get(name + "?volume=3", true, 1000), effect);
}

TEST_F(SoundTest, NamesThatDoNotLoad)
{
    const str upper = MakeSound("LOUD.OGG", 22050, 1, 2205);
    EXPECT_TRUE(TSound::Get(upper, true, 0));
    // The bytes are a good Ogg stream, so it is the name alone that is refused.
    const str wrongName = MakeSound("tone.wav", 22050, 1, 2205);
    EXPECT_FALSE(TSound::Get(wrongName, true, 0));
    EXPECT_FALSE(TSound::Get("", true, 0));
    EXPECT_FALSE(TSound::Get("::/no/such/file.ogg", true, 0));
    const std::string path = platform.folder.Path() + "/noise.ogg";
    ASSERT_TRUE(WriteBytes(path, {'n', 'o', 'i', 's', 'e'}));
    const str noise(("::" + path).c_str());
    EXPECT_FALSE(TSound::Get(noise, true, 0));
    // Nothing is cached: once the file is good, the same name loads.
    ASSERT_TRUE(WriteBytes(path, EncodeOgg(22050, 1, 2205)));
    EXPECT_TRUE(TSound::Get(noise, true, 0));
}

TEST_F(SoundTest, PlayingSoundIsMixedAndSummed)
{
    std::shared_ptr<TSound> a = TSound::Get(MakeSound("a.ogg", 44100, 2, 4410), true, 0);
    std::shared_ptr<TSound> b = TSound::Get(MakeSound("b.ogg", 22050, 1, 2205), true, 0);
    ASSERT_TRUE(a && b);
    a->Play(false);
    // Both tones last 4410 output frames (4410 at 44100 Hz, 2205 at 22050 Hz), so 4000 stays
    // inside each and neither end disturbs the sum.
    const std::vector<int16_t> aloneA = backEnd().Mix(4000);
    a->Kill();
    b->Play(false);
    const std::vector<int16_t> aloneB = backEnd().Mix(4000);
    b->Kill();
    // A sound played again after Kill() starts at its first sample, which is what makes the joint
    // mix comparable with the two single ones.
    a->Play(false);
    b->Play(false);
    const std::vector<int16_t> both = backEnd().Mix(4000);
    // Counts the samples where both tones are non-zero; without this check, silent mixes would
    // pass the sum test.
    int differing = 0;
    for (size_t i = 0; i < both.size(); ++i) {
        const int sum = std::clamp(aloneA[i] + aloneB[i], -32768, 32767);
        EXPECT_EQ(both[i], sum) << i;
        differing += aloneA[i] != 0 && aloneB[i] != 0;
    }
    EXPECT_GT(differing, 1000);
    // The mono sound at half the rate fills both sides alike.
    for (size_t i = 0; i < aloneB.size(); i += 2)
        EXPECT_EQ(aloneB[i], aloneB[i + 1]);
}

TEST_F(SoundTest, VolumeLevelsByTypeAndMaster)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("v.ogg", 22050, 1, 2205), true, 1000);
    ASSERT_TRUE(sound);
    sound->Play(true);
    struct Case {
        float master;
        float type;
        std::vector<std::string> commands;
    } cases[] = {
        {1.0f, 0.5f, {"1 volume 10 10", "1 volume 16 16"}},
        {1.0f, 0.3f, {"1 volume 3 3", "1 volume 2 2"}},
        {2.0f, 1.0f, {"1 volume 256 256", "1 volume 256 256"}},
        {-1.0f, 1.0f, {"1 volume 0 0", "1 volume 0 0"}},
    };
    for (const Case& c : cases) {
        // The type level is reset and the log emptied first, so the commands compared come from
        // the one SetTypeVolume() call below.
        manager().SetTypeVolume(1000, 1.0f);
        manager().SetVolume(c.master);
        Commands();
        manager().SetTypeVolume(1000, c.type);
        EXPECT_EQ(Commands(), c.commands) << c.master << " " << c.type;
        // GetVolume() returns the plain product, 2.0 or -1.0 in the last two cases, though the
        // commands stop at 256 and 0.
        EXPECT_FLOAT_EQ(manager().GetVolume(1000), c.master * c.type);
        // Type -1 gives the master level alone.
        EXPECT_FLOAT_EQ(manager().GetVolume(-1), c.master);
    }
}

TEST_F(SoundTest, PauseResumeAndActivation)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("p.ogg", 22050, 1, 2205), true, 0);
    ASSERT_TRUE(sound);
    sound->Play(true);
    Commands();
    const std::vector<std::string> paused = {"1 flush", "1 quiet", "1 pause"};
    // Resuming sends the whole buffer again, so the sound restarts from its beginning and not from
    // where it was paused.
    const std::vector<std::string> restarted = {"1 resume", "1 buffer 2205 frames 22050 Hz 1 ch",
                                                "1 callback", "1 volume 208 208",
                                                "1 volume 256 256"};

    manager().AppActivate(false);
    EXPECT_EQ(Commands(), paused);
    manager().AppActivate(true);
    EXPECT_EQ(Commands(), restarted);
    // Activating twice must leave the streams alone, or a playing sound would start over.
    manager().AppActivate(true);
    EXPECT_TRUE(Commands().empty());

    // A pause by the user outlasts the activation.
    manager().PauseAllSounds(true, -1);
    EXPECT_EQ(Commands(), paused);
    manager().AppActivate(false);
    manager().AppActivate(true);
    // Activation still sends the volumes, but resume and buffer are held back until
    // PauseAllSounds(false, -1).
    const std::vector<std::string> volumesOnly = {"1 volume 208 208", "1 volume 256 256"};
    EXPECT_EQ(Commands(), volumesOnly);
    manager().PauseAllSounds(false, -1);
    EXPECT_EQ(Commands(), restarted);
}

TEST_F(SoundTest, SoundPlayedWhileInactiveStartsOnActivation)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("late.ogg", 22050, 1, 2205), true, 0);
    ASSERT_TRUE(sound);
    manager().AppActivate(false);
    sound->Play(false);
    // The channel is opened at once, but nothing is buffered before the activation.
    EXPECT_EQ(Commands(), std::vector<std::string>{"1 open mono"});
    manager().AppActivate(true);
    const std::vector<std::string> started = {"1 resume", "1 buffer 2205 frames 22050 Hz 1 ch",
                                              "1 callback", "1 volume 208 208",
                                              "1 volume 256 256"};
    EXPECT_EQ(Commands(), started);
}

TEST_F(SoundTest, LoopingSoundEndsOnlyWhenKilled)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("loop.ogg", 22050, 1, 2205), true, 0);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> instance = sound->Play(true);
    RecordingCallBack callback;
    instance->SetCompleteAction(&callback, nullptr);
    EXPECT_EQ(callback.attached.size(), 1u);
    // Each run spans one pass of the tone, since 2205 frames at 22050 Hz are 4410 output frames.
    for (int i = 0; i < 3; ++i)
        Run(4410);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_FALSE(instance->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 1u);
    // Kill() makes the callback before it returns, without HandleNotifications(), and its result
    // tells whether there was anything to stop.
    EXPECT_TRUE(sound->Kill());
    ASSERT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(callback.calls[0].first, instance);
    EXPECT_FALSE(callback.calls[0].second);
    EXPECT_TRUE(callback.attached.empty());
    EXPECT_TRUE(instance->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 0u);
    EXPECT_FALSE(sound->Kill());
}

TEST_F(SoundTest, SoundEndsByItselfOnce)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("once.ogg", 22050, 1, 2205), true, 0);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> instance = sound->Play(false);
    RecordingCallBack callback;
    instance->SetCompleteAction(&callback, nullptr);
    // 4000 is short of the tone's 4410 output frames and the 5000 reached next is past them, so
    // the callback must fall in the second run.
    Run(4000);
    EXPECT_TRUE(callback.calls.empty());
    Run(1000);
    EXPECT_EQ(callback.calls.size(), 1u);
    EXPECT_TRUE(instance->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 0u);
    // An ended instance does nothing.
    instance->Play();
    instance->Kill();
    // Long enough for another full pass, had Play() started one.
    Run(5000);
    EXPECT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(manager().StreamCount(), 0u);
}

// A long sound is decoded in pieces by each stream that plays it and never holds its PCM;
// a short one is decoded whole once and keeps it.
TEST_F(SoundTest, LongSoundStreamsWithoutHoldingItsPcm)
{
    // A tenth of a second over the streaming length: 800 frames at 8000 Hz.
    const int64_t longFrames = static_cast<int64_t>(kStreamSeconds * 8000) + 800;
    std::shared_ptr<TSound> longSound = TSound::Get(MakeSound("long.ogg", 8000, 1, longFrames), true, 0);
    std::shared_ptr<TSound> shortSound = TSound::Get(MakeSound("short.ogg", 8000, 1, 800), true, 0);
    ASSERT_TRUE(longSound && shortSound);
    EXPECT_TRUE(longSound->GetData()->Streams());
    EXPECT_FALSE(shortSound->GetData()->Streams());
    std::shared_ptr<TSoundInstance> ended = longSound->Play(false);
    std::shared_ptr<TSoundInstance> killed = longSound->Play(true);
    ASSERT_TRUE(ended && killed && shortSound->Play(false));
    EXPECT_FALSE(longSound->GetData()->mPcm);
    // Seven seconds must cover a full pass of the long sound, kStreamSeconds plus 0.1; if that
    // constant grows towards 7, this has to grow too.
    Run(44100 * 7);
    EXPECT_TRUE(ended->HasEnded());
    EXPECT_FALSE(killed->HasEnded());
    killed->Kill();
    EXPECT_FALSE(longSound->GetData()->mPcm);
    EXPECT_TRUE(shortSound->GetData()->mPcm);
    Commands();
    ASSERT_TRUE(longSound->Play(false));
    const std::vector<std::string> commands = Commands();
    // Matches only part of the command, so the channel number in front does not matter.
    EXPECT_NE(std::find_if(commands.begin(), commands.end(),
                           [](std::string const& c) { return c.find("buffer stream 8000 Hz 1 ch") != std::string::npos; }),
              commands.end());
}

TEST_F(SoundTest, ChainedSoundStartsWhenTheFirstEnds)
{
    std::shared_ptr<TSound> first = TSound::Get(MakeSound("one.ogg", 22050, 1, 2205), true, 0);
    std::shared_ptr<TSound> second = TSound::Get(MakeSound("two.ogg", 44100, 2, 8820), true, 0);
    ASSERT_TRUE(first && second);
    std::shared_ptr<TSoundInstance> instance = first->Play(false);
    RecordingCallBack callback;
    instance->SetCompleteAction(&callback, second);
    // The second sound's stream is opened as soon as it is chained, so two exist before the first
    // sound ends.
    EXPECT_EQ(manager().StreamCount(), 2u);
    Commands();
    // 4500 passes the first tone's 4410 output frames; the 9000 run below then covers the 8820 of
    // the second.
    Run(4500);
    const std::vector<std::string> commands = Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "2 buffer 8820 frames 44100 Hz 2 ch"),
              commands.end());
    // The same instance carries on with the second sound, so a caller's pointer stays good for the
    // whole chain.
    EXPECT_EQ(instance->mSound.lock(), second);
    EXPECT_FALSE(instance->HasEnded());
    ASSERT_EQ(callback.calls.size(), 1u);
    // The next sound passed is null although one was chained.
    EXPECT_FALSE(callback.calls[0].second);
    EXPECT_EQ(manager().StreamCount(), 1u);
    Run(9000);
    EXPECT_TRUE(instance->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 0u);
}

TEST_F(SoundTest, KillingTheFirstOfAChainKillsTheUnstartedNext)
{
    std::shared_ptr<TSound> first = TSound::Get(MakeSound("k1.ogg", 22050, 1, 2205), true, 0);
    std::shared_ptr<TSound> second = TSound::Get(MakeSound("k2.ogg", 22050, 1, 2205), true, 0);
    ASSERT_TRUE(first && second);
    std::shared_ptr<TSoundInstance> instance = first->Play(false);
    RecordingCallBack callback;
    instance->SetCompleteAction(&callback, second);
    instance->Kill();
    // Both streams go, the one playing and the one opened for the second sound, with a single
    // callback.
    EXPECT_EQ(manager().StreamCount(), 0u);
    EXPECT_EQ(callback.calls.size(), 1u);
}

TEST_F(SoundTest, DroppingTheLastReferenceStopsAtOnce)
{
    std::shared_ptr<TSound> sound = TSound::Get(MakeSound("drop.ogg", 44100, 2, 44100), true, 0);
    ASSERT_TRUE(sound);
    RecordingCallBack callback;
    // Weak, so the test can watch the instance without keeping it alive.
    std::weak_ptr<TSoundInstance> kept;
    {
        std::shared_ptr<TSoundInstance> instance = sound->Play(false);
        instance->SetCompleteAction(&callback, nullptr);
        kept = instance;
    }
    // The sound holds its playing instance; dropping the caller's pointer changes nothing.
    Run(1000);
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(manager().StreamCount(), 1u);
    Commands();
    // The sound owns its instance and the cache does not keep the sound alive, so this one reset
    // ends both. Unlike Kill(), destruction does not make the callback.
    sound.reset();
    const std::vector<std::string> stopped = {"1 flush", "1 quiet", "1 pause", "1 close"};
    EXPECT_EQ(Commands(), stopped);
    EXPECT_EQ(manager().StreamCount(), 0u);
    EXPECT_TRUE(kept.expired());
    EXPECT_TRUE(callback.calls.empty());
    const std::vector<int16_t> silence = backEnd().Mix(100);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(SoundTest, KillAllSoundsOfOneTypeSparesTheOther)
{
    const str name = MakeSound("mix.ogg", 22050, 1, 2205);
    std::shared_ptr<TSound> effect = TSound::Get(name, true, 1000);
    std::shared_ptr<TSound> music = TSound::Get(name, true, 1001);
    ASSERT_TRUE(effect && music);
    // One sound may have several instances at once, each with its own stream, so three streams are
    // open before the first kill.
    std::shared_ptr<TSoundInstance> e1 = effect->Play(false);
    std::shared_ptr<TSoundInstance> e2 = effect->Play(true);
    std::shared_ptr<TSoundInstance> m = music->Play(true);
    manager().KillAllSounds(1001);
    EXPECT_TRUE(m->HasEnded());
    EXPECT_FALSE(e1->HasEnded());
    EXPECT_FALSE(e2->HasEnded());
    EXPECT_EQ(manager().StreamCount(), 2u);
    // Type -1 selects the sounds of every type.
    manager().KillAllSounds(-1);
    EXPECT_EQ(manager().StreamCount(), 0u);
}

// A completion callback that stops one sound and starts another while the manager walks its streams.
struct MeddlingCallBack : TSoundCallBack {
    std::shared_ptr<TSound> stop;
    std::shared_ptr<TSound> start;
    int calls = 0;
    void OnSoundComplete(std::shared_ptr<TSoundInstance>, std::shared_ptr<TSound>) override
    {
        ++calls;
        if (stop)
            stop->Kill();
        if (start)
            start->Play(false);
    }
};

// The callback runs inside the manager's own pass over its streams, where killing b and playing c
// remove and add streams; the pass has to survive both. The first half goes through
// HandleNotifications(), the second through KillAllSounds().
TEST_F(SoundTest, CallbacksMayStartAndStopSoundsDuringWalks)
{
    std::shared_ptr<TSound> a = TSound::Get(MakeSound("wa.ogg", 22050, 1, 2205), true, 5);
    std::shared_ptr<TSound> b = TSound::Get(MakeSound("wb.ogg", 22050, 1, 2205), true, 5);
    std::shared_ptr<TSound> c = TSound::Get(MakeSound("wc.ogg", 22050, 1, 22050), true, 6);
    ASSERT_TRUE(a && b && c);
    MeddlingCallBack callback;
    callback.stop = b;
    callback.start = c;
    b->Play(true);
    a->Play(false)->SetCompleteAction(&callback, nullptr);
    // a ends after 4410 of the 5000 frames. Its callback kills the looping b and starts c, whose
    // 22050 frames last 44100 output frames, so c is still playing at the end of the test.
    Run(5000);
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(manager().StreamCount(), 1u);  // only the sound the callback started

    b->Play(true);
    a->Play(true)->SetCompleteAction(&callback, nullptr);
    // a's callback starts c a second time beside the one still playing. The new stream appears
    // during the walk but has type 6, so a kill of type 5 must spare it.
    manager().KillAllSounds(5);
    EXPECT_EQ(callback.calls, 2);
    EXPECT_EQ(manager().StreamCount(), 2u);  // the two sounds of type 6
    manager().KillAllSounds(-1);
    EXPECT_EQ(manager().StreamCount(), 0u);
}

}  // namespace
