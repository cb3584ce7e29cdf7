// One occurrence of a sound: operations that stay safe after its stream or sound has gone.
#include "sound/soundinstance.h"

#include "sound/sound.h"
#include "sound/soundstream.h"

void TSoundInstance::Play()
{
    if (mStream)
        mStream->Play(false);
}

void TSoundInstance::SetPosition(float seconds)
{
    if (mStream)
        mStream->SetPosition(seconds);
}

void TSoundInstance::Kill()
{
    if (std::shared_ptr<TSound> sound = mSound.lock())
        sound->KillInstance(shared_from_this());
}

void TSoundInstance::SetCompleteAction(TSoundCallBack* callback, std::shared_ptr<TSound> next)
{
    if (std::shared_ptr<TSound> sound = mSound.lock())
        sound->SetCompleteAction(shared_from_this(), callback, std::move(next));
}
