// Tags of the text markup: copied, lowered outside attribute values, matched by their beginning.
#include "text/textstate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps the style in force at a point of marked-up text and changes it tag by tag. ParseTag copies
// one tag into a fixed buffer, finds its kind by the beginning of its name and reads attributes
// from the copy. Fonts and alignments go on stacks, so a closing tag brings back the previous one;
// bold, italic, underline, link and outline are single values that a closing tag clears. Line
// breaks, padding, tabs and the cursor are reported to the caller through the pointers instead of
// being kept here.
bool StartsWith(char const* text, char const* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// RRGGBB, or RRGGBBAA when `withAlpha` and eight digits are given; an optional leading "#".
void ParseColour(char const* text, bool withAlpha, float* out)
{
    if (*text == '#')
        ++text;
    int digits = 0;
    unsigned long value = 0;
    while (digits < 8 && HexDigit(text[digits]) >= 0)
        ++digits;
    bool alpha = withAlpha && digits == 8;
    // Fewer than six digits fill the colour from the blue end: "FF" gives full blue with no red or
    // green, and no digits give black.
    int used = alpha ? 8 : (digits < 6 ? digits : 6);
    for (int i = 0; i < used; ++i)
        value = value << 4 | unsigned(HexDigit(text[i]));
    // Puts six digits into the same layout as eight, with full alpha: FF8000 becomes FF8000FF.
    if (!alpha)
        value = value << 8 | 0xFF;
    out[0] = float((value >> 24) & 0xFF) / 255;
    out[1] = float((value >> 16) & 0xFF) / 255;
    out[2] = float((value >> 8) & 0xFF) / 255;
    out[3] = float(value & 0xFF) / 255;
}

// A whole number from an attribute value, held to a range that later arithmetic cannot overflow.
int Number(char const* value)
{
    // Reading stops at the first character that is not a digit, so "12px" gives 12; a value
    // without digits gives 0.
    long n = std::strtol(value, nullptr, 10);
    return int(std::max(-1000000L, std::min(1000000L, n)));
}

} // namespace

void TTextState::Reset()
{
    for (TFontEntry& entry : mFonts)
        entry = TFontEntry();
    mFontDepth = 0;
    mBold = mItalic = mUnderline = 0;
    for (int& a : mAlign)
        a = 0;
    // The bottom slot is what Alignment returns while nothing is pushed. It has to differ from 0,
    // which a left tag pushes.
    mAlign[0] = -1;
    mAlignDepth = 0;
    mLinkId = str();
    for (int i = 0; i < 4; ++i)
        mLinkColor[i] = mOutlineColor[i] = 0;
    mOutlineSize = 0;
}

bool TTextState::GetAttribute(char const* tag, char const* name, char* value)
{
    char const* at = std::strstr(tag, name);
    if (!at)
        return false;
    at += std::strlen(name);
    char const* open = std::strchr(at, '"');
    if (!open)
        open = std::strchr(at, '\'');
    if (!open)
        return false;
    // The value must end with the same kind of quote that opened it, or the attribute counts as
    // absent.
    char const* close = std::strchr(open + 1, *open);
    if (!close)
        return false;
    std::size_t length = std::size_t(close - open - 1);
    // A longer value is cut so that its terminator still fits the caller's buffer.
    if (length > std::size_t(kTagLength))
        length = kTagLength;
    std::memcpy(value, open + 1, length);
    value[length] = 0;
    return true;
}

void TTextState::PushFont(char const* tag)
{
    // Copied before the depth changes, because Font() reads the depth. The new entry starts as the
    // current font, so a tag that gives only a size keeps face and colour.
    TFontEntry copy = Font();
    ++mFontDepth;
    // The depth goes on counting past the last slot although nothing is stored, so each closing
    // tag still pairs with its own opening tag. Meanwhile Font() returns the last slot.
    if (mFontDepth >= kStackSize)
        return;
    mFonts[mFontDepth] = copy;
    char value[kTagLength + 1];
    if (GetAttribute(tag, "size", value))
        mFonts[mFontDepth].size = Number(value);
    if (GetAttribute(tag, "color", value))
        ParseColour(value, true, mFonts[mFontDepth].color);
    if (GetAttribute(tag, "face", value))
        mFonts[mFontDepth].face = value;
}

void TTextState::PushAlignment(int alignment)
{
    // Counts past the last slot in the same way as PushFont.
    ++mAlignDepth;
    if (mAlignDepth < kStackSize)
        mAlign[mAlignDepth] = alignment;
}

