// Sound assets: loading and caching, decoding on first use or in pieces, playing instances, completion actions and stream ends.
#include "sound/sound.h"

#include <string>
#include <vector>

#include "core/assetmanager.h"
#include "core/debuglog.h"
#include "files/ksfile.h"
#include "sound/memspooler.h"
#include "sound/oggdecoder.h"
#include "sound/oggstream.h"
#include "sound/soundfile.h"
#include "sound/soundinstance.h"
#include "sound/soundmanager.h"
#include "sound/soundstream.h"

namespace {

// Finds or creates sounds by name, plays them as instances and reacts when their streams end. A
// new sound has only its format read; its samples are decoded when playing first needs them, or
// piece by piece for a sound that streams. Each TSound shares a TSoundData with its streams, and
// that data holds the set of playing instances and a plain pointer back to its sound. When a
// stream ends, StreamFinished runs the completion callback and drops the instance unless another
// sound follows.
constexpr char const* kOpenFailed = "OGG file could not be opened";

using TOggReader = bool (*)(void*, ov_callbacks, TDecodedSound*, std::string*);

// The caller must close the file it gets; a missing one is logged and gives null.
TFile* OpenOgg(str const& name)
{
    TFile* file = ks_open(name.c_str(), 0);
    if (!file)
        WriteDbg("OGG file not found: %s", name.c_str());
    return file;
}

// The open failure is logged without the file's name; other errors are followed by it.
void LogOggError(std::string const& error, str const& name)
{
    if (error == kOpenFailed)
        WriteDbg("%s", kOpenFailed);
    else
        WriteDbg("%s: %s", error.c_str(), name.c_str());
}

// Runs a reader over the named file; logs why it failed.
bool ReadOgg(str const& name, TOggReader reader, TDecodedSound* out)
{
    TFile* file = OpenOgg(name);
    if (!file)
        return false;
    std::string error;
    // A reader that succeeds has already closed the file through the callbacks, so only the
    // failure path closes it here.
    if (!reader(file, KsOggCallbacks(), out, &error)) {
        LogOggError(error, name);
        ks_close(file);
        return false;
    }
    return true;
}

// The named file's bytes; false, logged, when it cannot be read whole.
bool ReadOggBytes(str const& name, std::vector<unsigned char>* bytes)
{
    TFile* file = OpenOgg(name);
    if (!file)
        return false;
    bytes->resize(file->Size());
    const unsigned long got = ks_read(file, bytes->data(), bytes->size());
    // A short read counts as failure even when the file reports no error.
    const bool whole = got == bytes->size() && !ks_error(file);
    ks_close(file);
    if (!whole)
        WriteDbg("OGG file could not be read: %s", name.c_str());
    return whole;
}

void TakeFormat(TDecodedSound const& format, TSoundData* data)
{
    data->mRate = format.rate;
    data->mChannels = format.channels;
    data->mDuration = format.duration;
    data->mBufferSize = format.bufferSize;
}

}  // namespace

intptr_t TSound::ClassId()
{
    // The function's own address serves as an id that no other class shares.
    return reinterpret_cast<intptr_t>(&TSound::ClassId);
}

bool TSound::IsKindOf(intptr_t id) const
{
    return id == ClassId() || TAsset::IsKindOf(id);
}

TSound::TSound() : mData(std::make_shared<TSoundData>())
{
    // A plain pointer, since a shared one would make the sound and its data keep each other alive.
    // The destructor clears it.
    mData->mOwner = this;
}

// No completion callback runs for instances stopped by the sound's end.
TSound::~TSound()
{
    for (const std::shared_ptr<TSoundInstance>& instance : mData->mPlaying)
        instance->mCallback = nullptr;
    // Cleared before Kill, because StreamFinished would otherwise ask for a shared pointer to a
    // sound already being destroyed.
    mData->mOwner = nullptr;
    Kill();
    if (TAssetManager* assets = TAssetManager::GetInstance())
        assets->RemoveAsset(mKey);
}

