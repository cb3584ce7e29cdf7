// Sound by id through the recording back end: ids per kind, replays, extra instances, stops
// and volumes.
#include "Torvane/runtime/soundid.h"

#include <gtest/gtest.h>

#include "linux/recordingsoundbackend.h"
#include "sound/soundmanager.h"
#include "support/oggwriter.h"
#include "support/soundplatform.h"

namespace {

// Checks the functions that play sounds by number, using a recording back end in place of a
// device. GetSound and GetMusic load a file and hand out its id, the play and stop calls act on
// that id, and the manager's stream count shows what is really running. The ids are global state,
// so the fixture releases them around each test to make numbering start at 1. Time passes only
// when PlayOut mixes and then handles the notifications, which is when completion callbacks such
// as this counter are seen.
struct CountingCallback : CTVSoundCallback {
    int calls = 0;
    void OnSoundComplete(std::shared_ptr<TSoundInstance>, std::shared_ptr<TSound>) override
    {
        ++calls;
    }
};

class SoundIdTest : public ::testing::Test {
protected:
    SoundPlatform platform;

    void SetUp() override { ReleaseSoundIds(); }
    // TearDown runs before the fixture's members are destroyed, so the ids are released while the
    // platform and its manager still exist.
    void TearDown() override { ReleaseSoundIds(); }

    TSoundManager& manager() { return *platform.manager; }

    // A tenth of a second of tone; returns its resource name.
    str MakeSound(const std::string& file)
    {
        // EXPECT is used because ASSERT cannot return from a function that has a result. The tone
        // is 2205 frames at 22050 Hz, which is 0.1 seconds.
        const std::string path = platform.folder.Path() + "/" + file;
        EXPECT_TRUE(WriteBytes(path, EncodeOgg(22050, 1, 2205)));
        return str(("::" + path).c_str());
    }

    // Plays long enough for every tenth-of-a-second sound to end.
    void PlayOut()
    {
        // Mixing moves the sounds to their end; handling the notifications afterwards lets the
        // manager act on it, so the order matters.
        platform.backEnd->Mix(8000);
        manager().HandleNotifications();
    }

