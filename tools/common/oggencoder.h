// Ogg Vorbis encoding of sample data, shared by the asset generator and the test fixtures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Produces the sample of one channel at one frame, in -1..1.
using TSampleSource = std::function<float(int64_t frame, int channel)>;

struct TOggOptions {
    float quality = 0.3f;        // vorbisenc VBR quality, -0.1..1
    int serial = 1;              // fixed stream serial, so the bytes are reproducible
    bool pagePerPacket = false;  // flush after every packet: short files get several pages
};

// The whole file; empty when the encoder refuses the format.
std::vector<unsigned char> EncodeOgg(int rate, int channels, int64_t frames,
                                     TSampleSource const& source, TOggOptions const& options);
