// The engine window: a framework window placed in design units, with colour, alpha, show and
// hide, auto delete, a release callback and engine modality through a full-screen trap.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rect.h"
#include "core/str.h"
#include "windows/window.h"

class CTVWindow;

// A child visitor that calls a plain function with each child and a context pointer.
class CTVWindowSpider : public TWindowSpider {
public:
    bool Process(TWindow* w) override;

    void* data = nullptr;
    void (*function)(TWindow*, void*) = nullptr;
};

// An invisible full-screen window that swallows the mouse behind a modal engine window.
class CTVModalTrap : public TWindow {
public:
    CTVModalTrap() = default;
    ~CTVModalTrap() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVModalTrap"; }
    bool IsKindOf(intptr_t id) const override;

    bool OnMouseDown(TPoint const&) override { return true; }
    bool OnMouseUp(TPoint const&) override { return true; }
    bool OnMouseMove(TPoint const&) override { return true; }
    bool OnMouseHover(TPoint const&) override { return true; }

    CTVWindow* owner = nullptr;
};

class CTVWindow : public TWindow {
public:
    CTVWindow();
    ~CTVWindow() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVWindow"; }
    bool IsKindOf(intptr_t id) const override;
    bool AdoptChild(TWindow* child, bool animate) override;
    bool OnTaskAnimate() override;

    virtual void SetColor(float alpha, float red, float green, float blue);
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha();
    virtual void Enable();
    virtual void Disable();
    virtual void StartWindowAnimation(int ms, bool repeat, bool fromNow, bool catchUp);
    virtual void Pause();
    virtual void Unpause(int ms, bool repeat, bool fromNow, bool catchUp);
    virtual void BringToFront();
    virtual void SendToBack();
    virtual void SetBounds(int x, int y, unsigned w, unsigned h);
    virtual void SetBoundsRect(int l, int t, int r, int b);
    virtual void SetWindowSize(unsigned w, unsigned h);
    virtual void SetWindowPos(int x, int y);
    virtual void SetWindowPos(TPoint const& p);
    virtual TPoint const& GetWindowPos();
    virtual unsigned GetWindowWidth();
    virtual unsigned GetWindowHeight();
    virtual void GetClientRect(TRect* r);
    virtual void ClientToScreen(TPoint* p);
    virtual bool IsChild(TWindow* w);
    virtual void SetWindowDepth(TWindow::EDepth d);
    virtual void SetWindowDepth(TWindow* other);
    // A press this window took was released on another window: let it go without a click.
    virtual void CancelPress() {}

    void SetOnRelease(void (*callback)()) { mOnRelease = callback; }
    void UpdateBounds();
    void SetAutoDelete(bool on) { mAutoDelete = on; }
    void SetWindowName(str name) { mWindowName = name; }
    str const& GetWindowName() const { return mWindowName; }
    bool GetModal() const { return mModal; }
    void SetModal(bool modal);
    void SetDrawPosition();
    bool Equals(TWindow* w);
    CTVModalTrap* GetTrap() const { return mTrap; }
    TRect const& GetBounds() const { return mBounds; }

    static void SetChildrenAlpha(TWindow* child, void* parent);
    static void DisableChildren(TWindow* child, void* data);
    static void EnableChildren(TWindow* child, void* data);

protected:
    friend class CTVModalTrap;

    CTVModalTrap* mTrap = nullptr;
    TPoint mPosition;
    TRect mBounds;

public:
    // Read directly by subclasses when they draw.
    float red = 1, green = 1, blue = 1;
    float alpha = 1;

protected:
    bool mModal = false;
    void (*mOnRelease)() = nullptr;
    CTVWindowSpider mAlphaVisitor;
    bool mAutoDelete = false;
    str mWindowName;
};

void* CTVWindowDynamicCreate();
void* CTVModalTrapDynamicCreate();

// The traps of modal engine windows, bottom first; also their order among the root's children.
std::vector<CTVModalTrap*>& GetModalStack();
// Restores the order of the root's children: traps in stack order with their windows inside,
// the frame opener at the back and the frame closer in front.
void ArrangeModalWindows();
void SetModalDepth(CTVModalTrap* t, TWindow::EDepth d);
void SetModalDepth(CTVModalTrap* a, CTVModalTrap* b);
