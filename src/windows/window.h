// The base window: one node of the window tree with its geometry, flags, input and drawing.
#pragma once

#include <cstdint>
#include <list>

#include "core/event.h"
#include "core/rect.h"
#include "core/str.h"

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowStyle;

// A window factory: a new default instance, as a TWindow pointer without its type.
typedef void* (*TWindowFactory)();

void* TWindowDynamicCreate();

// A visitor over the direct children of a window.
class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // True goes on to the next child; false ends the walk.
    virtual bool Process(TWindow* window) = 0;
};

class TWindow {
public:
    enum EFlags : uint32_t {
        kWindowModal = 0x1,
        kWindowFocusable = 0x2,
        kWindowStatic = 0x4,
        kWindowGroupStart = 0x8,
        kWindowShown = 0x100,
        kWindowCached = 0x400,
        kWindowOpaque = 0x800,
    };
    enum EDepth { kDepthBack = 0, kDepthFront = 1, kDepthForward = 2, kDepthBackward = 3, kDepthAbove = 4 };
    enum EDrawMode { kDrawAll = 0, kDrawCache = 1, kDrawOverCache = 2 };
    // Layout codes of the style coordinates.
    static constexpr int kCenter = 80000;
    static constexpr int kMax = 160000;
    // Alignment bits of the style tag "align".
    enum EAlign { kHAlignCenter = 1, kHAlignRight = 2, kVAlignCenter = 4, kVAlignBottom = 8 };

    typedef std::list<TWindow*> ChildList;
    typedef unsigned int (TWindow::*Extent)() const;

    TWindow();
    TWindow(TWindow const&) = delete;
    TWindow& operator=(TWindow const&) = delete;
    virtual ~TWindow();

    // Class identity: a concrete class's id is the address of its factory.
    static intptr_t ClassId();
    // A new window of a registered class; null for any other id.
    static TWindow* CreateFromId(intptr_t id);
    // Makes the factory known to CreateFromId; returns its id.
    static intptr_t RegisterFactory(TWindowFactory factory);
    template <class T>
    T* GetCast()
    {
        return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
    }

    virtual char const* GetTypeName() const { return "TWindow"; }
    virtual bool IsKindOf(intptr_t classId) const;
    // Called by AdoptChild when asked to notify; false refuses the adoption.
    virtual bool OnNewParent() { return true; }
    virtual void Init(TWindowStyle& style);
    virtual void PostChildrenInit(TWindowStyle& style);
    virtual void Draw() {}
    virtual void PostDraw() {}
    // True when Draw covers the whole window rectangle with opaque pixels.
    virtual bool DrawsOpaque() const { return false; }
    // True when drawing the window changes nothing but pixels, so it may be left out where it cannot be seen.
    virtual bool DrawsOnly() const { return false; }
    virtual bool AdoptChild(TWindow* child, bool notify);
    virtual void OrphanChild(TWindow* child);
    virtual void OnParentModalPopped() {}
    virtual void SetScroll(float, float) {}
    virtual bool OnMessage(TMessage*) { return false; }
    // The animation step; false ends the animation task.
    virtual bool OnTaskAnimate() { return false; }
    virtual bool OnMouseDown(TPoint const&) { return false; }
    virtual bool OnExtendedMouseEvent(TPoint const&, TEvent::ExtendedMouseEvents) { return false; }
    virtual bool OnMouseUp(TPoint const&) { return false; }
    virtual bool OnMouseMove(TPoint const&) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool CanAcceptFocus() { return false; }
    virtual bool OnChar(char) { return false; }
    virtual bool OnKeyDown(char, unsigned int) { return false; }
    virtual bool OnKeyUp(char) { return false; }
    virtual bool OnMouseHover(TPoint const& point);
    virtual void OnSetFocus(TWindow*) {}
    virtual void OnKillFocus(TWindow*) {}
    virtual bool Init() { return false; }

    TWindow* GetParent() const { return mParent; }
    ChildList const& GetChildren() const { return mChildren; }
    str const& GetName() const { return mName; }
    void SetName(str const& name) { mName = name; }
    uint32_t GetFlags() const { return mFlags; }
    uintptr_t GetWindowId() const { return mWindowId; }
    // The id as messages name it: lower-case hexadecimal, right-aligned in 8 characters.
    str GetWindowIdText() const;
    TWindowAnim* GetAnim() const { return mAnim; }

    bool IsEnabled() const;
    // Replaces bits 8 to 15; the class bits of the low byte stay.
    void SetFlags(unsigned int flags);
    void SetWindowSize(unsigned int width, unsigned int height);
    void SetWindowPos(int x, int y);
    unsigned int GetWindowWidth() const;
    unsigned int GetWindowHeight() const;
    void GetClientRect(TRect* rect) const;
    void GetWindowRect(TRect* rect) const;
    // True when the window draws opaque pixels over all of rect (screen pixels); its children may draw over them.
    bool Hides(TRect const& rect) const;
    TRect const& GetRect() const { return mRect; }
    void ClientToScreen(TPoint* point) const;
    void ScreenToClient(TPoint* point) const;
    TModalWindow* FindParentModal() const;

    // Depth -1 searches the whole subtree.
    TWindow* GetChildWindow(str const& name, int depth = -1);
    void ForEachChild(TWindowSpider* spider, bool backToFront = false);
    TWindow* NextChildWindowFromPoint(TPoint const& point, ChildList::const_iterator from);
    TWindow* ChildWindowFromPoint(TPoint const& point, int depth = -1);

    void HandleEvent(TEvent const& event, bool focusDone);
    // Takes the message: it is handled, handed to the script or deleted.
    void SendWindowMessage(TMessage* message);
    bool DoDraw(EDrawMode mode);

    void DestroyAllChildren();
    void FitToChildren();
    void SetWindowDepth(EDepth depth);
    void SetWindowDepth(TWindow* sibling);
    void FixSize(int* pos, int* size, Extent extent, bool centre, bool far, bool literalNegative) const;
    void SizeAndPositionFromStyle(TWindowStyle& style);

    // The window must be, or lie inside, a modal window; null otherwise.
    TWindowAnim* GetWindowAnim();
    void StartWindowAnimation(int delay, bool repeat, bool fromNow, bool catchUp);
    void StopWindowAnimation();

protected:
    TWindow* mParent = nullptr;
    ChildList mChildren;
    TRect mRect;
    str mName;
    uint32_t mFlags = kWindowShown;
    uintptr_t mWindowId;
    TWindowAnim* mAnim = nullptr;

private:
    friend class TWindowAnim;

    void _SetWindowDepth(EDepth depth, TWindow* sibling);
    // Brings the nearest modal ancestor's opaque set up to date: the window joins it when it is
    // opaque and has the size of the cover window.
    void UpdateOpaque(TWindow const* cover);
    void DeliverUnhandled(TEvent const& event, bool focusDone);
    TWindow const* FrontmostCover(TRect const& clip) const;

    static uintptr_t sWindowId;
};
