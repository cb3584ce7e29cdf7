// Ogg Vorbis files of the generated audio.
#include "audiofile.h"

#include <algorithm>

#include "common/oggencoder.h"

// The encoder asks for one frame at a time. Samples beyond full scale are clamped, so 1.3 is
// encoded as 1.0. An empty result means that encoding failed and is reported under the file's
// name.
void WriteMonoOgg(TOutput& out, std::string const& name, std::vector<float> const& samples, int rate)
{
    TOggOptions options;
    options.quality = 0.4f;
    std::vector<unsigned char> bytes = EncodeOgg(
        rate, 1, static_cast<int64_t>(samples.size()),
        [&samples](int64_t frame, int) { return std::clamp(samples[static_cast<size_t>(frame)], -1.0f, 1.0f); },
        options);
    if (bytes.empty())
        out.Error("cannot encode " + name);
    out.Write(name, bytes);
}

// The same for two channels, with the quality chosen by the caller and the rate fixed at
// kSampleRate.
void WriteStereoOgg(TOutput& out, std::string const& name, TStereo const& samples, float quality)
{
    TOggOptions options;
    options.quality = quality;
    std::vector<unsigned char> bytes = EncodeOgg(
        kSampleRate, 2, static_cast<int64_t>(samples.Frames()),
        [&samples](int64_t frame, int channel) {
            // Channel 0 is left. The frame count comes from samples.Frames(), so both sides need
            // that many samples.
            const float v = channel ? samples.right[static_cast<size_t>(frame)] : samples.left[static_cast<size_t>(frame)];
            return std::clamp(v, -1.0f, 1.0f);
        },
        options);
    if (bytes.empty())
        out.Error("cannot encode " + name);
    out.Write(name, bytes);
}
