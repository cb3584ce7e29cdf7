// Sound streams: one channel each, the whole buffer or a decoder handed over at once, pausing and killing.
#include "sound/soundstream.h"

#include <algorithm>

#include "sound/memspooler.h"
#include "sound/sound.h"
#include "sound/sounddata.h"
#include "sound/soundinstance.h"
#include "sound/soundmanager.h"

TSoundStream::TSoundStream(TSoundManager* manager, TStreamSpooler* spooler, bool loop, int type,
                           std::shared_ptr<TStreamNotify> notify)
    : mManager(manager),
      mSpooler(spooler),
      mNotify(notify),
      mPlatformPart(std::make_unique<TSoundStreamData>()),
      mType(type),
      mLoop(loop)
{
    mPlatformPart->owner = this;
    mManager->RegisterStream(this);
}

TSoundStream::~TSoundStream()
{
    mPlatformPart->channel.reset();  // stops at once: no done flag is set after this
    if (mSpooler)
        mSpooler->Destroy();
    if (std::shared_ptr<TStreamNotify> notify = mNotify.lock())
        notify->StreamFinished(this);
    std::shared_ptr<TSoundInstance> instance = mInstance.lock();
    if (instance && instance->mStream == this)
        instance->mStream = nullptr;
}

bool TSoundStream::Init(int rate, int channels, int bits, float)
{
    if (!mManager->IsStarted())
        return false;
    mPlatformPart->channel = mManager->NewChannel(channels == 1 ? 1 : 2);
    std::shared_ptr<TSoundData> data = mSpooler->GetSoundData();
    if (!data)
        return false;
    TSoundBuffer& header = mPlatformPart->header;
    header.channels = channels;
    header.rate = rate;
    if (data->Streams()) {
        header.source = data->OpenStream();
        return header.source != nullptr;
    }
    header.pcm = data->Pcm();
    header.frames = bits > 0 && channels > 0 ? data->mDecodedBytes / (bits / 8) / channels : 0;
    return true;
}

// A short sound's PCM may have been decoded again since Init; a long one keeps its own decoder.
void TSoundStream::ReadyHeader(TSoundData* data)
{
    mPlatformPart->started = true;
    if (!data->Streams())
        mPlatformPart->header.pcm = data->Pcm();
}

void TSoundStream::Play(bool flag)
{
    mStartFlag = flag;
    mDone = false;
    std::shared_ptr<TSoundData> data = mSpooler->GetSoundData();
    if (!mManager->IsActive()) {
        mUserPaused = true;
        mSystemPaused = true;
        if (data)
            ReadyHeader(data.get());
    } else {
        SetVolume(mManager->GetVolume(mType));
        if (data && mPlatformPart->channel) {
            ReadyHeader(data.get());
            SendBuffer();
        }
    }
    SwitchChainedInstance();
}

// A chained stream that starts takes over its instance from the stream before it.
void TSoundStream::SwitchChainedInstance()
{
    std::shared_ptr<TSoundInstance> instance = mInstance.lock();
    if (!instance || instance->mStream == this)
        return;
    std::shared_ptr<TSound> next = instance->mNextSound.lock();
    if (!next)
        return;
    const bool hadStream = instance->mStream != nullptr;
    instance->mStream = this;
    if (hadStream) {
        instance->mSound = next;
        instance->mNextSound.reset();
        // It now plays the next sound, which holds it like any of its own instances.
        next->GetData()->mPlaying.insert(instance);
    }
}

void TSoundStream::SendBuffer()
{
    mPlatformPart->channel->Buffer(mPlatformPart->header);
    mDone = false;  // the buffer before can no longer set it
    mPlatformPart->channel->Callback(&mDone);
}

void TSoundStream::SetVolume(float volume)
{
    const float v = std::clamp(volume, 0.0f, 1.0f);
    const int level = static_cast<int>(256.0f * v * v * v * v);
    if (mPlatformPart->channel)
        mPlatformPart->channel->Volume(level, level);
}

void TSoundStream::Pause(bool pause)
{
    if (mUserPaused == pause)
        return;
    mUserPaused = pause;
    TSoundChannel* channel = mPlatformPart->started ? mPlatformPart->channel.get() : nullptr;
    if (pause) {
        if (channel) {
            channel->Flush();
            channel->Quiet();
            channel->Pause();
        }
        mSystemPaused = false;
    } else if (channel) {
        channel->Resume();
        SendBuffer();
    }
}

void TSoundStream::SystemPause(bool pause)
{
    if (mSystemPaused == pause)
        return;
    if (pause) {
        if (!mUserPaused) {
            Pause(true);
            mSystemPaused = true;
        }
    } else {
        Pause(false);
        mSystemPaused = false;
    }
}

void TSoundStream::Kill(bool delayed)
{
    std::shared_ptr<TSoundStream> self = shared_from_this();
    if (mPlatformPart->started && mPlatformPart->channel) {
        mPlatformPart->channel->Flush();
        mPlatformPart->channel->Quiet();
        mPlatformPart->channel->Pause();
    }
    // A follow-on stream that never started would otherwise stay registered for good;
    // it played nothing, so it reports nothing.
    std::shared_ptr<TSoundStream> next = mNextStream.lock();
    if (next && !next->IsStarted()) {
        next->ClearNotify();
        next->Kill(delayed);
    }
    if (delayed)
        mManager->StopStreamDelayed(self);
    else
        mManager->StopStream(self);
}

bool TSoundStream::SetNextSoundInfo(TSoundStream* next)
{
    mNextStream = next ? next->weak_from_this() : std::weak_ptr<TSoundStream>();
    return true;
}
