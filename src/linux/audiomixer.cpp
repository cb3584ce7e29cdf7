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

// Adds `frames` frames of the voice into the accumulator from its samples, which start at
// source frame `first` and end with frame `last`; stops the voice past that last frame.
void MixFrames(TMixerVoice& voice, const int16_t* samples, int64_t first, int64_t last, int32_t* sum, int frames)
{
    const int channels = voice.channels;
    for (int i = 0; i < frames; ++i) {
        const int64_t index = static_cast<int64_t>(voice.position >> 32);
        if (index > last) {
            voice.playing = false;
            return;
        }
        const int64_t fraction = static_cast<int64_t>((voice.position >> 16) & 0xFFFF);
        const int16_t* a = samples + (index - first) * channels;
        const int16_t* b = samples + (std::min(index + 1, last) - first) * channels;
        const int32_t l = Interpolate(a[0], b[0], fraction);
        const int32_t r = channels == 2 ? Interpolate(a[1], b[1], fraction) : l;
        sum[2 * i] += (l * voice.left) >> 8;
        sum[2 * i + 1] += (r * voice.right) >> 8;
        voice.position += voice.step;
    }
    if (static_cast<int64_t>(voice.position >> 32) > last)
        voice.playing = false;
}

// A streamed voice first reads in the frames this chunk reaches, and the one after them, which
// decides whether the sound ends within it.
void MixVoice(TMixerVoice& voice, int32_t* sum, int frames)
{
    if (!voice.stream.Active()) {
        const int16_t* samples = voice.pcm ? voice.pcm->data() : nullptr;
        MixFrames(voice, samples, 0, voice.frames - 1, sum, frames);
        return;
    }
    const uint64_t end = voice.position + voice.step * static_cast<uint64_t>(frames);
    voice.stream.Cover(static_cast<int64_t>(voice.position >> 32), static_cast<int64_t>(end >> 32) + 1);
    MixFrames(voice, voice.stream.Frames(), voice.stream.First(), voice.stream.End() - 1, sum, frames);
}

// The most frames one chunk of mixing reads from a source: the frames it steps over, the one
// it interpolates towards and the one after.
int64_t WindowCapacity(uint64_t step)
{
    return static_cast<int64_t>((step * TAudioMixer::kMaxFrames) >> 32) + 3;
}

uint64_t StepFor(int rate)
{
    return (static_cast<uint64_t>(std::max(rate, 1)) << 32) / TAudioMixer::kOutputRate;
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
    voice->stream.Reset(nullptr, channels, 0);
    voice->channels = channels;
    voice->frames = std::clamp<int64_t>(frames, 0, available);
    voice->position = 0;
    voice->step = StepFor(rate);
    voice->playing = true;
    voice->done = nullptr;  // a callback given for the buffer before must not end this one
}

void TAudioMixer::StartStream(TMixerVoice* voice, std::shared_ptr<TPcmSource> source, int rate, int channels)
{
    voice->pcm.reset();
    voice->frames = 0;
    voice->channels = channels;
    voice->position = 0;
    voice->step = StepFor(rate);
    voice->stream.Reset(std::move(source), channels, WindowCapacity(voice->step));
    voice->playing = true;
    voice->done = nullptr;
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
