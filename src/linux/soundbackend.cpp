// Sound channels: channel commands become voice changes under the device lock.
#include "linux/soundbackend.h"

#include <utility>

// Turns each channel command into a change of the channel's own voice, made between the back end's
// Lock and Unlock, then reports it as text through Record. The voice joins the shared mixer when
// the channel is built and leaves it when the channel goes. Recording comes after Unlock, so it
// does not lengthen the time the lock is held.
template <class Change>
void TSoundChannel::Locked(Change change)
{
    mBackEnd->Lock();
    change();
    mBackEnd->Unlock();
}

TSoundChannel::TSoundChannel(std::shared_ptr<TSoundBackEnd> backEnd, int id, int channels)
    : mBackEnd(std::move(backEnd)), mId(id)
{
    Locked([&] {
        mBackEnd->mMixer.Attach(&mVoice);
    });
    // The channel count only picks this text; the voice gets its format from Buffer.
    Record(channels == 1 ? "open mono" : "open stereo");
}

TSoundChannel::~TSoundChannel()
{
    Locked([&] {
        // Has to happen before mVoice is destroyed, since the mixer was given its address.
        mBackEnd->mMixer.Detach(&mVoice);
    });
    Record("close");
}

void TSoundChannel::Volume(int left, int right)
{
    Locked([&] {
        mVoice.left = left;
        mVoice.right = right;
    });
    Record("volume " + std::to_string(left) + " " + std::to_string(right));
}

void TSoundChannel::Buffer(const TSoundBuffer& sound)
{
    Locked([&] {
        // A source wins over pcm and is started without a frame count, hence "stream" in the
        // record.
        if (sound.source)
            TAudioMixer::StartStream(&mVoice, sound.source, sound.rate, sound.channels);
        else
            TAudioMixer::Start(&mVoice, sound.pcm, sound.rate, sound.channels, sound.frames);
    });
    const std::string length = sound.source ? "stream" : std::to_string(sound.frames) + " frames";
    Record("buffer " + length + " " + std::to_string(sound.rate) + " Hz " + std::to_string(sound.channels) +
           " ch");
}

void TSoundChannel::Callback(std::atomic<bool>* done)
{
    Locked([&] {
        mVoice.done = done;
    });
    Record("callback");
}

void TSoundChannel::Flush()
{
    Locked([&] {
        mVoice.done = nullptr;
    });
    Record("flush");
}

void TSoundChannel::Quiet()
{
    Locked([&] {
        mVoice.playing = false;
    });
    Record("quiet");
}

void TSoundChannel::Pause()
{
    Locked([&] {
        mVoice.paused = true;
    });
    Record("pause");
}

void TSoundChannel::Resume()
{
    Locked([&] {
        mVoice.paused = false;
    });
    Record("resume");
}

void TSoundChannel::Record(const std::string& command)
{
    mBackEnd->Record(mId, command);
}

std::unique_ptr<TSoundChannel> TSoundBackEnd::NewChannel(int channels)
{
    // shared_from_this needs a back end already held by a shared_ptr. Ids count up from 1 and are
    // not reused.
    return std::make_unique<TSoundChannel>(shared_from_this(), mNextChannel++, channels);
}
