// One occurrence of a sound: the stream that plays it, its sound and its completion action.
#pragma once

#include <memory>

class TSound;
class TSoundCallBack;
class TSoundStream;

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
public:
    explicit TSoundInstance(TSoundStream* stream) : mStream(stream) {}
    virtual ~TSoundInstance() = default;

    // Restarts the sound from its beginning; nothing once the instance has ended.
    void Play();
    // Playback positions are not supported.
    void SetPosition(float seconds);
    void Kill();
    void SetCompleteAction(TSoundCallBack* callback, std::shared_ptr<TSound> next);

    bool HasEnded() const { return mStream == nullptr; }

    TSoundStream* mStream;  // not owning; the stream clears it when it goes
    std::weak_ptr<TSound> mSound;
    std::weak_ptr<TSound> mNextSound;
    TSoundCallBack* mCallback = nullptr;  // not owning
};
