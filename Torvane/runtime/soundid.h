// Sound effects and music addressed by small ids instead of sound objects.
#pragma once

#include "core/str.h"
#include "sound/sounddata.h"

// The completion callback the game may give an effect; handed to the framework unchanged.
typedef TSoundCallBack CTVSoundCallback;

// Effects play as sound type 1000 and music as 1001, each kind with its own volume.
enum : int { kEffectSoundType = 1000, kMusicSoundType = 1001 };

// Returned by the play functions for an id that names neither an instance nor a sound.
constexpr unsigned kUnknownSoundId = ~0u;

// The id of a sound file, loading it on first use; 0 when it cannot be loaded.
unsigned GetSound(str name);
unsigned GetMusic(str name);

// 0 for id 0; the id played (or a fresh one for a new instance); kUnknownSoundId otherwise.
unsigned PlaySoundFX(unsigned id, unsigned, bool newInstance, bool restart, bool loop,
                     CTVSoundCallback* callback);
unsigned PlaySoundFX(str name, unsigned, bool newInstance, bool restart, bool loop,
                     CTVSoundCallback* callback);
unsigned PlayMusic(unsigned id, unsigned, bool newInstance, bool restart);
unsigned PlayMusic(str name, unsigned, bool newInstance, bool restart);

void StopSound(unsigned id);
void StopMusic(unsigned id);
void StopAllSounds();
void StopAllMusic();

void SetSoundVolume(float percent);
void SetMusicVolume(float percent);

// Forgets every sound and instance, so none outlives the sound manager at shutdown;
// ids count from 1 again.
void ReleaseSoundIds();
