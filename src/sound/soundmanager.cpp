// The sound manager: the stream registry, master and type volumes, pausing, kills and end reports.
#include "sound/soundmanager.h"

#include <algorithm>

#include "sound/sounddata.h"
#include "sound/soundstream.h"

namespace {

// Null until SetInstanceLookup installs one; until then GetInstance returns null.
TSoundManager* (*sLookup)() = nullptr;

}  // namespace

TSoundManager* TSoundManager::GetInstance()
{
    return sLookup ? sLookup() : nullptr;
}

void TSoundManager::SetInstanceLookup(TSoundManager* (*lookup)())
{
    sLookup = lookup;
}

TSoundManager::TSoundManager() : mData(std::make_unique<TSoundManagerData>())
{
}

// Init keeps a back end given here and opens the system's device only when none is set.
TSoundManager::TSoundManager(std::shared_ptr<TSoundBackEnd> backEnd) : TSoundManager()
{
    mData->backEnd = std::move(backEnd);
}

TSoundManager::~TSoundManager()
{
    mShuttingDown = true;
    mData->typeVolumes.clear();
    std::vector<std::shared_ptr<TSoundStream>> streams;
    // Stream destructors report ends, and those reports may come back to this manager. They then
    // find an empty registry instead of one that is being torn down.
    streams.swap(mData->registry);
    streams.clear();
}

bool TSoundManager::Init()
{
    if (!mData->backEnd)
        mData->backEnd = OpenAudioDevice();
    mStarted = true;
    return true;
}

std::unique_ptr<TSoundChannel> TSoundManager::NewChannel(int channels)
{
    // Needs the back end that Init ensures; TSoundStream::Init checks IsStarted before it asks for
    // a channel.
    return mData->backEnd->NewChannel(channels);
}

float TSoundManager::GetVolume(int type)
{
    // A type without a volume of its own plays at the master volume. With master 0.8, a type set
    // to 0.5 gives 0.4.
    auto found = mData->typeVolumes.find(type);
    if (found == mData->typeVolumes.end())
        return mData->masterVolume;
    return mData->masterVolume * found->second;
}

void TSoundManager::SetVolume(float volume)
{
    mData->masterVolume = volume;
    UpdateAllVolumes();
}

void TSoundManager::SetTypeVolume(int type, float volume)
{
    mData->typeVolumes[type] = volume;
    UpdateAllVolumes();
}

void TSoundManager::UpdateAllVolumes()
{
    for (const std::shared_ptr<TSoundStream>& stream : mData->registry)
        SetStreamVolume(stream);
}

void TSoundManager::SetStreamVolume(std::shared_ptr<TSoundStream> stream)
{
    const float v = GetVolume(stream->GetType());
    // Two levels go out in a row, the nudged one first: 0.8 is sent as 0.75 then 0.8, 0.3 as 0.35
    // then 0.3. The nudge turns at 0.5 so that it stays within 0 to 1.
    stream->SetVolume(v < 0.5f ? v + 0.05f : v - 0.05f);
    stream->SetVolume(v);
}

// Kills run end reports whose callbacks may start or kill streams: walk a copy.
void TSoundManager::KillAllSounds(int type)
{
    // Kill only takes a stream out of the registry. This copy keeps it alive during the walk, so
    // its destructor's end report waits until the copy goes, or later if it is held elsewhere.
    const std::vector<std::shared_ptr<TSoundStream>> streams = mData->registry;
    for (auto it = streams.rbegin(); it != streams.rend(); ++it) {
        if ((type == -1 || (*it)->GetType() == type) && IsRegistered(*it))
            (*it)->Kill(false);
    }
}

void TSoundManager::PauseAllSounds(bool pause, int type)
{
    for (const std::shared_ptr<TSoundStream>& stream : mData->registry) {
        if (type == -1 || stream->GetType() == type)
            stream->Pause(pause);
    }
    // TSoundStream::Pause resumes a channel without giving it a volume, so the levels are sent
    // again here, to streams of every type.
    if (!pause)
        UpdateAllVolumes();
}

void TSoundManager::AppActivate(bool active)
{
    if (active == mActive)
        return;
    // Set before the walk because TSoundStream::Play reads it: a stream started while inactive
    // only readies its buffer and marks itself paused, and the next activation sends it.
    mActive = active;
    for (const std::shared_ptr<TSoundStream>& stream : mData->registry) {
        stream->SystemPause(!active);
        if (active)
            UpdateAllVolumes();
    }
}

void TSoundManager::RegisterStream(TSoundStream* stream)
{
    // This first shared_ptr also makes shared_from_this work. Register a stream once only, since a
    // second control block would delete it twice.
    mData->registry.push_back(std::shared_ptr<TSoundStream>(stream));
}

void TSoundManager::StopStream(std::shared_ptr<TSoundStream> stream)
{
    auto& registry = mData->registry;
    auto found = std::find(registry.begin(), registry.end(), stream);
    if (found != registry.end())
        registry.erase(found);
}

void TSoundManager::StopStreamDelayed(std::shared_ptr<TSoundStream>)
{
}

void TSoundManager::HandleNotifications()
{
    InternalHandleNotifications(false);
}

bool TSoundManager::IsRegistered(const std::shared_ptr<TSoundStream>& stream) const
{
    const auto& registry = mData->registry;
    return std::find(registry.begin(), registry.end(), stream) != registry.end();
}

// End reports may add or kill streams, so the walk goes over a copy of the registry.
void TSoundManager::InternalHandleNotifications(bool)
{
    if (!mStarted)
        return;
    std::vector<std::shared_ptr<TSoundStream>> streams = mData->registry;
    for (auto it = streams.rbegin(); it != streams.rend(); ++it) {
        // The audio thread sets the done flag; the registry check skips streams that an earlier
        // report in this pass removed.
        if (!(*it)->IsDone() || !IsRegistered(*it))
            continue;
        if ((*it)->IsLooping())
            (*it)->Play(true);
        else
            FinishStream(*it);
        // Drops the copy's reference now, so a finished stream can be destroyed before the next
        // one is handled.
        it->reset();
    }
}

void TSoundManager::FinishStream(const std::shared_ptr<TSoundStream>& stream)
{
    // The next stream starts first, while the instance still points at this one:
    // SwitchChainedInstance moves the instance to the next sound only in that state.
    if (std::shared_ptr<TSoundStream> next = stream->GetNextStream())
        next->Play(true);
    if (std::shared_ptr<TStreamNotify> notify = stream->GetNotify()) {
        notify->StreamFinished(stream.get());
        // Without this the stream's destructor would report the same end again.
        stream->ClearNotify();
    }
    StopStream(stream);
}
