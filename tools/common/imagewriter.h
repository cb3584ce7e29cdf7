// PNG and JPEG encoding of 8-bit RGBA pixels, for the tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels are rows of width RGBA bytes, top row first.
struct TRgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// A colour PNG, with its alpha channel when `alpha` is set; false when the file could not be written.
bool WritePng(std::string const& path, TRgbaImage const& image, bool alpha);
// A baseline JPEG of the colour (alpha is dropped); quality 1..100.
bool WriteJpeg(std::string const& path, TRgbaImage const& image, int quality);
