// Bitmap fonts: ".fnt" glyph tables shared between the fonts of one file, text laid out in a
// bounds rectangle at any size and queued as glyph quads on the engine's quad batch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Torvane/runtime/fontinfo.h"
#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "graphics/renderer.h"

class CTVFont;

typedef void (*CTVCharSetup)(CTVChar&, unsigned x, unsigned index, CTVFont*, void*);
typedef void (*CTVCharDraw)(CTVChar&, float& x, float& y, unsigned index, CTVFont*, void*);

class CTVFont {
public:
    enum : unsigned { kCentreX = 1, kRight = 2, kCentreY = 4, kBottom = 8 };
    // Longer texts are cut: four vertices a glyph must stay addressable by 16-bit indices.
    static constexpr unsigned kMostCharacters = 16383;

    CTVFont();
    ~CTVFont();
    CTVFont(CTVFont const&) = delete;
    CTVFont& operator=(CTVFont const&) = delete;

    // Loads or shares the glyph table of file; a file that cannot be read gives a font that draws nothing.
    void Create(str file);
    // UTF-8, lines separated by byte 10; null drops the text.
    void SetText(char const* t);
    void SetBounds(TRect const& r);
    void SetFontSize(unsigned size);
    void SetAlignment(unsigned alignment);
    void SetColor(TColor32 const& colour);
    void SetOnCharSetup(CTVCharSetup fn, void* data);
    void SetOnCharDraw(CTVCharDraw fn, void* data);
    // out is left alone when the font has no such glyph.
    void GetCharInfo(unsigned short code, CTVChar& out) const;
    void UpdateTextData();
    void Draw();
    void DrawString(unsigned short size, char const* text, TRect const& bounds, TColor32 colour, unsigned alignment);
    void DrawStringFromLeft(unsigned short size, char const* text, TRect const& bounds, TColor32 colour);
    void AllocateBuffer(unsigned n);
    void FreeFontInfo();

    str const& GetName() const { return mName; }
    unsigned GetNativeSize() const { return mNativeSize; }
    unsigned GetFontSize() const { return mFontSize; }
    unsigned GetTextWidth() const { return mTextWidth; }
    unsigned GetTextHeight() const { return mTextHeight; }
    unsigned GetQuadCount() const { return mQuadCount; }
    unsigned GetCapacity() const { return mCapacity; }
    TTransformedLitVert const* GetVertices() const { return mVertices.data(); }

private:
    bool HasCallback() const { return mOnCharSetup || mOnCharDraw; }
    void Relayout();
    // Measures every line, records each character's glyph and returns the lines' start x.
    std::vector<float> MeasureLines(float scale);
    void BuildQuads(std::vector<float> const& lineStarts, float startY, float scale);

    str mName;
    TRenderer::EBlendMode mBlendMode = TRenderer::kBlendNormal;
    CTVFontInfo* mInfo = nullptr;
    std::vector<CTVChar const*> mTextGlyphs;
    unsigned mAlignment = 0;
    unsigned mNativeSize = 32;
    unsigned mFontSize = 32;
    unsigned mTextWidth = 0;
    unsigned mTextHeight = 0;
    unsigned mQuadCount = 0;
    TRect mBounds;
    bool mHasText = false;
    std::string mText;
    TColor32 mColour = TColor32(0xffffffffu);
    unsigned mCapacity = 0;
    std::vector<unsigned short> mIndices;
    std::vector<TTransformedLitVert> mVertices;
    CTVCharSetup mOnCharSetup = nullptr;
    CTVCharDraw mOnCharDraw = nullptr;
    void* mCallbackData = nullptr;
};
