// One playing occurrence of a sound on a channel of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "linux/soundbackend.h"

class TSoundStream;
class TSoundInstance;
class TSoundData;
class TSoundManager;
class TStreamNotify;
class TStreamSpooler;

// The stream's part on the sound back end.
struct TSoundStreamData {
    TSoundBuffer header;  // the whole decoded buffer, or the stream's own decoder
    std::unique_ptr<TSoundChannel> channel;
    TSoundStream* owner = nullptr;
    bool started = false;  // buffer handed over, or readied while inactive
};

class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
public:
    // Registers the stream with the sound manager, which owns it from then on.
    TSoundStream(TSoundManager* manager, TStreamSpooler* spooler, bool loop, int type,
                 std::shared_ptr<TStreamNotify> notify);
    virtual ~TSoundStream();
    TSoundStream(const TSoundStream&) = delete;
    TSoundStream& operator=(const TSoundStream&) = delete;

    bool Init(int rate, int channels, int bits, float seconds);
    void Play(bool flag);
    void SetVolume(float volume);
    void Pause(bool pause);
    void SystemPause(bool pause);
    void Kill(bool delayed);
    bool SetNextSoundInfo(TSoundStream* next);
    void SetPosition(float) {}

    TSoundManager* GetManager() const { return mManager; }
    int GetType() const { return mType; }
    bool IsLooping() const { return mLoop; }
    bool IsDone() const { return mDone.load(); }
    bool IsStarted() const { return mPlatformPart->started; }
    std::shared_ptr<TSoundStream> GetNextStream() const { return mNextStream.lock(); }
    std::shared_ptr<TSoundInstance> GetInstance() const { return mInstance.lock(); }
    void SetInstance(std::weak_ptr<TSoundInstance> instance) { mInstance = std::move(instance); }
    std::shared_ptr<TStreamNotify> GetNotify() const { return mNotify.lock(); }
    void ClearNotify() { mNotify.reset(); }

private:
    void ReadyHeader(TSoundData* data);
    void SendBuffer();
    void SwitchChainedInstance();

    TSoundManager* mManager;
    TStreamSpooler* mSpooler;
    std::weak_ptr<TStreamNotify> mNotify;
    std::unique_ptr<TSoundStreamData> mPlatformPart;
    std::weak_ptr<TSoundInstance> mInstance;
    std::atomic<bool> mDone{false};  // set by the audio thread
    bool mStartFlag = false;
    int mType;
    bool mLoop;
    bool mUserPaused = false;
    bool mSystemPaused = false;
    std::weak_ptr<TSoundStream> mNextStream;
};
