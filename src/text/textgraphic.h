// Marked-up text laid out in a box: runs of one style, wrapped lines, alignment, drawing and link picks.
#pragma once

#include <memory>
#include <vector>

#include "core/color.h"
#include "core/rect.h"
#include "core/str.h"
#include "text/textstate.h"

// Pixel and quarter positions round half away from zero.
int RoundHalfAway(float v);

class TFontData;
class TKsMiniVecDraw;
class TMvecFont;
class TTexture;

struct TTextRun {
    TMvecFont* font = nullptr;
    float scale = 0;
    int size = 0;
    int rise = 0;
    // The font asked for, when this run is drawn in the fallback font.
    TMvecFont* requested = nullptr;
    float color[4] = {0, 0, 0, 0};
    uint8_t bold = 0, italic = 0, underline = 0, cursor = 0;
    int first = 0, last = -2;
    int startX = 0, endX = 0;
    str linkId;
    float linkColor[4] = {0, 0, 0, 0};
    float outlineSize = 0;
    float outlineColor[4] = {0, 0, 0, 0};
    int tab = 0;
    // Quarter-pixel pen where the run's first glyph is drawn, and the sum of its advances.
    float glyphPen = 0;
    float advance = 0;
};

struct TTextLine {
    int height = 0;
    int rise = 0;
    int anchorX = 0;
    float xOffset = 0;
    std::vector<TTextRun> runs;
};

class TTextGraphic {
public:
    // Layout flags.
    enum : unsigned { kCenter = 1, kRight = 2, kVCenter = 4, kBottom = 8 };

    static TTextGraphic* Create(str text, unsigned width, unsigned height, unsigned flags, char const* face,
                                unsigned size, TColor const& colour);
    void Destroy();

    void SetText(str text);
    str GetText() const { return mText; }
    void SetRotation(float degrees, int originX, int originY);
    void RenderText();
    void Draw(TRect const& box, float scale, int lineSpacing, float alpha, std::shared_ptr<TTexture> target);
    str Pick(TPoint const& point, int lineSpacing) const;
    bool Rollover(TPoint const* point, int lineSpacing);
    int GetLineCount() const { return int(mLines.size()); }
    int GetMaxScroll(float scale, int lineSpacing) const;

    void SetScroll(float lines) { mScroll = lines; }
    float GetScroll() const { return mScroll; }
    void SetCopyPixels(bool on) { mCopyPixels = on; }
    void SetAccumulateAlpha(bool on) { mAccumulateAlpha = on; }
    std::vector<std::shared_ptr<TTextLine>> const& GetLines() const { return mLines; }
    int GetTotalHeight() const { return mTotalHeight; }
    int GetVerticalAnchor() const { return mAnchorY; }
    float GetYOffset() const { return mYOffset; }

    // The vector-font cache: the platform's, or the text layer's own before a platform exists.
    static TFontData* GetFontData();

    static bool mLegacyLineWrap;

private:
    TTextGraphic(unsigned width, unsigned height, unsigned flags, str face, unsigned size, TColor const& colour);
    ~TTextGraphic() = default;

    class Layout;
    void DrawRun(TKsMiniVecDraw* draw, TTextRun const& run, float x, float y, float scale, float alpha,
                 float viewportScale, std::shared_ptr<TTexture> const& target);

    str mText;
    TTextState mState;
    int mLeftmost = 0;
    int mAnchorY = 0;
    int mWidest = 0;
    int mTotalHeight = 0;
    int mWidth, mHeight;
    float mRotCos = 1, mRotSin = 0;
    int mRotOriginX = 0, mRotOriginY = 0;
    uint8_t mCopyPixels = 0, mAccumulateAlpha = 0;
    std::vector<std::shared_ptr<TTextLine>> mLines;
    str mFace;
    int mSize;
    TColor mColor;
    float mScroll = 0;
    float mYOffset = 0;
    str mHoverLink;
    unsigned mFlags;
    bool mSpriteRender = false;
};
