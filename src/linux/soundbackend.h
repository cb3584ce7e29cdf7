// Sound channels over the mixer, and the back end that owns the mixer and its lock.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "linux/audiomixer.h"

// What a channel plays: a whole decoded buffer, or a source decoded in pieces, and its format.
struct TSoundBuffer {
    std::shared_ptr<const TPcmBuffer> pcm;
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    std::shared_ptr<TPcmSource> source;  // when set, played in place of `pcm`
};

class TSoundBackEnd;

// One playback channel, a voice of the back end's mixer. Every command takes
// the device lock, so the audio thread never sees a voice half changed.
class TSoundChannel {
public:
    TSoundChannel(std::shared_ptr<TSoundBackEnd> backEnd, int id, int channels);
    ~TSoundChannel();  // stops at once; no done flag is set after it
    TSoundChannel(const TSoundChannel&) = delete;
    TSoundChannel& operator=(const TSoundChannel&) = delete;

    void Volume(int left, int right);       // levels 0 to 256
    void Buffer(const TSoundBuffer& sound);  // plays from the start; drops a pending callback
    void Callback(std::atomic<bool>* done);  // sets *done once the sound playing now ends
    void Flush();                            // drops a pending callback
    void Quiet();                            // stops the sound playing now
    void Pause();                            // suspends playback and callbacks
    void Resume();

private:
    template <class Change>
    void Locked(Change change);
    void Record(const std::string& command);

    std::shared_ptr<TSoundBackEnd> mBackEnd;
    int mId;
    TMixerVoice mVoice;
};

// The mixer behind one output. Subclasses lock it against their audio thread
// and may record the commands they are given.
class TSoundBackEnd : public std::enable_shared_from_this<TSoundBackEnd> {
public:
    virtual ~TSoundBackEnd() = default;
    std::unique_ptr<TSoundChannel> NewChannel(int channels);

protected:
    friend class TSoundChannel;
    virtual void Lock() {}
    virtual void Unlock() {}
    virtual void Record(int /*channel*/, const std::string& /*command*/) {}

    TAudioMixer mMixer;

private:
    int mNextChannel = 1;
};

// The system's audio output; a silent back end when no device can be opened.
std::shared_ptr<TSoundBackEnd> OpenAudioDevice();