    size_t Playing() { return manager().StreamCount(); }
};

TEST_F(SoundIdTest, IdsCountPerKindFromOne)
{
    const str a = MakeSound("a.ogg"), b = MakeSound("b.ogg");
    EXPECT_EQ(GetSound(a), 1u);
    EXPECT_EQ(GetSound(b), 2u);
    EXPECT_EQ(GetSound(a), 1u);
    EXPECT_EQ(GetMusic(b), 1u);
    EXPECT_EQ(GetMusic(a), 2u);
    EXPECT_EQ(GetSound("::/no/such/sound.ogg"), 0u);
    EXPECT_EQ(GetMusic("::/no/such/sound.ogg"), 0u);
    // The failed loads took no number, so the third file gets 3. Music counts apart, which is why
    // the same two files have swapped ids there.
    EXPECT_EQ(GetSound(MakeSound("c.ogg")), 3u);
}

TEST_F(SoundIdTest, UnknownAndZeroIds)
{
    // Id 0 is the result of a failed load and plays as 0 again, while an id that was never handed
    // out gives kUnknownSoundId. Stopping either does nothing.
    EXPECT_EQ(PlaySoundFX(0u, 0, false, false, false, nullptr), 0u);
    EXPECT_EQ(PlaySoundFX(7u, 0, false, false, false, nullptr), kUnknownSoundId);
    EXPECT_EQ(PlayMusic(0u, 0, false, false), 0u);
    EXPECT_EQ(PlayMusic(7u, 0, false, false), kUnknownSoundId);
    EXPECT_EQ(PlaySoundFX(str("::/no/such/sound.ogg"), 0, false, false, false, nullptr), 0u);
    StopSound(0);
    StopSound(7);
    StopMusic(7);
    EXPECT_EQ(Playing(), 0u);
}

TEST_F(SoundIdTest, SecondPlayFindsTheInstanceUnlessRestarted)
{
    const unsigned id = GetSound(MakeSound("a.ogg"));
    CountingCallback callback;
    EXPECT_EQ(PlaySoundFX(id, 0, false, false, false, &callback), id);
    EXPECT_EQ(Playing(), 1u);
    EXPECT_EQ(PlaySoundFX(id, 0, false, false, false, &callback), id);
    EXPECT_EQ(Playing(), 1u);
    PlayOut();
    EXPECT_EQ(Playing(), 0u);
    // The second play found the running instance, so there is one completion although the callback
    // was passed twice.
    EXPECT_EQ(callback.calls, 1);
    // The finished instance is still remembered: nothing plays.
    EXPECT_EQ(PlaySoundFX(id, 0, false, false, false, &callback), id);
    EXPECT_EQ(Playing(), 0u);
    // A restart plays it again from the start, also after it finished.
    EXPECT_EQ(PlaySoundFX(id, 0, false, true, false, &callback), id);
    EXPECT_EQ(Playing(), 1u);
    EXPECT_EQ(PlaySoundFX(id, 0, false, true, false, &callback), id);
    EXPECT_EQ(Playing(), 1u);
    PlayOut();
    // The restart during play reused the instance as well: two restarts add one completion.
    EXPECT_EQ(callback.calls, 2);
}

TEST_F(SoundIdTest, NewInstancesTakeFreshIdsAndStopApart)
{
    const unsigned id = GetSound(MakeSound("a.ogg"));
    const unsigned other = GetSound(MakeSound("b.ogg"));
    // The third argument asks for a new instance. As none exists yet, the first one takes the
    // sound's own id.
    EXPECT_EQ(PlaySoundFX(id, 0, true, false, true, nullptr), id);
    const unsigned extra = PlaySoundFX(id, 0, true, false, true, nullptr);
    // Ids 1 and 2 belong to the loaded files, so the extra instance gets 3 and the next load below
    // gets 4.
    EXPECT_EQ(extra, other + 1);
    EXPECT_EQ(Playing(), 2u);
    StopSound(id);
    EXPECT_EQ(Playing(), 1u);
    StopSound(extra);
    EXPECT_EQ(Playing(), 0u);
    // A loaded sound's id starts anew; a stopped extra id is gone.
    EXPECT_EQ(PlaySoundFX(id, 0, false, false, false, nullptr), id);
    EXPECT_EQ(PlaySoundFX(extra, 0, false, false, false, nullptr), kUnknownSoundId);
    // The counter is shared with loading.
    EXPECT_EQ(GetSound(MakeSound("c.ogg")), extra + 1);
}

TEST_F(SoundIdTest, EndedExtraInstancesAreForgotten)
{
    const unsigned id = GetSound(MakeSound("a.ogg"));
    PlaySoundFX(id, 0, false, false, false, nullptr);
    const unsigned first = PlaySoundFX(id, 0, true, false, false, nullptr);
    // Both instances end here. The one under the sound's own id stays remembered, while the extra
    // one is gone once another extra instance has been started.
    PlayOut();
    const unsigned second = PlaySoundFX(id, 0, true, false, false, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(PlaySoundFX(first, 0, false, false, false, nullptr), kUnknownSoundId);
    EXPECT_EQ(PlaySoundFX(second, 0, false, false, false, nullptr), second);
    EXPECT_EQ(PlaySoundFX(id, 0, false, false, false, nullptr), id);
}

TEST_F(SoundIdTest, StopAllStopsOneKind)
{
    // Both ids are 1, as each kind counts for itself, so a stop that mixed up the kinds would show
    // in the stream counts.
    const unsigned effect = GetSound(MakeSound("a.ogg"));
    const unsigned music = GetMusic(MakeSound("b.ogg"));
    // The effect loops, so a drop in the count can come only from a stop.
    PlaySoundFX(effect, 0, false, false, true, nullptr);
    EXPECT_EQ(PlayMusic(music, 0, false, false), music);
    EXPECT_EQ(Playing(), 2u);
    StopAllMusic();
    EXPECT_EQ(Playing(), 1u);
    // Forgotten: music plays anew under its id.
    EXPECT_EQ(PlayMusic(music, 0, false, false), music);
    EXPECT_EQ(Playing(), 2u);
    StopAllSounds();
    EXPECT_EQ(Playing(), 1u);
    StopMusic(music);
    EXPECT_EQ(Playing(), 0u);
}

TEST_F(SoundIdTest, MusicLoops)
{
    const unsigned music = GetMusic(MakeSound("b.ogg"));
    PlayMusic(music, 0, false, false);
    PlayOut();
    // The tone lasts a tenth of a second and no loop was asked for, yet the stream outlives
    // PlayOut.
    EXPECT_EQ(Playing(), 1u);
}

TEST_F(SoundIdTest, VolumesInPercent)
{
    SetMusicVolume(50);
    SetSoundVolume(25);
    EXPECT_FLOAT_EQ(manager().GetVolume(kMusicSoundType), 0.5f);
    EXPECT_FLOAT_EQ(manager().GetVolume(kEffectSoundType), 0.25f);
}

}  // namespace
