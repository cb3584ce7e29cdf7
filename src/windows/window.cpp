// The window tree: identity, adoption, flags, geometry, lookups and depth.
#include "windows/window.h"

#include <algorithm>
#include <cinttypes>
#include <limits>
#include <vector>

#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/windowanim.h"
#include "windows/windowmanager.h"

// Keeps the window tree, in which each window deletes its remaining children and lists them from
// front to back. Rectangles are relative to the parent, so screen positions are summed up the
// parent chain and hit tests subtract offsets on the way down. The nearest modal ancestor holds
// the set of opaque children and runs the animation tasks. Changes to flags, size or parentage
// therefore look it up through mParent, which has to be still set at that moment. Window ids count
// up from this field in order of creation.
uintptr_t TWindow::sWindowId = 0;

namespace {

std::vector<TWindowFactory>& Factories()
{
    // A local static exists from the first call on, so factories can register during static
    // initialisation in any order.
    static std::vector<TWindowFactory> factories;
    return factories;
}

// The far edge of a span, held inside the coordinate range.
int32_t FarEdge(int32_t near, unsigned int extent)
{
    // The sum is made in 64 bits because it can pass the 32-bit range: near 100 with extent
    // 4294967295 is held at 2147483647.
    int64_t edge = int64_t(near) + int64_t(extent);
    return int32_t(std::min<int64_t>(edge, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void* TWindowDynamicCreate()
{
    return static_cast<TWindow*>(new TWindow);
}

TWindow::TWindow() : mWindowId(sWindowId++)
{
}

TWindow::~TWindow()
{
    // The task may outlive the window. With a null pointer its next step returns false instead of
    // calling a dead object.
    if (mAnim)
        mAnim->mWindow = nullptr;
    InvalidateWindowScreen();
    if (TModalWindow* modal = FindParentModal())
        modal->SetOpaqueChild(this, false);
    // The children's destructors climb mParent, so they must run while this object still exists.
    // If this is a modal window, its derived part is already gone, the cast in FindParentModal
    // fails and they skip the opaque set.
    for (TWindow* child : mChildren)
        delete child;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->OnDestroyWindow(this);
}

intptr_t TWindow::RegisterFactory(TWindowFactory factory)
{
    std::vector<TWindowFactory>& factories = Factories();
    if (std::find(factories.begin(), factories.end(), factory) == factories.end())
        factories.push_back(factory);
    // The id is a code address, so it is meaningful only within one run of the program.
    return reinterpret_cast<intptr_t>(factory);
}

intptr_t TWindow::ClassId()
{
    static intptr_t const id = RegisterFactory(&TWindowDynamicCreate);
    return id;
}

TWindow* TWindow::CreateFromId(intptr_t id)
{
    // The id is only compared with registered factories, never called directly, so an unknown
    // value cannot become a call.
    for (TWindowFactory factory : Factories()) {
        if (reinterpret_cast<intptr_t>(factory) == id)
            return static_cast<TWindow*>(factory());
    }
    return nullptr;
}

bool TWindow::IsKindOf(intptr_t classId) const
{
    return classId == ClassId();
}

str TWindow::GetWindowIdText() const
{
    return str::getFormatted("%8" PRIxPTR, mWindowId);
}

bool TWindow::OnMouseHover(TPoint const& point)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->OnMouseHover(this, point) : false;
}

bool TWindow::AdoptChild(TWindow* child, bool notify)
{
    // Adopting the same child twice adds no second entry. A new child goes to the front. It is not
    // taken out of another parent's list, so orphan it there first.
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) {
        mChildren.push_front(child);
        child->mParent = this;
    }
    // The child is already linked when OnNewParent runs, so it can look at its new ancestors. A
    // refusal undoes the link, and the caller keeps the child.
    if (!notify || child->OnNewParent())
        return true;
    mChildren.remove(child);
    child->mParent = nullptr;
    child->SetWindowSize(child->GetWindowWidth(), child->GetWindowHeight());
    return false;
}

void TWindow::OrphanChild(TWindow* child)
{
    auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found != mChildren.end()) {
        InvalidateWindowScreen();
        mChildren.erase(found);
    }
    // This must come before mParent is cleared, since the search for the modal window starts
    // there.
    if (TModalWindow* modal = child->FindParentModal())
        modal->SetOpaqueChild(child, false);
    child->mParent = nullptr;
}

bool TWindow::IsEnabled() const
{
    // The walk ends at the nearest modal window, counting this one, and windows above it have no
    // say. A chain without a modal window counts as disabled.
    for (TWindow const* window = this; window; window = window->mParent) {
        if (window->mFlags & kWindowModal)
            return (window->mFlags & kWindowShown) != 0;
        if (!(window->mFlags & kWindowShown))
            return false;
    }
    return false;
}

void TWindow::SetFlags(unsigned int flags)
{
    // Flags 0x801 on a window with 0x102 give 0x802: the class bit 2 stays, and the window is
    // hidden because 0x100 was not passed.
    mFlags = (flags & 0xFF00u) | (mFlags & 0xFFu);
    UpdateOpaque(FindParentModal());
}

void TWindow::SetWindowSize(unsigned int width, unsigned int height)
{
    mRect.right = FarEdge(mRect.left, width);
    mRect.bottom = FarEdge(mRect.top, height);
    InvalidateWindowScreen();
    TWindowManager* manager = TWindowManager::GetInstance();
    // The size is measured against the screen here, but against the modal parent in SetFlags.
    // Without a manager the cover is null and the window leaves the opaque set.
    UpdateOpaque(manager ? manager->GetScreen() : nullptr);
}

void TWindow::UpdateOpaque(TWindow const* cover)
{
    TModalWindow* modal = FindParentModal();
    if (!modal)
        return;
    bool covers = (mFlags & kWindowOpaque) && cover && GetWindowWidth() == cover->GetWindowWidth()
                  && GetWindowHeight() == cover->GetWindowHeight();
    modal->SetOpaqueChild(this, covers);
}

void TWindow::SetWindowPos(int x, int y)
{
    // Both sizes are derived from mRect, so they must be read before its left and top change.
    unsigned int width = GetWindowWidth();
    unsigned int height = GetWindowHeight();
    mRect.left = x;
    mRect.top = y;
    mRect.right = FarEdge(x, width);
    mRect.bottom = FarEdge(y, height);
    InvalidateWindowScreen();
}

unsigned int TWindow::GetWindowWidth() const
{
    // Unsigned subtraction gives the right span even where a signed difference would overflow, as
    // from -2147483648 to 2147483647.
    return unsigned(mRect.right) - unsigned(mRect.left);
}

unsigned int TWindow::GetWindowHeight() const
{
    return unsigned(mRect.bottom) - unsigned(mRect.top);
}

void TWindow::GetClientRect(TRect* rect) const
{
    *rect = TRect(0, 0, int32_t(GetWindowWidth()), int32_t(GetWindowHeight()));
}

void TWindow::GetWindowRect(TRect* rect) const
{
    *rect = mRect;
    if (!mParent)
        return;
    TRect outer;
    // The recursion adds the offsets of all ancestors: a child at (10, 5) in a parent at (100, 50)
    // lands at (110, 55).
    mParent->GetWindowRect(&outer);
    rect->left += outer.left;
    rect->right += outer.left;
    rect->top += outer.top;
    rect->bottom += outer.top;
}

void TWindow::ClientToScreen(TPoint* point) const
{
    TRect rect;
    GetWindowRect(&rect);
    point->x += rect.left;
    point->y += rect.top;
}

void TWindow::ScreenToClient(TPoint* point) const
{
    TRect rect;
    GetWindowRect(&rect);
    point->x -= rect.left;
    point->y -= rect.top;
}

TModalWindow* TWindow::FindParentModal() const
{
    // The search starts above this window, so a modal window never finds itself. GetWindowAnim
    // tests for that case first.
    for (TWindow* window = mParent; window; window = window->mParent) {
        if (window->mFlags & kWindowModal)
            return window->GetCast<TModalWindow>();
    }
    return nullptr;
}

TWindow* TWindow::GetChildWindow(str const& name, int depth)
{
    if (mName == name)
        return this;
    // Depth 1 covers this window and its direct children. A start of -1 only moves further from 0,
    // so it sets no limit.
    if (depth == 0)
        return nullptr;
    for (TWindow* child : mChildren) {
        if (TWindow* found = child->GetChildWindow(name, depth - 1))
            return found;
    }
    return nullptr;
}

void TWindow::ForEachChild(TWindowSpider* spider, bool backToFront)
{
    if (backToFront) {
        for (auto it = mChildren.rbegin(); it != mChildren.rend();) {
            TWindow* child = *it++;
            if (!spider->Process(child))
                return;
        }
        return;
    }
    for (auto it = mChildren.begin(); it != mChildren.end();) {
        // Stepping on before the call lets Process remove the visited child from the list.
        // Removing the one after it would leave the iterator invalid.
        TWindow* child = *it++;
        if (!spider->Process(child))
            return;
    }
}

TWindow* TWindow::NextChildWindowFromPoint(TPoint const& point, ChildList::const_iterator from)
{
    // The point is in this window's client coordinates. Right and bottom edges are exclusive, so
    // two windows sharing an edge never both claim a point. The first match is the frontmost, and
    // no match returns this window itself.
    for (auto it = from; it != mChildren.cend(); ++it) {
        TWindow* child = *it;
        TRect const& r = child->mRect;
        if (child->IsEnabled() && point.x >= r.left && point.x < r.right && point.y >= r.top
            && point.y < r.bottom)
            return child;
    }
    return this;
}

TWindow* TWindow::ChildWindowFromPoint(TPoint const& point, int depth)
{
    if (depth == 0)
        return nullptr;
    TWindow* hit = NextChildWindowFromPoint(point, mChildren.cbegin());
    if (hit == this)
        return this;
    // Each level works in its own coordinates: point (110, 55) in a child at (100, 50) becomes
    // (10, 5).
    TPoint inner(point.x - hit->mRect.left, point.y - hit->mRect.top);
    return hit->ChildWindowFromPoint(inner, depth - 1);
}

void TWindow::DestroyAllChildren()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    while (!mChildren.empty()) {
        TWindow* child = mChildren.front();
        // Orphaning shortens the list, which is what ends this loop, and it takes the child out of
        // the opaque set.
        OrphanChild(child);
        if (manager)
            manager->SafeDestroyWindow(child);
        else
            delete child;
    }
}