// The group in the name wins over the argument: "a.ogg?group=3" with group 1 gives the name
// "a.ogg", type 3 and the key "a.ogg;1;3". The same file under two types is therefore two separate
// assets.
std::shared_ptr<TSound> TSound::Get(str name, bool, int group)
{
    if (name.length() == 0)
        return nullptr;
    int type = group;
    const unsigned query = name.find('?');
    if (query != str::npos) {
        const unsigned value = name.find(str("group="), 0, query);
        // The 6 skips the length of "group=".
        if (value != str::npos)
            type = name.substr(value + 6).to_int();
        name = name.substr(0, static_cast<int>(query));
    }
    const str key = str::getFormatted("%s;%d;%d", name.c_str(), 1, type);
    if (std::shared_ptr<TSound> cached = InternalGet(key))
        return cached;
    std::shared_ptr<TSound> sound = InternalNew(key);
    if (!sound)
        return nullptr;
    sound->mData->mName = name;
    sound->mData->mType = type;
    // The name must contain ".ogg" in any case, and loading reads just the format.
    if (name.find(str(".ogg"), str::kNoCase) == str::npos || !sound->Load())
        return nullptr;
    return sound;
}

std::shared_ptr<TSound> TSound::InternalGet(str key)
{
    TAssetManager* assets = TAssetManager::GetInstance();
    std::shared_ptr<TAsset> asset = assets ? assets->GetAsset(key) : nullptr;
    // The kind is checked first because the cast below does no checking of its own.
    if (!asset || !asset->IsKindOf(ClassId()))
        return nullptr;
    return std::static_pointer_cast<TSound>(asset);
}

std::shared_ptr<TSound> TSound::InternalNew(str key)
{
    std::shared_ptr<TSound> sound(new TSound());
    sound->mKey = key;
    if (TAssetManager* assets = TAssetManager::GetInstance())
        assets->AddAsset(key, sound);
    return sound;
}

bool TSound::Load()
{
    return mData->Probe();
}

// The sound must be held by a shared pointer, as the instance is given one made from it.
std::shared_ptr<TSoundInstance> TSound::Play(bool loop)
{
    // For a sound that does not stream, this check decodes the file on first use, so the first
    // play can take longer.
    if (!mData->Playable()) {
        WriteDbg("Play of uninitialized sound");
        return nullptr;
    }
    TSoundManager* manager = TSoundManager::GetInstance();
    if (!manager) {
        WriteDbg("TSound error: No Sound Manager");
        return nullptr;
    }
    auto* stream = new TSoundStream(manager, new TMemSpooler(mData), loop, mData->mType, mData);
    auto instance = std::make_shared<TSoundInstance>(stream);
    instance->mSound = std::static_pointer_cast<TSound>(shared_from_this());
    // The instance is registered before the stream is initialised; the failure path below has to
    // take it out again.
    mData->mPlaying.insert(instance);
    stream->SetInstance(instance);
    if (!stream->Init(mData->mRate, mData->mChannels, 16, 2.0f)) {
        // Unstarted streams would otherwise stay registered for good.
        mData->mPlaying.erase(instance);
        stream->ClearNotify();
        stream->Kill(false);
        return nullptr;
    }
    // The flag is true only for a sound that does not loop and lasts less than one second.
    stream->Play(!loop && mData->mDuration < 1.0);
    return instance;
}

// Answers true for any instance given, even one that is not in the playing set.
bool TSound::KillInstance(std::shared_ptr<TSoundInstance> instance)
{
    if (!instance)
        return false;
    mData->mPlaying.erase(instance);
    TSoundStream* stream = instance->mStream;
    // The stream is stopped only while it reports to this sound. An instance that has moved on to
    // another sound's stream keeps playing.
    if (stream && stream->GetNotify() == mData)
        stream->Kill(false);
    return true;
}

// End reports may change the playing set, so the walk goes over a copy.
bool TSound::Kill()
{
    const std::vector<std::shared_ptr<TSoundInstance>> playing(mData->mPlaying.begin(),
                                                               mData->mPlaying.end());
    bool killed = false;
    // The call stands before the "or", so every instance is stopped even after one has already
    // answered true.
    for (const std::shared_ptr<TSoundInstance>& instance : playing)
        killed = KillInstance(instance) || killed;
    return killed;
}

void TSound::Attach(const std::shared_ptr<TSoundInstance>& instance, TSoundCallBack* callback)
{
    // A callback without an instance set is accepted and simply keeps no record.
    if (callback->mInstances)
        callback->mInstances->insert(instance);
}

