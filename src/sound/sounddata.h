// What a sound owns: its decoded PCM, its playing instances, and the receiver of stream ends.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "core/str.h"
#include "linux/audiomixer.h"

class TSound;
class TSoundInstance;
class TSoundStream;

// Receives the end of a stream.
class TStreamNotify {
public:
    virtual ~TStreamNotify() = default;
    virtual void StreamFinished(TSoundStream* stream) = 0;
};

using TSoundInstanceSet =
    std::set<std::weak_ptr<TSoundInstance>, std::owner_less<std::weak_ptr<TSoundInstance>>>;

// A client's completion callback. The framework keeps `mInstances` (when set)
// holding the instances the callback is attached to.
class TSoundCallBack {
public:
    TSoundInstanceSet* mInstances = nullptr;
    virtual ~TSoundCallBack() = default;
    virtual void OnSoundComplete(std::shared_ptr<TSoundInstance> instance,
                                 std::shared_ptr<TSound> next) = 0;
};

// Sounds at least this long keep their PCM only while they play.
constexpr double kKeepDecodedSeconds = 5.0;

class TSoundData : public TStreamNotify {
public:
    void StreamFinished(TSoundStream* stream) override;

    // Reads the file's format and PCM size; the PCM itself is decoded on first use.
    bool Probe();
    // The PCM, decoded from the file when not held; null when that fails.
    const std::shared_ptr<TPcmBuffer>& Pcm();
    // Lets a long sound's PCM go once nothing plays it; voices still playing keep their own reference.
    void ReleaseIdlePcm();

    std::set<std::shared_ptr<TSoundInstance>> mPlaying;  // keeps every playing instance alive
    int32_t mType = 0;
    std::shared_ptr<TPcmBuffer> mPcm;  // shared with the voices that play it; see Pcm()
    int32_t mRate = 0;
    int32_t mChannels = 0;
    double mDuration = 0.0;
    int32_t mBufferSize = 0;
    int32_t mDecodedBytes = 0;
    str mName;
    TSound* mOwner = nullptr;
};
