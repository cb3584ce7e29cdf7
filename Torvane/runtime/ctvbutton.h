// The engine's push button: one sprite sheet with normal, hovered, pressed and disabled patterns,
// callbacks for hover, press, release and click, and an optional keyboard shortcut.
#pragma once

#include <memory>

#include "Torvane/runtime/ctvwindow.h"

class CTVAnimation;
class CTVTexture;

class CTVButton : public CTVWindow {
public:
    explicit CTVButton(std::shared_ptr<CTVTexture> texture);
    ~CTVButton() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVButton"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    // The engine calls it when the mouse has left a listener: a pressed button counts as released.
    bool OnMouseLeave() override;
    void CancelPress() override;
    // Enabling registers the shortcut again; disabling removes it.
    void Enable() override;
    void Disable() override;

    void SetGraphic(std::shared_ptr<CTVTexture> texture);
    // Still owned by the button.
    CTVAnimation* GetImageSet() const { return mImageSet.get(); }
    void SetNormalID(unsigned id) { mNormalId = id; }
    void SetMouseoverID(unsigned id) { mMouseoverId = id; }
    void SetMousedownID(unsigned id) { mMousedownId = id; }
    void SetDisabledID(unsigned id) { mDisabledId = id; }
    void SetonMouseOver(void (*callback)(TPoint const&)) { mOnMouseOver = callback; }
    void SetonMouseDown(void (*callback)(TPoint const&, bool)) { mOnMouseDown = callback; }
    // The flag is true for a release on the button, false when the release went to another window.
    void SetonMouseUp(void (*callback)(TPoint const&, bool)) { mOnMouseUp = callback; }
    void SetonClick(void (*callback)());
    // Key codes as key events carry them (letters in upper case); 0 removes the shortcut.
    void SetShortcutKey(char key);
    // The modifier word the key-up must carry exactly: 1 Shift, 2 Control, 4 Option.
    void SetShortcutFlags(unsigned flags);
    bool IsHovered() const { return mHovered; }
    bool IsPressed() const { return mPressed; }

private:
    void RegisterShortcut();
    void UnregisterShortcut();
    TPoint DesignPoint(TPoint const& point) const;

    std::unique_ptr<CTVAnimation> mImageSet;
    bool mHovered = false;
    bool mPressed = false;
    unsigned mNormalId = 0, mMouseoverId = 1, mMousedownId = 2, mDisabledId = 3;
    void (*mOnMouseOver)(TPoint const&) = nullptr;
    void (*mOnMouseDown)(TPoint const&, bool) = nullptr;
    void (*mOnMouseUp)(TPoint const&, bool) = nullptr;
    void (*mOnClick)() = nullptr;
    TPoint mLastPoint;
    char mShortcutKey = 0;
    unsigned mShortcutFlags = 0;
};

void* CTVButtonDynamicCreate();
