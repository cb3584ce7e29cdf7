// MVC4 vector fonts: glyph lookup, per-glyph metrics and the font's line metrics.
#pragma once

#include <cstddef>
#include <cstdint>

// The built-in font, generated at build time from an outline font.
extern unsigned char const kDefaultFont[];
extern std::size_t const kDefaultFontSize;

// Shares of the line height given to leading above the ascent and below the descent.
extern float gLSTop;
extern float gLSBot;

class TMvecFont {
public:
    // Takes ownership of an MVC4 image of `size` bytes (allocated with new[]). Data that is not a
    // complete, consistent MVC4 image gives an empty font.
    TMvecFont(unsigned char* data, std::size_t size);
    ~TMvecFont();
    TMvecFont(TMvecFont const&) = delete;
    TMvecFont& operator=(TMvecFont const&) = delete;

    int GetGlyphIndex(unsigned long code) const;
    // The glyph's program, or null outside the font; it runs at most GetGlyphDataSize bytes.
    unsigned char const* GetGlyphData(int index) const;
    std::size_t GetGlyphDataSize(int index) const;
    float GetGlyphMinX(int index) const;
    float GetGlyphMaxX(int index) const;
    float GetGlyphAdvance(int index) const;
    float GetGlyphScaleY(int index) const;
    int GetGlyphCount() const { return int(mGlyphCount); }

    float GetAscent() const { return mAscent; }
    float GetDescent() const { return mDescent; }
    float GetLeading(bool top) const;
    static float GetLinePercent();
    bool GetForceBold() const { return mForceBold != 0; }
    float GetBoldScale() const { return mBoldScale; }

private:
    // The stored value of a field of a glyph record, in font units.
    float RecordUnits(int index, int offset) const;
    int16_t RecordShort(int index, int offset) const;
    uint32_t RecordWord(int index, int offset) const;
    bool Validate() const;
    void ComputeMetrics();

    unsigned char* mData;
    std::size_t mSize;
    uint32_t mGlyphCount = 0;
    uint32_t* mCodes = nullptr;
    float* mScaleY = nullptr;
    float mAscent = 0;
    float mDescent = 0;
    uint8_t mForceBold = 0;
    float mBoldScale = 1.0f;
};
