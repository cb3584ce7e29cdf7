// Small PNG and JPEG files made in memory for the image tests, and readers over them.
#pragma once

#include "image/imagereader.h"
#include "image/jpegdecode.h"

#include <cstdint>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;

struct TPngSpec {
    unsigned width = 1, height = 1;
    int colorType = 2;  // libpng colour type
    int bitDepth = 8;
    bool interlaced = false;
    TBytes rows;             // packed rows as the file stores them, top row first
    TBytes palette;          // red, green, blue triples
    TBytes trns;             // palette alphas, or the transparent colour as 16-bit big-endian samples
    double gamma = 0;        // 0: no gAMA chunk
};

TBytes WritePng(const TPngSpec& spec);
// An 8-bit greyscale PNG in one shade.
TBytes GreyPng(unsigned width, unsigned height, uint8_t grey);

struct TJpegSpec {
    unsigned width = 1, height = 1;
    int components = 3;       // 1 grey, 3 RGB, 4 CMYK
    int stored = 0;           // colour space in the file (libjpeg's J_COLOR_SPACE); 0: the library's choice
    bool subsampled = false;  // 4:2:0 rather than 4:4:4
    int quality = 90;
    TBytes samples;           // components bytes a pixel, top row first
};

TBytes WriteJpeg(const TJpegSpec& spec);

// Reads from the start of a byte block; the block must outlive the reader.
struct TMemoryReader {
    explicit TMemoryReader(const TBytes& bytes) : data(bytes) {}
    TImageReader Reader();
    TJpegSource Source();
    const TBytes& data;
    size_t position = 0;
};

// A decoder's outputs; the buffer is released with the record.
struct TDecoded {
    bool ok = false;
    unsigned char* pixels = nullptr;
    int width = -1, height = -1, side = -1, alpha = -1, channels = -1;
    std::string error;
    ~TDecoded();
    TBytes Pixel(int x, int y) const;  // BGRA of one pixel
};
