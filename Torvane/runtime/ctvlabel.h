// The label: an engine window showing one caption in a bitmap font, optionally as money.
#pragma once

#include <memory>

#include "Torvane/runtime/ctvwindow.h"

class CTVFont;

class CTVLabel : public CTVWindow {
public:
    // Captions hold at most this many bytes; longer ones are cut.
    static constexpr unsigned kCaptionBytes = 511;

    explicit CTVLabel(char const* caption);
    ~CTVLabel() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVLabel"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;

    // A size of 0 takes the font's native size.
    void SetFont(std::shared_ptr<CTVFont> font, unsigned size);
    std::shared_ptr<CTVFont> GetFont() const { return mFont; }
    unsigned GetFontSize() const { return mFontSize; }
    // Null empties the caption.
    void SetCaption(char const* text);
    char const* GetCaption() const { return mCaption; }
    void SetCaptionAutoFormat(bool on);
    void SetAlignment(unsigned alignment) { mAlignment = alignment; }
    // Rewrites the caption as money: "$1,234.50", "$-1,234.50".
    void FormatCaption();

private:
    std::shared_ptr<CTVFont> mFont;
    unsigned mFontSize = 0;
    char mCaption[kCaptionBytes + 1] = {};
    bool mAutoFormat = false;
    unsigned mAlignment = 0;
};

void* CTVLabelDynamicCreate();
