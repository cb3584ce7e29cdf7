// Float colours and the packed 32-bit pixel: alpha in the top byte, then red, green, blue.
#pragma once

#include <cstdint>

// Holds colours in two forms: four floats, and one 32-bit word that the accessors unpack by shift
// and mask. Converting from the float form scales by 255 and truncates, so (1, 0.5, 0, 1) becomes
// 0xffff7f00.
struct TColor {
    float r = 0, g = 0, b = 0, a = 0;

    TColor() = default;
    TColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

class TColor32 {
public:
    TColor32() = default;
    TColor32(unsigned int word) : mWord(word) {}
    // The casts widen each byte before shifting; an alpha of 128 or more shifted by 24 would
    // overflow a plain int.
    TColor32(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
        : mWord(uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue) {}
    TColor32(TColor const& c);

    uint32_t Word() const { return mWord; }
    unsigned char Alpha() const { return mWord >> 24; }
    unsigned char Red() const { return (mWord >> 16) & 0xff; }
    unsigned char Green() const { return (mWord >> 8) & 0xff; }
    unsigned char Blue() const { return mWord & 0xff; }
    void SetAlpha(unsigned char alpha) { mWord = (mWord & 0x00ffffffu) | uint32_t(alpha) << 24; }

    bool operator==(TColor32 const& o) const { return mWord == o.mWord; }
    bool operator!=(TColor32 const& o) const { return mWord != o.mWord; }

private:
    uint32_t mWord = 0;
};