void TTextState::PopAlignment()
{
    // A closing tag without an opening one leaves the bottom slot in place.
    if (mAlignDepth > 0)
        --mAlignDepth;
}

bool TTextState::ParseTag(char const* text, int* consumed, bool* lineBreak, int* pad, bool* cursor,
                          bool* alignChanged, int* tab)
{
    *tab = 0;
    if (!text || text[0] != '<')
        return false;
    char tag[kTagLength + 1];
    int stored = 0, scanned = 0;
    bool quoted = false, keepCase = false;
    for (;;) {
        char c = text[scanned];
        // The text ended before the tag did: nothing has been applied and consumed is not set.
        if (c == 0)
            return false;
        // Leaves the last byte of the buffer for the terminator.
        if (stored == kTagLength)
            break;
        ++scanned;
        if (c == '"' || c == '\'')
            quoted = !quoted;
        // Spaces outside quotes are dropped, so size = "3" is stored as size="3".
        if (c == ' ') {
            keepCase = false;
            if (!quoted)
                continue;
        }
        if (c == '=')
            keepCase = true;
        tag[stored++] = keepCase ? c : char(std::tolower((unsigned char)c));
        if (c == '>')
            break;
    }
    tag[stored] = 0;
    *consumed = scanned;

    char const* name = tag + 1;
    char value[kTagLength + 1];
    // Names match by their beginning, so "br" has to be tested before "b", or a line break would
    // turn on bold.
    if (StartsWith(name, "br")) {
        *lineBreak = true;
        if (GetAttribute(tag, "pad", value))
            *pad = Number(value);
    } else if (StartsWith(name, "/p")) {
        *lineBreak = true;
    } else if (StartsWith(name, "a")) {
        if (GetAttribute(tag, "id", value))
            mLinkId = value;
        if (GetAttribute(tag, "color", value)) {
            ParseColour(value, false, mLinkColor);
            return true;
        }
        // Without a colour of its own the link takes the font colour of this moment; a font tag
        // inside the link does not change it.
        std::memcpy(mLinkColor, Font().color, sizeof mLinkColor);
    } else if (StartsWith(name, "/a")) {
        mLinkId = str();
        std::memcpy(mLinkColor, Font().color, sizeof mLinkColor);
    } else if (StartsWith(name, "b")) {
        mBold = 1;
    } else if (StartsWith(name, "/b")) {
        mBold = 0;
    } else if (StartsWith(name, "i")) {
        mItalic = 1;
    } else if (StartsWith(name, "/i")) {
        mItalic = 0;
    } else if (StartsWith(name, "u")) {
        mUnderline = 1;
    } else if (StartsWith(name, "/u")) {
        mUnderline = 0;
    } else if (StartsWith(name, "cursor")) {
        *cursor = true;
    } else if (StartsWith(name, "center")) {
        *alignChanged = true;
        // Alignments are 0 for left, 1 for centre and 2 for right.
        PushAlignment(1);
    } else if (StartsWith(name, "/center")) {
        *alignChanged = true;
        PopAlignment();
    } else if (StartsWith(name, "left")) {
        *alignChanged = true;
        PushAlignment(0);
    } else if (StartsWith(name, "right")) {
        *alignChanged = true;
        PushAlignment(2);
    } else if (StartsWith(name, "font")) {
        PushFont(tag);
    } else if (StartsWith(name, "/font")) {
        if (mFontDepth > 0)
            --mFontDepth;
    } else if (StartsWith(name, "outline")) {
        if (GetAttribute(tag, "color", value))
            ParseColour(value, false, mOutlineColor);
        // An outline without a size is 2 wide.
        mOutlineSize = GetAttribute(tag, "size", value) ? float(Number(value)) : 2.0f;
    } else if (StartsWith(name, "/outline")) {
        mOutlineSize = 0;
        for (float& c : mOutlineColor)
            c = 0;
    } else if (StartsWith(name, "tab")) {
        // Four units to one of pos: 50 gives 200.
        if (GetAttribute(tag, "pos", value))
            *tab = 4 * Number(value);
    } else if (StartsWith(name, "/left") || StartsWith(name, "/right")) {
        *alignChanged = true;
        PopAlignment();
    }
    // An unknown tag also counts as parsed, so it is consumed without effect.
    return true;
}
