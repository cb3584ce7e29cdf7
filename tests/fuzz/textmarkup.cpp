// Layout of arbitrary marked-up text: the first byte picks the box width, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/textgraphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<char const*>(data + 1), size - 1);
    TTextGraphic::mLegacyLineWrap = (data[0] & 1) != 0;
    TTextGraphic* graphic = TTextGraphic::Create(str(text.c_str(), text.size()), data[0], 100, data[0] & 15u,
                                                 nullptr, 16, TColor(1, 1, 1, 1));
    graphic->Pick(TPoint(data[0], 10), 2);
    graphic->GetMaxScroll(1.0f, 2);
    graphic->Destroy();
    return 0;
}
