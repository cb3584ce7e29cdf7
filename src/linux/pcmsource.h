// Decoded 16-bit PCM handed out in pieces as a voice plays it.
#pragma once

#include <cstdint>

// A source of interleaved frames. The mixer reads it on the audio thread under the device lock;
// the main thread touches it only under that lock too.
class TPcmSource {
public:
    virtual ~TPcmSource() = default;
    // Fills up to `frames` frames; fewer only at the end of the sound.
    virtual int64_t Read(int16_t* out, int64_t frames) = 0;
    // Starts again from the first frame.
    virtual void Rewind() = 0;
};
