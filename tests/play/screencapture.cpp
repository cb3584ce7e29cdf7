// The screen read from xwd's dump of the root window.
#include "screencapture.h"

#include "picturefiles.h"

#include <cstdio>
#include <vector>

namespace {

// The header of an XWD dump: 25 big-endian words, then the window name and the colour map.
enum XwdWord { kHeaderSize, kFormat = 2, kWidth = 4, kHeight, kByteOrder = 7, kBitsPerPixel = 11, kBytesPerLine,
               kRedMask = 14, kGreenMask, kBlueMask, kColours = 19, kXwdWords = 25 };
// The format in which each pixel's bits stand together, rather than split over bit planes.
constexpr uint32_t kZPixmap = 2;

// Leaves the stream at the first pixel row, where `ReadXwd` goes on reading.
bool ReadXwdHeader(FILE* in, uint32_t (&header)[kXwdWords])
{
    uint8_t bytes[4 * kXwdWords];
    if (std::fread(bytes, 1, sizeof bytes, in) != sizeof bytes)
        return false;
    for (int i = 0; i < kXwdWords; ++i)
        header[i] = uint32_t(bytes[4 * i]) << 24 | uint32_t(bytes[4 * i + 1]) << 16 | uint32_t(bytes[4 * i + 2]) << 8 |
                    bytes[4 * i + 3];
    // The stated size covers the fixed words and the window name, so a value below 100 bytes would
    // make the skip below come out wrong.
    if (header[kHeaderSize] < sizeof bytes)
        return false;
    // Past the window name and the colour map.
    const long rest = long(header[kHeaderSize]) - long(sizeof bytes) + long(header[kColours]) * 12;
    // A pipe cannot seek, so the bytes are read and dropped. A header size of 107 with 256 colours
    // of 12 bytes each skips 7 + 3072 = 3079 bytes.
    for (long i = 0; i < rest; ++i)
        if (std::fgetc(in) == EOF)
            return false;
    return true;
}

// The number of zero bits below the mask's lowest set bit: 0xFF0000 gives 16. The test for a zero
// mask keeps the loop from running forever and gives 0.
int Shift(uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A 24- or 32-bit true-colour ZPixmap dump, as Xvfb's root window gives it.
Picture ReadXwd(FILE* in)
{
    uint32_t header[kXwdWords] = {};
    if (!ReadXwdHeader(in, header) || header[kFormat] != kZPixmap ||
        (header[kBitsPerPixel] != 32 && header[kBitsPerPixel] != 24))
        return Picture();
    Picture picture;
    picture.width = int(header[kWidth]);
    picture.height = int(header[kHeight]);
    picture.channels = 3;
    picture.samples.resize(size_t(picture.width) * picture.height * 3);
    // A full stored row, including any padding after the last pixel; reading only the pixels'
    // bytes would shift every later row.
    std::vector<uint8_t> line(header[kBytesPerLine]);
    const int bytesPerPixel = int(header[kBitsPerPixel] / 8);
    const uint32_t masks[3] = {header[kRedMask], header[kGreenMask], header[kBlueMask]};
    for (int y = 0; y < picture.height; ++y) {
        if (std::fread(line.data(), 1, line.size(), in) != line.size())
            return Picture();
        for (int x = 0; x < picture.width; ++x) {
            uint32_t value = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                // Byte order 0 puts the least significant byte first. Otherwise the index runs
                // backwards: in a 32-bit pixel, `b` 0 takes byte 3. Building the value by shifts
                // makes the result independent of the host's own byte order.
                const int index = header[kByteOrder] == 0 ? b : bytesPerPixel - 1 - b;
                value |= uint32_t(line[size_t(x * bytesPerPixel + index)]) << (8 * b);
            }
            uint8_t* pixel = &picture.samples[(size_t(y) * picture.width + x) * 3];
            // Taking the channels by mask gives red, green, blue order however the server lays
            // them out. The cast to a byte relies on masks at most eight bits wide.
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t((value & masks[c]) >> Shift(masks[c]));
        }
    }
    return picture;
}

}  // namespace

Picture CaptureScreen(std::string const& display)
{
    // `-silent` keeps xwd from ringing the bell at each capture. The display name goes into the
    // shell command unquoted, so it must be a plain one such as ":1".
    return ReadCommandOutput("xwd -root -silent -display " + display, ReadXwd);
}
