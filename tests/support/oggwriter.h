// Test sounds: small Ogg Vorbis files encoded on the spot, and a memory source for the decoder.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

// A 440 Hz tone of `frames` frames.
std::vector<unsigned char> EncodeOgg(int rate, int channels, int64_t frames);

// Rewrites the end position of the last page, so the file reports another length.
void SetFinalGranule(std::vector<unsigned char>* bytes, int64_t granule);

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Bytes in memory read through vorbisfile callbacks; `seekable` false makes every seek fail.
struct TMemoryOggSource {
    std::vector<unsigned char> bytes;
    size_t position = 0;
    bool seekable = true;
    bool closed = false;
};
ov_callbacks MemoryOggCallbacks();
