// Conversion of float colours to packed pixels.
#include "core/color.h"

namespace {

// Scales to 0..255 and truncates; negative and not-a-number components give 0.
unsigned char toByte(float component) {
    float const scaled = component * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<unsigned char>(scaled);
}

}  // namespace

TColor32::TColor32(TColor const& c) : TColor32(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)) {}
