// Character references in XML text: escaping for the writer, decoding for the reader.
#include "files/xmlescape.h"

#include <cstring>
#include <string>

namespace {

// Converts between raw bytes and XML references, with one entity table serving both directions.
// xmlSafeString writes the references; ksDecodeReferences turns them back within the same buffer,
// and removeXMLEscapeChars wraps it for str values by working on a copy.
struct Entity {
    char character;
    char const* code;
};

// The codes leave out the "&", which the writer adds and the decoder has already passed.
constexpr Entity kEntities[] = {
        {'&', "amp;"}, {'<', "lt;"}, {'>', "gt;"}, {'"', "quot;"}, {'\'', "apos;"},
};

// The value of "&#...;" as atoi reads the digits, kept modulo 256.
unsigned char NumericValue(char const* digits, char const* end) {
    while (digits < end && (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))) ++digits;
    bool negative = false;
    if (digits < end && (*digits == '-' || *digits == '+')) negative = *digits++ == '-';
    unsigned value = 0;
    // Masking at each step cannot overflow and gives the same result as masking at the end: "300"
    // runs 3, 30, 44.
    for (; digits < end && *digits >= '0' && *digits <= '9'; ++digits) value = (value * 10 + (*digits - '0')) & 0xFF;
    return (unsigned char)(negative ? 0u - value : value);
}

}  // namespace

str xmlSafeString(char const* text) {
    std::string out;
    // Read as unsigned, so bytes above 127 compare as large values and get positive numbers: byte
    // 233 becomes "&#233;".
    for (auto const* p = reinterpret_cast<unsigned char const*>(text); *p; ++p) {
        char const* code = nullptr;
        for (Entity const& entity : kEntities) {
            if (*p == (unsigned char)entity.character) code = entity.code;
        }
        if (code) {
            out += '&';
            out += code;
        } else if (*p < 32 || *p > 127) {
            out += "&#" + std::to_string(*p) + ';';
        } else {
            out += char(*p);
        }
    }
    return str(out.data(), out.size());
}

int ksDecodeReferences(char* text, int length, bool* leading) {
    if (length <= 0 || !std::memchr(text, '&', size_t(length))) return length < 0 ? 0 : length;
    // A reference is longer than the byte it gives, so out never passes in and no unread byte is
    // overwritten.
    int out = 0;
    for (int in = 0; in < length;) {
        char const* rest = text + in + 1;
        int const left = length - in - 1;
        if (text[in] != '&') {
            text[out++] = text[in++];
            continue;
        }
        int consumed = 0;
        char value = 0;
        char const* semicolon = left > 0 && rest[0] == '#' ? static_cast<char const*>(std::memchr(rest, ';', left)) : nullptr;
        if (semicolon) {
            value = char(NumericValue(rest + 1, semicolon));
            consumed = int(semicolon - text) + 1 - in;
        } else {
            for (Entity const& entity : kEntities) {
                int const n = int(std::strlen(entity.code));
                if (n <= left && std::memcmp(rest, entity.code, n) == 0) {
                    value = entity.character;
                    // The 1 is for the "&": in "a&lt;b" four bytes are consumed and one is
                    // written, giving "a<b".
                    consumed = n + 1;
                    break;
                }
            }
        }
        if (!consumed) {
            text[out++] = text[in++];
            continue;
        }
        if (out == 0 && leading) *leading = true;
        if (value == 0) return out;
        // The decoded byte is not looked at again, so "&amp;lt;" gives "&lt;" and not "<".
        text[out++] = value;
        in += consumed;
    }
    return out;
}

void removeXMLEscapeChars(str& text, int* length, bool* leading) {
    // The count is held to the text's real length; a negative one turns into a large unsigned
    // value and also means the whole text.
    std::string bytes(text.c_str(), unsigned(*length) <= text.length() ? unsigned(*length) : text.length());
    int const decoded = ksDecodeReferences(bytes.data(), int(bytes.size()), leading);
    // An equal count means no reference was found, so text is left as it is, including anything
    // beyond length; callers go by the returned length.
    if (decoded != int(bytes.size())) text = str(bytes.data(), (unsigned long)decoded);
    *length = decoded;
}
