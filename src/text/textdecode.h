// Reading one character of marked-up text: UTF-8 with the backslash escape, never past the end.
#pragma once

#include <cstdint>

struct TDecodedChar {
    uint32_t code = 0;
    // Bytes consumed, the escape included; 0 at the end of the text.
    int bytes = 0;
};

TDecodedChar DecodeTextChar(char const* text, int length, int pos);
