// MVC4 fonts from arbitrary bytes: the checks and the metrics of every glyph.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/mvecfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* bytes = new unsigned char[size + 1];
    std::memcpy(bytes, data, size);
    TMvecFont font(bytes, size);
    for (int i = -1; i <= font.GetGlyphCount(); ++i) {
        font.GetGlyphData(i);
        font.GetGlyphDataSize(i);
        font.GetGlyphScaleY(i);
        font.GetGlyphAdvance(i);
    }
    font.GetGlyphIndex('W');
    return 0;
}
