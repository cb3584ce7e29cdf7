// Text windows: marked-up text in the window's box, scrolling, link highlights and link clicks.
#pragma once

#include <cstdint>

#include "core/color.h"
#include "windows/window.h"

class TTextGraphic;

void* TTextDynamicCreate();

class TText : public TWindow {
public:
    explicit TText(bool isStatic);
    ~TText() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TText"; }
    bool IsKindOf(intptr_t classId) const override;
    void Init(TWindowStyle& style) override;
    void Draw() override;
    void SetScroll(float fraction, float) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;
    virtual void SetText(str text);
    virtual str GetText();

    // Makes the text graphic for a window of a non-zero size; nothing otherwise.
    void Create(str text, unsigned int width, unsigned int height, unsigned int flags, char const* face,
                unsigned int size, TColor const& colour);
    TTextGraphic* GetGraphic() const { return mGraphic; }
    void SetLineSpacing(int spacing) { mLineSpacing = spacing; }

private:
    // The label as shown: looked up in the string table unless it is literal.
    static str TranslateLabel(str const& label);
    void ApplyRotation(float degrees, int originX, int originY, unsigned int align);

    TTextGraphic* mGraphic = nullptr;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    int mLineSpacing = 0;
    float mScrollMargin = 0.5f;
    str mPressedLink;
};
