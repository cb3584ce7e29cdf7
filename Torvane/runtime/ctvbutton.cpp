// The engine's push button: hover through the mouse listeners, press and release, and the shortcut.
#include "Torvane/runtime/ctvbutton.h"

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/screen.h"

// Drives a push button from mouse and key events and paints the pattern that matches its state. A
// move marks it hovered and makes it a mouse listener, a press claims the release with TakePress,
// and the release runs the release callback and then the click callback. Leaving ends the hover
// and goes through the same release path, while a cancelled press skips the click. The shortcut is
// registered with the click callback itself, so a change of key, flags or callback registers it
// again.
void* CTVButtonDynamicCreate() { return static_cast<TWindow*>(new CTVButton(nullptr)); }

// The static registers the factory once, on the first call; later calls return the same id.
intptr_t CTVButton::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVButtonDynamicCreate);
    return id;
}

bool CTVButton::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVButton::CTVButton(std::shared_ptr<CTVTexture> texture) : mImageSet(new CTVAnimation)
{
    SetGraphic(std::move(texture));
}

// The key event and the mouse listener were both registered with this object's pointer, so they
// have to go before the button does.
CTVButton::~CTVButton()
{
    UnregisterShortcut();
    UnregisterMouseListener(this);
    mImageSet.reset();
}

void CTVButton::SetGraphic(std::shared_ptr<CTVTexture> texture) { mImageSet->SetImage(std::move(texture)); }

void CTVButton::RegisterShortcut()
{
    if (mShortcutKey != 0)
        RegisterKeyEvent(mOnClick, mShortcutKey, mShortcutFlags, this, false);
}

void CTVButton::UnregisterShortcut()
{
    if (mShortcutKey != 0)
        UnregisterKeyEvent(mShortcutKey, false);
}

void CTVButton::SetonClick(void (*callback)())
{
    mOnClick = callback;
    RegisterShortcut();
}

void CTVButton::SetShortcutKey(char key)
{
    // Unregistering goes by the stored key, so it must come before the new key is stored, or the
    // old one would stay registered.
    UnregisterShortcut();
    mShortcutKey = key;
    RegisterShortcut();
}

void CTVButton::SetShortcutFlags(unsigned flags)
{
    mShortcutFlags = flags;
    RegisterShortcut();
}

void CTVButton::Enable()
{
    CTVWindow::Enable();
    RegisterShortcut();
}

void CTVButton::Disable()
{
    CTVWindow::Disable();
    UnregisterShortcut();
}

void CTVButton::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    mImageSet->SetColor(red, green, blue, alpha);
    // Disabled wins over pressed, and pressed over hovered. An id at or past the sheet's pattern
    // count paints nothing.
    const unsigned pattern = !IsEnabled() ? mDisabledId : mPressed ? mMousedownId : mHovered ? mMouseoverId : mNormalId;
    TRect client;
    GetClientRect(&client);
    mImageSet->Paint(0, 0, client.right, client.bottom, int(pattern), 0, 0, 0.0f, false, false);
}

TPoint CTVButton::DesignPoint(TPoint const& point) const { return TPoint(ToDesignX(point.x), ToDesignY(point.y)); }

bool CTVButton::OnMouseMove(TPoint const& point)
{
    RegisterMouseListener(this);
    mHovered = true;
    // Kept because OnMouseLeave and CancelPress receive no point of their own.
    mLastPoint = point;
    if (mOnMouseOver)
        mOnMouseOver(DesignPoint(point));
    return true;
}

bool CTVButton::OnMouseDown(TPoint const& point)
{
    // A second press while the button is held is swallowed, so the press callback runs once per
    // press.
    if (mPressed)
        return true;
    mPressed = true;
    TakePress(this);
    if (mOnMouseDown)
        mOnMouseDown(DesignPoint(point), true);
    return true;
}

bool CTVButton::OnMouseUp(TPoint const& point)
{
    // The state is saved and cleared before the callbacks run, so they already see the button as
    // released. A release without a press calls neither of them.
    const bool wasPressed = mPressed;
    mPressed = false;
    EndPress(this);
    if (wasPressed) {
        if (mOnMouseUp)
            mOnMouseUp(DesignPoint(point), true);
        if (mOnClick)
            mOnClick();
    }
    return true;
}

// The release callback still ends what the press began, told by false that it was no click.
void CTVButton::CancelPress()
{
    if (!mPressed)
        return;
    mPressed = false;
    if (mOnMouseUp)
        mOnMouseUp(DesignPoint(mLastPoint), false);
}

bool CTVButton::OnMouseLeave()
{
    mHovered = false;
    UnregisterMouseListener(this);
    return OnMouseUp(mLastPoint);
}
