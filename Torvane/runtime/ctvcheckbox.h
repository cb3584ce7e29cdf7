// The engine's check box: a two-pattern box (unchecked, checked) with a caption in a bitmap font.
#pragma once

#include <memory>
#include <string>

#include "Torvane/runtime/ctvwindow.h"

class CTVAnimation;
class CTVFont;
class CTVTexture;

class CTVCheckBox : public CTVWindow {
public:
    // Longer captions are cut.
    static constexpr size_t kCaptionCharacters = 130;

    CTVCheckBox();
    ~CTVCheckBox() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVCheckBox"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    void CancelPress() override { mPressed = false; }

    // The four used-area values are clamped below at 0 and truncated.
    void SetCheckBoxImage(std::shared_ptr<CTVTexture> texture, unsigned patternWidth, unsigned patternHeight, float x,
                          float y, float width, float height);
    CTVAnimation* GetBoxImage() const { return mBoxImage.get(); }
    // Sets the state without calling the click callback.
    void SetChecked(bool checked) { mChecked = checked; }
    bool GetChecked() const { return mChecked; }
    void SetOnClick(void (*callback)()) { mOnClick = callback; }
    void SetFontSize(unsigned char size) { mFontSize = size; }
    void SetTextOffset(float x, float y);
    void SetFont(std::shared_ptr<CTVFont> font) { mFont = std::move(font); }
    void SetCaption(char const* text);
    char const* GetCaption() const { return mCaption.c_str(); }

private:
    std::unique_ptr<CTVAnimation> mBoxImage;
    bool mPressed = false;
    std::string mCaption;
    void (*mOnClick)() = nullptr;
    unsigned char mFontSize = 24;
    bool mChecked = false;
    std::shared_ptr<CTVFont> mFont;
    float mTextOffsetX = 0, mTextOffsetY = 0;
};

void* CTVCheckBoxDynamicCreate();
