// YCbCr-to-BGRA conversion with libjpeg's fixed-point tables, built once.
#include "image/jpegcolor.h"

#include <cstdint>

namespace {

// Converts rows of samples to BGRA by adding table values to the brightness, which saves
// multiplying for each pixel. The tables are built on first use and only read afterwards.
struct TYccTables {
    int crToRed[256];
    int cbToBlue[256];
    int32_t crToGreen[256];
    int32_t cbToGreen[256];
};

// Scaled by 65536; the green terms stay scaled and carry the rounding half.
TYccTables build_ycc_rgb_table()
{
    TYccTables t;
    for (int i = 0; i < 256; ++i) {
        int32_t x = i - 128;
        t.crToRed[i] = (91881 * x + 32768) >> 16;
        t.cbToBlue[i] = (116130 * x + 32768) >> 16;
        t.crToGreen[i] = -46802 * x;
        // The rounding half sits in one green table only, since the two are added before the
        // shift.
        t.cbToGreen[i] = -22554 * x + 32768;
    }
    return t;
}

const TYccTables& Tables()
{
    // Decoding threads may get here together; the language lets one build the tables while the
    // others wait.
    static const TYccTables tables = build_ycc_rgb_table();
    return tables;
}

unsigned char Clamp(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : static_cast<unsigned char>(value);
}

}  // namespace

void ycc_rgb_convert(const unsigned char* ycc, unsigned count, unsigned char* bgra)
{
    const TYccTables& t = Tables();
    for (unsigned i = 0; i < count; ++i, ycc += 3, bgra += 4) {
        int y = ycc[0], cb = ycc[1], cr = ycc[2];
        // Sums can leave 0 to 255: Y 76, Cb 85, Cr 255 gives blue 0, green 0 and red 254.
        bgra[0] = Clamp(y + t.cbToBlue[cb]);
        bgra[1] = Clamp(y + ((t.cbToGreen[cb] + t.crToGreen[cr]) >> 16));
        bgra[2] = Clamp(y + t.crToRed[cr]);
        bgra[3] = 255;
    }
}

void gray_rgb_convert(const unsigned char* grey, unsigned count, unsigned char* bgra)
{
    for (unsigned i = 0; i < count; ++i, bgra += 4) {
        bgra[0] = bgra[1] = bgra[2] = grey[i];
        bgra[3] = 255;
    }
}
