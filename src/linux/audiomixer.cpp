// Software mixer: linear resampling, per-side gain and a clamped sum.
#include "linux/audiomixer.h"

#include <algorithm>

namespace {

int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

int32_t Interpolate(int32_t a, int32_t b, int64_t fraction)
{
    return a + static_cast<int32_t>(((b - a) * fraction) >> 16);
}

// Adds one voice into the accumulator; stops it at the end of its buffer.
void MixVoice(TMixerVoice& voice, int32_t* sum, int frames)
{
    const int16_t* samples = voice.pcm->data();
    const int channels = voice.channels;
    const int64_t last = voice.frames - 1;
    for (int i = 0; i < frames; ++i) {
        const int64_t index = static_cast<int64_t>(voice.position >> 32);
        if (index > last) {
            voice.playing = false;
            return;
        }
        const int64_t fraction = static_cast<int64_t>((voice.position >> 16) & 0xFFFF);
        const int16_t* a = samples + index * channels;
        const int16_t* b = samples + std::min(index + 1, last) * channels;
        const int32_t l = Interpolate(a[0], b[0], fraction);
        const int32_t r = channels == 2 ? Interpolate(a[1], b[1], fraction) : l;
        sum[2 * i] += (l * voice.left) >> 8;
        sum[2 * i + 1] += (r * voice.right) >> 8;
        voice.position += voice.step;
    }
    if (static_cast<int64_t>(voice.position >> 32) > last)
        voice.playing = false;
}

}  // namespace

void TAudioMixer::Attach(TMixerVoice* voice)
{
    mVoices.push_back(voice);
}

void TAudioMixer::Detach(TMixerVoice* voice)
{
    mVoices.erase(std::remove(mVoices.begin(), mVoices.end(), voice), mVoices.end());
}

void TAudioMixer::Start(TMixerVoice* voice, std::shared_ptr<const TPcmBuffer> pcm, int rate,
                        int channels, int64_t frames)
{
    const int64_t available = pcm ? static_cast<int64_t>(pcm->size()) / std::max(channels, 1) : 0;
    voice->pcm = std::move(pcm);
    voice->channels = channels;
    voice->frames = std::clamp<int64_t>(frames, 0, available);
    voice->position = 0;
    voice->step = (static_cast<uint64_t>(std::max(rate, 1)) << 32) / kOutputRate;
    voice->playing = true;
    voice->done = nullptr;  // a callback given for the buffer before must not end this one
}

void TAudioMixer::Mix(int16_t* out, int frames)
{
    while (frames > 0) {
        const int chunk = std::min(frames, kMaxFrames);
        MixChunk(out, chunk);
        out += 2 * chunk;
        frames -= chunk;
    }
}

void TAudioMixer::MixChunk(int16_t* out, int frames)
{
    int32_t sum[2 * kMaxFrames] = {};
    for (TMixerVoice* voice : mVoices) {
        if (voice->paused)
            continue;
        if (voice->playing)
            MixVoice(*voice, sum, frames);
        if (!voice->playing && voice->done) {
            voice->done->store(true);
            voice->done = nullptr;
        }
    }
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = Clamp16(sum[i]);
}