void TWindow::FitToChildren()
{
    // Starting from the present size means the window can grow but never shrink. Child edges are
    // already relative to this window, so they compare directly.
    int32_t right = int32_t(GetWindowWidth());
    int32_t bottom = int32_t(GetWindowHeight());
    for (TWindow* child : mChildren) {
        right = std::max(right, child->mRect.right);
        bottom = std::max(bottom, child->mRect.bottom);
    }
    SetWindowSize(unsigned(right), unsigned(bottom));
}

void TWindow::SetWindowDepth(EDepth depth)
{
    _SetWindowDepth(depth, nullptr);
}

void TWindow::SetWindowDepth(TWindow* sibling)
{
    _SetWindowDepth(kDepthAbove, sibling);
}

void TWindow::_SetWindowDepth(EDepth depth, TWindow* sibling)
{
    if (!mParent)
        return;
    // The list order is the depth order. Splicing relinks the node without copying it, and
    // iterators stay valid.
    ChildList& list = mParent->mChildren;
    auto self = std::find(list.begin(), list.end(), this);
    if (self == list.end())
        return;
    switch (depth) {
    case kDepthBack:
        list.splice(list.end(), list, self);
        break;
    case kDepthFront:
        list.splice(list.begin(), list, self);
        break;
    case kDepthForward:
        if (self == list.begin())
            return;
        list.splice(std::prev(self), list, self);
        break;
    case kDepthBackward: {
        auto next = std::next(self);
        if (next == list.end())
            return;
        // Splice inserts before its position, so the target is one past the neighbour: moving A
        // backward in [A, B, C] gives [B, A, C].
        list.splice(std::next(next), list, self);
        break;
    }
    case kDepthAbove: {
        // The window lands directly in front of the sibling: C above B in [A, B, C] gives [A, C,
        // B]. A null, unknown or identical sibling sends it to the back.
        auto place = sibling && sibling != this ? std::find(list.begin(), list.end(), sibling) : list.end();
        list.splice(place, list, self);
        if (place == list.end())
            return;
        break;
    }
    }
    InvalidateWindowScreen();
}

TWindowAnim* TWindow::GetWindowAnim()
{
    if (mAnim)
        return mAnim;
    TModalWindow* modal = GetCast<TModalWindow>();
    if (!modal)
        modal = FindParentModal();
    if (!modal)
        return nullptr;
    mAnim = new TWindowAnim(nullptr, this);
    modal->AdoptTask(mAnim);
    // The task is built without a clock and takes that of the modal window, so its steps follow
    // that window's time.
    mAnim->SetClock(modal->GetClock());
    return mAnim;
}

void TWindow::StartWindowAnimation(int delay, bool repeat, bool fromNow, bool catchUp)
{
    // A running animation is timed anew rather than doubled. Outside a modal window the call does
    // nothing.
    if (TWindowAnim* anim = GetWindowAnim())
        anim->SetDelay(unsigned(delay), repeat, fromNow, catchUp);
}

void TWindow::StopWindowAnimation()
{
    if (!mAnim)
        return;
    // The task is not deleted here but only cut loose, and its next step returns false. A later
    // start makes a new one.
    mAnim->mWindow = nullptr;
    mAnim = nullptr;
}
