// What a sound owns: its format, a short sound's decoded PCM, its playing instances, and the receiver of stream ends.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "core/str.h"
#include "linux/audiomixer.h"
#include "linux/pcmsource.h"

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

// Sounds at least this long are decoded in pieces as they play; shorter ones whole, on first use.
constexpr double kStreamSeconds = 5.0;

class TSoundData : public TStreamNotify {
public:
    void StreamFinished(TSoundStream* stream) override;

    // Reads the file's format and PCM size; the PCM itself is decoded on first use.
    bool Probe();
    bool Streams() const { return mDuration >= kStreamSeconds; }
    // A short sound's PCM, decoded from the file when not held; null when that fails.
    const std::shared_ptr<TPcmBuffer>& Pcm();
    // A new decoder over a long sound's file for one stream; null, logged, when it does not open.
    std::shared_ptr<TPcmSource> OpenStream();
    // Whether Play can start: a long sound was probed, a short one decodes.
    bool Playable();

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
