// Base64 decoding by table, group by group.
#include "core/base64.h"

#include <string>

// Turns Base64 text into bytes, four characters to three, looking each character up in this table.
// Callers size the output with Base64DecodeGetLength first, because Base64Decode writes whole
// groups and only its return value leaves out the padding.
const unsigned char BASE64_DECODE_TABLE[128] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,  62, 255, 255, 255,  63,
     52,  53,  54,  55,  56,  57,  58,  59,  60,  61, 255, 255, 255,  64, 255, 255,
    255,   0,   1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,
     15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25, 255, 255, 255, 255, 255,
    255,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
     41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51, 255, 255, 255, 255, 255,
};

namespace {

// The table covers 7-bit characters only, so bytes from 128 up are answered here instead of
// indexing past its end.
unsigned char ValueOf(unsigned char c)
{
    return c < 128 ? BASE64_DECODE_TABLE[c] : 255;
}

}  // namespace

// Rounds up to whole groups: 5 characters count as two groups and need 6 bytes.
unsigned long Base64DecodeGetLength(unsigned long length)
{
    return (length + BASE64_DECODE_INPUT - 1) / BASE64_DECODE_INPUT * BASE64_DECODE_OUTPUT;
}

unsigned long Base64Decode(void* out, const void* in, unsigned long length)
{
    const unsigned char* text = static_cast<const unsigned char*>(in);
    std::string padded;
    // Completes the last group in a copy, so the loop can read four characters each time; 6
    // characters gain two "=".
    if (length % BASE64_DECODE_INPUT != 0) {
        padded.assign(reinterpret_cast<const char*>(text), length);
        padded.append(BASE64_DECODE_INPUT - length % BASE64_DECODE_INPUT, '=');
        text = reinterpret_cast<const unsigned char*>(padded.data());
        length = padded.size();
    }
    unsigned char* bytes = static_cast<unsigned char*>(out);
    unsigned long count = 0;
    for (unsigned long group = 0; group < length; group += BASE64_DECODE_INPUT) {
        const unsigned char* c = text + group;
        unsigned v0 = ValueOf(c[0]), v1 = ValueOf(c[1]), v2 = ValueOf(c[2]), v3 = ValueOf(c[3]);
        unsigned char* o = bytes + group / BASE64_DECODE_INPUT * BASE64_DECODE_OUTPUT;
        o[0] = static_cast<unsigned char>((v0 << 2) | (v1 >> 4));
        o[1] = static_cast<unsigned char>((v1 << 4) | (v2 >> 2));
        o[2] = static_cast<unsigned char>((v2 << 6) | v3);
        count += BASE64_DECODE_OUTPUT;
        // All three bytes were written; padding only lowers the count. "QQ==" has values 16, 16,
        // 64, 64: the first byte is 65 and the count is 1.
        if (c[3] == '=') {
            --count;
            if (c[2] == '=')
                --count;
        }
    }
    return count;
}
