// The frames of a PCM source a voice mixes from, read ahead as far as a chunk of mixing needs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "linux/pcmsource.h"

// Frames `First()` up to `End()` of the source, in its channel layout.
class TPcmWindow {
public:
    // Plays the source from its start; `capacity` frames are the most one Cover may need. No source: inactive.
    void Reset(std::shared_ptr<TPcmSource> source, int channels, int64_t capacity);
    bool Active() const { return mSource != nullptr; }
    // Holds frames `from` to `to` (or as many as the source has left); `from` is at most End().
    void Cover(int64_t from, int64_t to);

    const int16_t* Frames() const { return mSamples.data(); }
    int64_t First() const { return mFirst; }
    int64_t End() const { return mFirst + mCount; }

private:
    std::shared_ptr<TPcmSource> mSource;
    std::vector<int16_t> mSamples;
    int mChannels = 1;
    int64_t mCapacity = 0;
    int64_t mFirst = 0;
    int64_t mCount = 0;
    bool mEnded = false;
};