// Without a next sound this sets or clears only the callback. With one, it also prepares a stream
// to follow the current one, which needs a current stream and a sound manager; otherwise nothing
// changes.
void TSound::SetCompleteAction(std::shared_ptr<TSoundInstance> instance, TSoundCallBack* callback,
                               std::shared_ptr<TSound> next)
{
    if (!instance)
        return;
    if (!next) {
        if (!callback) {
            instance->mCallback = nullptr;
            // Dropping the callback also forgets the sound that was to follow.
            instance->mNextSound.reset();
        } else if (instance->mStream) {
            Attach(instance, callback);
            instance->mSound = std::static_pointer_cast<TSound>(shared_from_this());
            instance->mCallback = callback;
            instance->mNextSound.reset();
        }
        return;
    }
    TSoundStream* current = instance->mStream;
    if (!current || !TSoundManager::GetInstance())
        return;
    // A follow-on stream set earlier and never started is replaced.
    std::shared_ptr<TSoundStream> earlier = current->GetNextStream();
    if (earlier && !earlier->IsStarted()) {
        earlier->ClearNotify();
        earlier->Kill(false);
    }
    const std::shared_ptr<TSoundData>& nextData = next->GetData();
    auto* stream = new TSoundStream(TSoundManager::GetInstance(), new TMemSpooler(nextData), false,
                                    nextData->mType, nextData);
    stream->Init(nextData->mRate, nextData->mChannels, 16, 2.0f);
    current->SetNextSoundInfo(stream);
    // The follow-on stream shares the instance, so the caller's handle stays the same when the
    // next sound takes over.
    stream->SetInstance(instance);
    if (callback)
        Attach(instance, callback);
    // A null callback here replaces an earlier one, so the next sound follows without a report.
    instance->mCallback = callback;
    instance->mNextSound = next;
}

void TSoundData::StreamFinished(TSoundStream* stream)
{
    std::shared_ptr<TSound> keep;
    // Holds the sound for the whole call, since the callback may release the last other reference
    // to it.
    if (mOwner)
        keep = std::static_pointer_cast<TSound>(mOwner->shared_from_this());
    std::shared_ptr<TSoundInstance> instance = stream->GetInstance();
    if (!instance)
        return;
    // The next sound is only weakly held by the instance. It is locked before the link is cleared,
    // and one that has gone counts as none.
    std::shared_ptr<TSound> next = instance->mNextSound.lock();
    instance->mNextSound.reset();
    if (TSoundCallBack* callback = instance->mCallback) {
        // The instance leaves the callback's set before the report, so the callback can attach it
        // again without losing the entry afterwards.
        if (callback->mInstances)
            callback->mInstances->erase(instance);
        TSoundManager* manager = stream->GetManager();
        // No callback runs while the manager is shutting down.
        if (!manager || !manager->IsShuttingDown())
            callback->OnSoundComplete(instance, next);
    }
    // With a next sound the instance is still in use and stays in the set.
    if (!next)
        mPlaying.erase(instance);
}

bool TSoundData::Probe()
{
    TDecodedSound format;
    if (!ReadOgg(mName, ProbeOggVorbis, &format))
        return false;
    TakeFormat(format, this);
    return true;
}

const std::shared_ptr<TPcmBuffer>& TSoundData::Pcm()
{
    // Decoded samples are reused, and without a valid rate no file is opened. The result may be
    // null.
    if (mPcm || mRate <= 0)
        return mPcm;
    TDecodedSound decoded;
    // A failed decode stores nothing, so the next call tries again.
    if (!ReadOgg(mName, DecodeOggVorbis, &decoded))
        return mPcm;
    TakeFormat(decoded, this);
    mPcm = decoded.pcm;
    mDecodedBytes = decoded.decodedBytes;
    return mPcm;
}

// Each call reads the file afresh and returns an independent decoder with its own position.
std::shared_ptr<TPcmSource> TSoundData::OpenStream()
{
    std::vector<unsigned char> bytes;
    if (mRate <= 0 || !ReadOggBytes(mName, &bytes))
        return nullptr;
    std::string error;
    std::shared_ptr<TOggStream> stream = TOggStream::Open(std::move(bytes), &error);
    if (!stream)
        LogOggError(error, mName);
    return stream;
}

bool TSoundData::Playable()
{
    // A streaming sound needs only a known format; any other must have its samples, which Pcm
    // decodes now if necessary.
    return Streams() ? mRate > 0 : Pcm() != nullptr;
}
