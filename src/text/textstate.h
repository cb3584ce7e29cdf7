// The parser state of marked-up text: font, style, alignment, link and outline, changed by tags.
#pragma once

#include "core/str.h"

struct TFontEntry {
    str face;
    int size = 0;
    float color[4] = {0, 0, 0, 0};
};

class TTextState {
public:
    static const int kStackSize = 32;
    // A tag's stored characters; the value buffer of GetAttribute holds one more.
    static const int kTagLength = 128;

    void Reset();

    // Parses the tag at `text`, applying its effect. False when the text holds no complete tag.
    bool ParseTag(char const* text, int* consumed, bool* lineBreak, int* pad, bool* cursor, bool* alignChanged,
                  int* tab);
    // The value of attribute `name` in a copied tag; `value` must hold kTagLength + 1 bytes.
    static bool GetAttribute(char const* tag, char const* name, char* value);

    TFontEntry& Font() { return mFonts[mFontDepth < kStackSize ? mFontDepth : kStackSize - 1]; }
    TFontEntry const& Font() const { return mFonts[mFontDepth < kStackSize ? mFontDepth : kStackSize - 1]; }
    // -1 when no alignment tag stands: the graphic's own flags apply.
    int Alignment() const { return mAlign[mAlignDepth < kStackSize ? mAlignDepth : kStackSize - 1]; }

    TFontEntry mFonts[kStackSize];
    int mFontDepth = 0;
    uint8_t mBold = 0, mItalic = 0, mUnderline = 0;
    int mAlign[kStackSize] = {-1};
    int mAlignDepth = 0;
    str mLinkId;
    float mLinkColor[4] = {0, 0, 0, 0};
    float mOutlineSize = 0;
    float mOutlineColor[4] = {0, 0, 0, 0};

private:
    void PushFont(char const* tag);
    void PushAlignment(int alignment);
    void PopAlignment();
};
