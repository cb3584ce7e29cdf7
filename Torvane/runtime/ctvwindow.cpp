// The engine window base: design-unit geometry, colour and alpha, show and hide, modality.
#include "Torvane/runtime/ctvwindow.h"

#include <algorithm>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"
#include "windows/windowanim.h"
#include "windows/windowmanager.h"

namespace {

// Gives engine windows geometry in design units over a framework window kept in actual pixels, and
// passes alpha, showing and hiding on to children. Each window makes a trap of its own; while the
// window is modal, the trap is on the modal stack and stands for it when it is adopted, reordered
// or compared. Window and trap point at each other, so whichever goes first must clear the other's
// pointer. Setters convert on the way in and getters on the way out, while mBounds is a copy that
// UpdateBounds refreshes.
void InvalidateScreen()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

void RemoveFromModalStack(CTVModalTrap* trap)
{
    std::vector<CTVModalTrap*>& stack = GetModalStack();
    auto found = std::find(stack.begin(), stack.end(), trap);
    if (found != stack.end())
        stack.erase(found);
}

// Framework windows shown again by EnableChildren carry this mark while hidden.
constexpr unsigned kHiddenByParent = 0x200;

}  // namespace

bool CTVWindowSpider::Process(TWindow* w)
{
    if (function)
        function(w, data);
    return true;
}

void* CTVModalTrapDynamicCreate() { return static_cast<TWindow*>(new CTVModalTrap); }

intptr_t CTVModalTrap::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVModalTrapDynamicCreate);
    return id;
}

bool CTVModalTrap::IsKindOf(intptr_t id) const { return id == ClassId() || id == TWindow::ClassId(); }

// The owner forgets a trap that goes first, so it never deletes it a second time.
CTVModalTrap::~CTVModalTrap()
{
    // Taken off the stack first, so that no pointer to a dead trap stays there.
    RemoveFromModalStack(this);
    if (owner)
        owner->mTrap = nullptr;
}

void* CTVWindowDynamicCreate() { return static_cast<TWindow*>(new CTVWindow); }

intptr_t CTVWindow::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVWindowDynamicCreate);
    return id;
}

bool CTVWindow::IsKindOf(intptr_t id) const { return id == ClassId() || id == TWindow::ClassId(); }

