// Reading one character of marked-up text. A truncated or malformed UTF-8 sequence reads as its
// lead byte alone, so Latin-1 text still shows, and nothing is read past the end.
#include "text/textdecode.h"

namespace {

TDecodedChar DecodeUtf8(unsigned char const* p, int available)
{
    unsigned lead = p[0];
    int extra = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    if (extra >= available)
        return TDecodedChar{lead, 1};
    uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return TDecodedChar{lead, 1};
        code = code << 6 | (p[i] & 0x3Fu);
    }
    return TDecodedChar{code, 1 + extra};
}

} // namespace

TDecodedChar DecodeTextChar(char const* text, int length, int pos)
{
    if (pos >= length)
        return TDecodedChar{};
    auto const* p = reinterpret_cast<unsigned char const*>(text + pos);
    int available = length - pos;
    if (p[0] == '\\') {
        // A final backslash escapes nothing and ends the text.
        if (available < 2)
            return TDecodedChar{};
        TDecodedChar escaped = DecodeUtf8(p + 1, available - 1);
        escaped.bytes += 1;
        return escaped;
    }
    return DecodeUtf8(p, available);
}
