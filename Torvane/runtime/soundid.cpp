// Sound by id: one id table of loaded sounds and remembered instances per kind.
#include "Torvane/runtime/soundid.h"

#include <map>
#include <memory>

#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/soundinstance.h"
#include "sound/soundmanager.h"

namespace {

// Gives sounds small numeric ids and plays, restarts and stops them by id, with separate tables
// for effects and music. Load gives a sound its id; Play remembers the first instance under that
// id and further ones under fresh ids, which Stop also accepts. The public functions choose the
// table and leave the work to the shared helpers. Stopping keeps the sounds loaded, while
// ReleaseSoundIds empties both tables.
struct SoundTable {
    explicit SoundTable(int soundType) : type(soundType) {}

    int type;
    // Sounds and extra instances draw from the same counter, so their ids do not clash: with
    // sounds 1 and 2 loaded, an extra instance gets 3 and the next sound 4.
    unsigned maxId = 0;
    std::map<std::shared_ptr<TSound>, unsigned> ids;
    std::map<unsigned, std::shared_ptr<TSound>> sounds;
    std::map<unsigned, std::shared_ptr<TSoundInstance>> instances;
};

SoundTable& Effects()
{
    // Built on first use, so it does not depend on the order in which globals are initialised.
    static SoundTable table(kEffectSoundType);
    return table;
}

SoundTable& Music()
{
    static SoundTable table(kMusicSoundType);
    return table;
}

unsigned Load(SoundTable& table, str name)
{
    std::shared_ptr<TSound> sound = TSound::Get(name, true, table.type);
    if (!sound)
        return 0;
    // The map compares pointers, so the same sound object keeps its first id.
    auto known = table.ids.find(sound);
    if (known != table.ids.end())
        return known->second;
    // Counting starts at 1, which leaves 0 to mean that loading failed.
    const unsigned id = ++table.maxId;
    table.ids[sound] = id;
    table.sounds[id] = sound;
    return id;
}

// Extra instances that have ended are forgotten, or a game that plays every effect as a
// new instance would grow the table without end.
void ForgetEndedExtras(SoundTable& table)
{
    for (auto it = table.instances.begin(); it != table.instances.end();) {
        if (it->second->HasEnded() && table.sounds.count(it->first) == 0)
            it = table.instances.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<TSoundInstance> Start(std::shared_ptr<TSound> const& sound, bool loop,
                                      CTVSoundCallback* callback)
{
    if (!sound)
        return nullptr;
    std::shared_ptr<TSoundInstance> instance = sound->Play(loop);
    if (instance)
        instance->SetCompleteAction(callback, nullptr);
    return instance;
}

unsigned Play(SoundTable& table, unsigned id, bool newInstance, bool restart, bool loop,
              CTVSoundCallback* callback)
{
    // A failed load arrives here as 0 when playing by name, and the caller gets that 0 back.
    if (id == 0)
        return 0;
    auto remembered = table.instances.find(id);
    // The first play of a sound ignores newInstance and restart. An extra id that was stopped or
    // forgotten is in neither map, so it is reported as unknown.
    if (remembered == table.instances.end()) {
        auto loaded = table.sounds.find(id);
        if (loaded == table.sounds.end())
            return kUnknownSoundId;
        table.instances[id] = Start(loaded->second, loop, callback);
        return id;
    }
    std::shared_ptr<TSoundInstance>& instance = remembered->second;
    // Without restart the remembered instance is left alone, even if it has ended.
    if (!newInstance) {
        if (restart) {
            // A finished instance cannot be played again, so a restart starts a fresh one.
            if (!instance || instance->HasEnded()) {
                instance = Start(instance ? instance->mSound.lock() : nullptr, loop, callback);
            } else {
                // An instance still going is rewound, not replaced; the loop argument plays no
                // part here, but the new callback takes over, null included.
                instance->SetPosition(0);
                instance->Play();
                instance->SetCompleteAction(callback, nullptr);
            }
        }
        return id;
    }
    // The sound is fetched before ForgetEndedExtras, which may erase the very entry that instance
    // refers to.
    std::shared_ptr<TSound> sound = instance ? instance->mSound.lock() : nullptr;
    ForgetEndedExtras(table);
    const unsigned extra = ++table.maxId;
    table.instances[extra] = Start(sound, loop, callback);
    return extra;
}

void Stop(SoundTable& table, unsigned id)
{
    auto remembered = table.instances.find(id);
    if (remembered == table.instances.end())
        return;
    if (remembered->second)
        remembered->second->Kill();
    // A loaded sound can be played afresh under its id, whereas an extra id becomes unknown.
    table.instances.erase(remembered);
}

void StopAll(SoundTable& table)
{
    if (TPlatform* platform = TPlatform::GetInstance())
        if (TSoundManager* manager = platform->GetSoundManager())
            manager->KillAllSounds(table.type);
    // The instances are forgotten even without a platform; loaded sounds keep their ids.
    table.instances.clear();
}

void SetVolume(SoundTable& table, float percent)
{
    // The percentage becomes a fraction, 50 giving 0.5, and its range is not checked here.
    if (TPlatform* platform = TPlatform::GetInstance())
        if (TSoundManager* manager = platform->GetSoundManager())
            manager->SetTypeVolume(table.type, percent / 100);
}

void Release(SoundTable& table)
{
    table.instances.clear();
    table.sounds.clear();
    table.ids.clear();
    // Ids start from 1 again, so one kept from before may now name another sound.
    table.maxId = 0;
}

}  // namespace

unsigned GetSound(str name) { return Load(Effects(), name); }

unsigned GetMusic(str name) { return Load(Music(), name); }

unsigned PlaySoundFX(unsigned id, unsigned, bool newInstance, bool restart, bool loop,
                     CTVSoundCallback* callback)
{
    return Play(Effects(), id, newInstance, restart, loop, callback);
}

unsigned PlaySoundFX(str name, unsigned unused, bool newInstance, bool restart, bool loop,
                     CTVSoundCallback* callback)
{
    return PlaySoundFX(GetSound(name), unused, newInstance, restart, loop, callback);
}

unsigned PlayMusic(unsigned id, unsigned, bool newInstance, bool restart)
{
    // Music is started looping and without a completion callback.
    return Play(Music(), id, newInstance, restart, true, nullptr);
}

unsigned PlayMusic(str name, unsigned unused, bool newInstance, bool restart)
{
    return PlayMusic(GetMusic(name), unused, newInstance, restart);
}

void StopSound(unsigned id) { Stop(Effects(), id); }

void StopMusic(unsigned id) { Stop(Music(), id); }

void StopAllSounds() { StopAll(Effects()); }

void StopAllMusic() { StopAll(Music()); }

void SetSoundVolume(float percent) { SetVolume(Effects(), percent); }

void SetMusicVolume(float percent) { SetVolume(Music(), percent); }

void ReleaseSoundIds()
{
    Release(Effects());
    Release(Music());
}