CTVWindow::CTVWindow()
{
    mAlphaVisitor.data = this;
    mAlphaVisitor.function = SetChildrenAlpha;
    // Every window gets a trap, modal or not, but only SetModal puts it on the stack.
    mTrap = new CTVModalTrap;
    mTrap->TWindow::SetWindowSize(unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
    mTrap->owner = this;
    NameAfterAddress(mTrap);
    SetBounds(0, 0, unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
}

CTVWindow::~CTVWindow()
{
    // Called while the trap and the parent link are still in place; the parts of a derived class
    // are already gone by then.
    if (mOnRelease)
        mOnRelease();
    EndPress(this);
    UnregisterMouseListener(this);
    if (mTrap) {
        std::vector<CTVModalTrap*>& stack = GetModalStack();
        // A trap on the modal stack goes through the manager's SafeDestroyWindow when there is a
        // manager; an unused one is deleted directly. In both cases its owner is cleared first,
        // because its destructor would otherwise write into this window.
        if (mModal && std::find(stack.begin(), stack.end(), mTrap) != stack.end()) {
            RemoveFromModalStack(mTrap);
            if (GetParent() == mTrap)
                mTrap->OrphanChild(this);
            mTrap->owner = nullptr;
            if (TWindow* parent = mTrap->GetParent())
                parent->OrphanChild(mTrap);
            if (TWindowManager* manager = TWindowManager::GetInstance())
                manager->SafeDestroyWindow(mTrap);
            else
                delete mTrap;
        } else {
            mTrap->owner = nullptr;
            if (GetParent() == mTrap)
                mTrap->OrphanChild(this);
            if (TWindow* parent = mTrap->GetParent())
                parent->OrphanChild(mTrap);
            delete mTrap;
        }
        mTrap = nullptr;
    }
}

bool CTVWindow::AdoptChild(TWindow* child, bool animate)
{
    if (!child)
        return false;
    NameAfterAddress(child);
    // True means the child was already here; a fresh adoption returns false, just as null does.
    if (child->GetParent() == this)
        return true;
    if (TWindow* parent = child->GetParent())
        parent->OrphanChild(child);
    CTVWindow* engine = child->GetCast<CTVWindow>();
    // A modal window comes in by its trap, which is adopted in its place.
    if (engine && engine->GetModal() && engine->GetTrap())
        TWindow::AdoptChild(engine->GetTrap(), false);
    else
        TWindow::AdoptChild(child, animate);
    if (animate) {
        if (engine)
            engine->StartWindowAnimation(16, true, false, true);
        else
            child->TWindow::StartWindowAnimation(16, true, false, true);
    }
    ArrangeModalWindows();
    return false;
}

bool CTVWindow::OnTaskAnimate()
{
    UpdateBounds();
    return true;
}

void CTVWindow::SetColor(float a, float r, float g, float b)
{
    red = r;
    green = g;
    blue = b;
    SetAlpha(a);
}

void CTVWindow::SetAlpha(float a)
{
    alpha = a;
    mAlphaVisitor.function = SetChildrenAlpha;
    // SetChildrenAlpha calls SetAlpha on each engine child, so the value runs down through nested
    // engine windows and replaces the alpha they had.
    ForEachChild(&mAlphaVisitor);
}

float CTVWindow::GetAlpha() { return alpha; }

void CTVWindow::Enable()
{
    // Returning here keeps a running animation from being started again.
    if (IsEnabled())
        return;
    InvalidateScreen();
    SetFlags(kWindowShown);
    if (GetParent())
        StartWindowAnimation(16, true, false, true);
    if (mModal && mTrap)
        mTrap->SetFlags(kWindowShown);
}

void CTVWindow::Disable()
{
    InvalidateScreen();
    SetFlags(0);
    StopWindowAnimation();
    if (mModal && mTrap)
        mTrap->SetFlags(0);
    // With auto delete the window may be destroyed below, so nothing after that may touch its
    // members.
    if (!mAutoDelete)
        return;
    if (mModal) {
        TWindow* trap = mTrap;
        // Cleared first, so the window's destructor finds no trap and does not destroy it a second
        // time.
        mTrap = nullptr;
        DestroyGameWindow(&trap);
    } else {
        DestroyThisPtr(this);
    }
}

void CTVWindow::StartWindowAnimation(int ms, bool repeat, bool fromNow, bool catchUp)
{
    TWindow::StartWindowAnimation(ms, repeat, fromNow, catchUp);
    // The clock is set after the base call, on the animation that call started, so engine windows
    // follow engine time.
    if (TWindowAnim* anim = GetAnim())
        anim->SetClock(GetEngineClock());
}

void CTVWindow::Pause()
{
    if (TWindowAnim* anim = GetWindowAnim())
        anim->Pause();
}

void CTVWindow::Unpause(int ms, bool repeat, bool fromNow, bool catchUp)
{
    if (TWindowAnim* anim = GetWindowAnim())
        anim->SetDelay(unsigned(ms), repeat, fromNow, catchUp);
}

void CTVWindow::BringToFront() { SetWindowDepth(kDepthFront); }

void CTVWindow::SendToBack() { SetWindowDepth(kDepthBack); }

void CTVWindow::SetBounds(int x, int y, unsigned w, unsigned h)
{
    SetWindowPos(x, y);
    SetWindowSize(w, h);
}

void CTVWindow::SetBoundsRect(int l, int t, int r, int b)
{
    SetWindowPos(l, t);
    // Edges in reverse order give a size of 0: l = 50 and r = 30 would otherwise wrap to a huge
    // unsigned width.
    SetWindowSize(unsigned(std::max(0, r - l)), unsigned(std::max(0, b - t)));
}

void CTVWindow::SetWindowSize(unsigned w, unsigned h)
{
    TWindow::SetWindowSize(ToActualWidth(w), ToActualHeight(h));
}

void CTVWindow::SetWindowPos(int x, int y) { TWindow::SetWindowPos(ToActualX(x), ToActualY(y)); }

void CTVWindow::SetWindowPos(TPoint const& p) { SetWindowPos(p.x, p.y); }

TPoint const& CTVWindow::GetWindowPos()
{
    mPosition = TPoint(ToDesignX(mRect.left), ToDesignY(mRect.top));
    // The reference is to a member that the next call overwrites; copy it to keep a position.
    return mPosition;
}

unsigned CTVWindow::GetWindowWidth() { return ToDesignWidth(mRect.right - mRect.left); }

unsigned CTVWindow::GetWindowHeight() { return ToDesignHeight(mRect.bottom - mRect.top); }

void CTVWindow::GetClientRect(TRect* r)
{
    if (r)
        *r = TRect(0, 0, int(GetWindowWidth()), int(GetWindowHeight()));
}

void CTVWindow::ClientToScreen(TPoint* p)
{
    if (!p)
        return;
    // The framework works in actual pixels, so the point is converted for its call and then back
    // to design units.
    TPoint actual(ToActualX(p->x), ToActualY(p->y));
    TWindow::ClientToScreen(&actual);
    *p = TPoint(ToDesignX(actual.x), ToDesignY(actual.y));
}

bool CTVWindow::IsChild(TWindow* w) { return IsChildOf(this, LatestAt(w)); }

void CTVWindow::SetWindowDepth(TWindow::EDepth d)
{
    TWindow::SetWindowDepth(d);
    // The trap takes the same depth as its window, or the two would part in the order.
    if (mModal && mTrap)
        SetModalDepth(mTrap, d);
    ArrangeModalWindows();
}

void CTVWindow::SetWindowDepth(TWindow* other)
{
    TWindow::SetWindowDepth(other);
    CTVWindow* engine = other ? other->GetCast<CTVWindow>() : nullptr;
    if (mModal && mTrap && engine && engine->GetTrap())
        SetModalDepth(mTrap, engine->GetTrap());
    ArrangeModalWindows();
}

void CTVWindow::UpdateBounds()
{
    TRect r;
    GetWindowRect(&r);
    // A snapshot: moving or resizing the window does not change mBounds until this runs again, so
    // drawing code calls it first.
    mBounds = TRect(ToDesignX(r.left), ToDesignY(r.top), ToDesignX(r.right), ToDesignY(r.bottom));
}

void CTVWindow::SetModal(bool modal)
{
    if (modal == mModal || !mTrap)
        return;
    // The flag changes before the window is adopted anew, because CTVWindow::AdoptChild chooses
    // between window and trap by it.
    mModal = modal;
    if (modal) {
        GetModalStack().push_back(mTrap);
    } else {
        RemoveFromModalStack(mTrap);
        if (TWindow* parent = mTrap->GetParent())
            parent->OrphanChild(mTrap);
    }
    ::AdoptChild(this, false, nullptr);
}

void CTVWindow::SetDrawPosition()
{
    TPoint p;
    ClientToScreen(&p);
    SetDrawingOffset(float(p.x), float(p.y));
}

bool CTVWindow::Equals(TWindow* w)
{
    if (!w)
        return false;
    // The trap stands for a modal window among the children, so its name is the one compared.
    if (mModal)
        return mTrap && w->GetName() == mTrap->GetName();
    return w->GetName() == GetName();
}

void CTVWindow::SetChildrenAlpha(TWindow* child, void* parent)
{
    CTVWindow* engine = child->GetCast<CTVWindow>();
    if (engine && parent)
        engine->SetAlpha(static_cast<CTVWindow*>(parent)->GetAlpha());
}

void CTVWindow::DisableChildren(TWindow* child, void*)
{
    if (!(child->GetFlags() & kWindowShown))
        return;
    // Hidden for a while, not ended: an auto-delete child must outlive this.
    if (CTVWindow* engine = child->GetCast<CTVWindow>()) {
        const bool autoDelete = engine->mAutoDelete;
        engine->mAutoDelete = false;
        engine->Disable();
        engine->mAutoDelete = autoDelete;
    }
    // The mark must come after Disable, which sets the flags to 0. Children already hidden
    // returned above without it.
    child->SetFlags(kHiddenByParent);
}

void CTVWindow::EnableChildren(TWindow* child, void*)
{
    // Only children hidden by DisableChildren come back; one hidden on its own account lacks the
    // mark and stays hidden.
    if ((child->GetFlags() & 0xff00) != kHiddenByParent)
        return;
    if (CTVWindow* engine = child->GetCast<CTVWindow>())
        engine->Enable();
    else
        child->SetFlags(kWindowShown);
}
