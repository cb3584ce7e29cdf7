// The window of a PCM source a voice mixes from: frames already played go, the next ones are read in.
#include "linux/pcmwindow.h"

#include <algorithm>
#include <cstring>

void TPcmWindow::Reset(std::shared_ptr<TPcmSource> source, int channels, int64_t capacity)
{
    mSource = std::move(source);
    mFirst = 0;
    mCount = 0;
    mEnded = !mSource;
    if (!mSource)
        return;
    mChannels = std::max(channels, 1);
    mCapacity = std::max<int64_t>(capacity, 1);
    mSamples.resize(static_cast<size_t>(mCapacity * mChannels));
    mSource->Rewind();
}

void TPcmWindow::Cover(int64_t from, int64_t to)
{
    // With mFirst 100, mCount 50 and from 120, 20 frames go, the other 30 move to the front and
    // mFirst becomes 120.
    const int64_t played = std::clamp<int64_t>(from - mFirst, 0, mCount);
    if (played > 0) {
        mCount -= played;
        std::memmove(mSamples.data(), mSamples.data() + played * mChannels,
                     static_cast<size_t>(mCount * mChannels) * sizeof(int16_t));
        mFirst += played;
    }
    // Frame `to` itself is wanted, hence <=. Each read asks for all the free space, not just up to
    // `to`, and a short read marks the end of the sound, after which the source is not read again
    // until Reset.
    while (!mEnded && End() <= to && mCount < mCapacity) {
        const int64_t space = mCapacity - mCount;
        const int64_t got = mSource->Read(mSamples.data() + mCount * mChannels, space);
        mCount += std::clamp<int64_t>(got, 0, space);
        mEnded = got < space;
    }
}
