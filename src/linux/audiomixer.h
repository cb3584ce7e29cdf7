// Software mixer: sums the playing voices into 16-bit stereo at the output rate.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "linux/pcmwindow.h"

// Decoded 16-bit samples, channels interleaved; shared by every voice that plays them.
using TPcmBuffer = std::vector<int16_t>;

// One voice of the mixer. The main thread changes it only while holding the
// device lock; the audio thread reads it and sets the done flag.
struct TMixerVoice {
    std::shared_ptr<const TPcmBuffer> pcm;  // the whole sound, unless it plays from `stream`
    int64_t frames = 0;
    TPcmWindow stream;
    int channels = 1;
    uint64_t position = 0;  // 32.32 fixed point, in source frames
    uint64_t step = 0;      // source frames per output frame, 32.32 fixed point
    int left = 256;         // gain levels, 256 is unity
    int right = 256;
    bool playing = false;
    bool paused = false;
    std::atomic<bool>* done = nullptr;  // set once the current buffer has ended
};

class TAudioMixer {
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kMaxFrames = 1024;

    void Attach(TMixerVoice* voice);
    void Detach(TMixerVoice* voice);
    static void Start(TMixerVoice* voice, std::shared_ptr<const TPcmBuffer> pcm, int rate,
                      int channels, int64_t frames);
    // Plays the source from its start, reading it in pieces as the voice goes.
    static void StartStream(TMixerVoice* voice, std::shared_ptr<TPcmSource> source, int rate, int channels);

    // Fills `frames` stereo frames; runs under the device lock.
    void Mix(int16_t* out, int frames);

private:
    void MixChunk(int16_t* out, int frames);
    std::vector<TMixerVoice*> mVoices;
};
