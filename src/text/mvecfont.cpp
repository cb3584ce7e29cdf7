// MVC4 vector fonts: the file is checked whole before any record is trusted.
#include "text/mvecfont.h"

#include <algorithm>
#include <cstring>

// Reads glyph metrics and programs out of an MVC4 image held in memory. The constructor validates
// the image, copies the character codes into an array for searching and derives ascent, descent
// and vertical scales once. Callers turn a code into an index with GetGlyphIndex and pass that
// index to the other lookups, which answer an index outside the font with a neutral value. The two
// leading shares below feed both the line metrics and the scales.
float gLSTop = 0.15f;
float gLSBot = 0.05f;

namespace {

const std::size_t kHeaderSize = 12;
const std::size_t kRecordSize = 18;
// One 128th: a stored 64 means 0.5.
const float kUnit = 0.0078125f;

enum RecordField { kCode = 0, kMinX = 4, kMaxX = 6, kMinY = 8, kMaxY = 10, kAdvance = 12, kOffset = 14 };

} // namespace

TMvecFont::TMvecFont(unsigned char* data, std::size_t size) : mData(data), mSize(size)
{
    // On failure the glyph count stays 0, so every code lookup gives -1; the data is still owned
    // and freed by the destructor.
    if (!Validate())
        return;
    mGlyphCount = uint32_t(mData[4] | (mData[5] << 8));
    mCodes = new uint32_t[mGlyphCount];
    mScaleY = new float[mGlyphCount];
    for (uint32_t i = 0; i < mGlyphCount; ++i)
        mCodes[i] = RecordWord(int(i), kCode);
    ComputeMetrics();
}

TMvecFont::~TMvecFont()
{
    delete[] mData;
    delete[] mCodes;
    delete[] mScaleY;
}

bool TMvecFont::Validate() const
{
    if (!mData || mSize < kHeaderSize || std::memcmp(mData, "MVC4", 4) != 0)
        return false;
    std::size_t count = mData[4] | (mData[5] << 8);
    if (mSize < kHeaderSize + kRecordSize * count)
        return false;
    const unsigned char* record = mData + kHeaderSize;
    for (std::size_t i = 0; i < count; ++i, record += kRecordSize) {
        uint32_t offset = uint32_t(record[kOffset] | record[kOffset + 1] << 8 | record[kOffset + 2] << 16 |
                                   uint32_t(record[kOffset + 3]) << 24);
        // Offsets count from the start of the image. Refusing one at or past the end leaves each
        // program at least one byte.
        if (offset >= mSize)
            return false;
    }
    return true;
}

int16_t TMvecFont::RecordShort(int index, int offset) const
{
    const unsigned char* p = mData + kHeaderSize + kRecordSize * std::size_t(index) + offset;
    return int16_t(p[0] | (p[1] << 8));
}

uint32_t TMvecFont::RecordWord(int index, int offset) const
{
    const unsigned char* p = mData + kHeaderSize + kRecordSize * std::size_t(index) + offset;
    return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

float TMvecFont::RecordUnits(int index, int offset) const
{
    if (index < 0 || uint32_t(index) >= mGlyphCount)
        return 0;
    return RecordShort(index, offset) * kUnit;
}

void TMvecFont::ComputeMetrics()
{
    int w = GetGlyphIndex(87);
    if (w >= 0) {
        // Y grows downward from the baseline, so the top of a glyph is negative and the sign is
        // turned.
        mAscent = -RecordUnits(w, kMinY);
    } else {
        // Without a "W" the tallest glyph sets the ascent.
        for (uint32_t i = 0; i < mGlyphCount; ++i)
            mAscent = std::max(mAscent, -RecordUnits(int(i), kMinY));
    }
    // Stops at the first code of 128 or more, relying on ascending codes. The underscore is left
    // out so that it can't deepen the descent.
    for (uint32_t i = 0; i < mGlyphCount && mCodes[i] < 128; ++i)
        if (mCodes[i] != 95)
            mDescent = std::max(mDescent, RecordUnits(int(i), kMaxY));

    // GetLeading reads both metrics, so they must be final here.
    float above = mAscent + GetLeading(true);
    float below = mDescent + GetLeading(false);
    for (uint32_t i = 0; i < mGlyphCount; ++i) {
        float up = above > 0 ? -RecordUnits(int(i), kMinY) / above : 0;
        float down = below > 0 ? RecordUnits(int(i), kMaxY) / below : 0;
        // Shrinks only glyphs that leave the line box: up 1.25 and down 0.5 give 0.8.
        mScaleY[i] = (up > 1 || down > 1) ? 1.0f / std::max(up, down) : 1.0f;
    }
}

int TMvecFont::GetGlyphIndex(unsigned long code) const
{
    // Binary search, so records must be in ascending code order.
    int low = 0, high = int(mGlyphCount) - 1;
    while (low <= high) {
        int probe = (low + high) / 2;
        if (mCodes[probe] == code)
            return probe;
        if (mCodes[probe] < code)
            low = probe + 1;
        else
            high = probe - 1;
    }
    return -1;
}

unsigned char const* TMvecFont::GetGlyphData(int index) const
{
    if (index < 0 || uint32_t(index) >= mGlyphCount)
        return nullptr;
    return mData + RecordWord(index, kOffset);
}

std::size_t TMvecFont::GetGlyphDataSize(int index) const
{
    if (index < 0 || uint32_t(index) >= mGlyphCount)
        return 0;
    // An upper bound reaching to the end of the image, not the program's own length.
    return mSize - RecordWord(index, kOffset);
}

float TMvecFont::GetGlyphMinX(int index) const { return RecordUnits(index, kMinX); }
float TMvecFont::GetGlyphMaxX(int index) const { return RecordUnits(index, kMaxX); }
float TMvecFont::GetGlyphAdvance(int index) const { return RecordUnits(index, kAdvance); }

float TMvecFont::GetGlyphScaleY(int index) const
{
    if (index < 0 || uint32_t(index) >= mGlyphCount)
        return 1.0f;
    return mScaleY[index];
}

float TMvecFont::GetLeading(bool top) const
{
    float s = gLSTop + gLSBot;
    // Solves for leading that is share s of the whole line. With shares 0.15 and 0.05 and glyph
    // height 1, leading is 0.25 of a 1.25 line, split into 0.1875 above and 0.0625 below.
    float leading = (mAscent + mDescent) * s / (1 - s);
    return (top ? gLSTop : gLSBot) * leading / s;
}

float TMvecFont::GetLinePercent()
{
    return 1 - gLSTop - gLSBot;
}
