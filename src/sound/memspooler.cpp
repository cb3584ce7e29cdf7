// The memory spooler: copies a sound's decoded PCM out in pieces, looping on request.
#include "sound/memspooler.h"

#include <algorithm>
#include <cstring>

#include "sound/sounddata.h"

// Serves 16-bit PCM from a sound's decoded buffer, starting at a byte position that reads advance
// and seeks replace. The sound data is held weakly and locked for each call, so a spooler may
// outlive it: reads then fail and the length is zero. A read returns true only when the whole
// request was filled.
bool TMemSpooler::StreamToBuffer(int bytes, void* buffer, unsigned int* delivered, bool loop)
{
    std::shared_ptr<TSoundData> data = mData.lock();
    if (!data)
        return false;
    const int32_t wanted = std::max(bytes, 0);
    auto* out = static_cast<unsigned char*>(buffer);
    // Clearing the request first leaves silence wherever no PCM is copied.
    std::memset(out, 0, static_cast<size_t>(wanted));
    const auto* pcm = reinterpret_cast<const unsigned char*>(data->mPcm ? data->mPcm->data() : nullptr);
    const int32_t decoded = pcm ? data->mDecodedBytes : 0;
    int32_t copied = 0;
    for (;;) {
        // With 100 bytes decoded, position 90 and 30 wanted, the first pass takes 10; a looping
        // read then takes 20 from the start.
        const int32_t take = std::clamp(decoded - mPosition, 0, wanted - copied);
        if (take > 0)
            std::memcpy(out + copied, pcm + mPosition, static_cast<size_t>(take));
        mPosition += take;
        copied += take;
        *delivered = static_cast<unsigned int>(copied);
        if (copied == wanted)
            return true;
        // Looping over an empty buffer would never fill the request.
        if (!loop || decoded <= 0)
            return false;
        mPosition = 0;
    }
}

void TMemSpooler::SetPosition(float seconds)
{
    std::shared_ptr<TSoundData> data = mData.lock();
    if (!data || data->mChannels <= 0)
        return;
    const int32_t frameBytes = 2 * data->mChannels;
    const double frames = std::max(0.0, static_cast<double>(seconds) * data->mRate);
    // Capping while still a double keeps a huge time from overflowing the cast.
    const double offset = std::min(frames * frameBytes, static_cast<double>(data->mDecodedBytes));
    // Rounds down to a whole frame so the channels stay aligned: in stereo, offset 10 becomes 8.
    mPosition = static_cast<int32_t>(offset) / frameBytes * frameBytes;
}

float TMemSpooler::GetLength()
{
    std::shared_ptr<TSoundData> data = mData.lock();
    return data ? static_cast<float>(data->mDuration) : 0.0f;
}
