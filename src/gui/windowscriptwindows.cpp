// The window script's commands on windows: creation from tables, modal windows, names,
// positions, focus and immediate drawing.
#include "gui/windowscript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "graphics/renderer.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "script/luawrapper.h"
#include "windows/button.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"
#include "windows/windowstyle.h"

namespace {

// Creates, finds, moves, shows and destroys windows for scripts. Creation follows a stack:
// CreateCustomWindow adopts a window into the current one and pushes it, PostChildCreate finishes
// it after its children, and PopWindow returns to the parent. Other commands look a name up under
// the top modal window, its ancestors or the current window. A window has to leave mCreationStack
// before it is destroyed, which ForgetWindow does for a whole subtree.
TModalWindow* TopModal()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetTopModalWindow() : nullptr;
}

// A drawing coordinate: negatives give 0, values beyond the range the largest one.
int32_t Coordinate(double value)
{
    // The negated test also sends NaN to 0. For the rest, 12.7 gives 12 and 3000000000 gives
    // 2147483647; the limit is applied before the cast, since converting a double outside the
    // integer range is undefined.
    if (!(value > 0))
        return 0;
    return int32_t(std::min(value, double(std::numeric_limits<int32_t>::max())));
}

void CollectSubtree(TWindow* window, std::vector<TWindow*>* windows)
{
    windows->push_back(window);
    for (TWindow* child : window->GetChildren())
        CollectSubtree(child, windows);
}

}  // namespace

TWindow* TWindowScript::FindInTopModal(str const& name) const
{
    TModalWindow* top = TopModal();
    return top ? top->GetChildWindow(name, -1) : nullptr;
}

// Starts at the top modal window and moves outward through the parents, so the nearest match wins
// when a name occurs at several levels.
TWindow* TWindowScript::FindFromTopModal(str const& name) const
{
    for (TWindow* window = TopModal(); window; window = window->GetParent()) {
        if (TWindow* found = window->GetChildWindow(name, -1))
            return found;
    }
    return nullptr;
}

// Descendants go down with the window, so their entries are removed as well. It reads the child
// lists and must therefore run while the subtree still exists.
void TWindowScript::ForgetWindow(TWindow* window)
{
    std::vector<TWindow*> doomed;
    CollectSubtree(window, &doomed);
    auto isDoomed = [&doomed](TWindow* entry) {
        return std::find(doomed.begin(), doomed.end(), entry) != doomed.end();
    };
    mCreationStack.erase(std::remove_if(mCreationStack.begin(), mCreationStack.end(), isDoomed),
                         mCreationStack.end());
}

int TWindowScript::CreateCustomWindow(lua_State* L)
{
    lua_settop(L, 1);
    // Declared before the style, which is built on the raw pointer, so that the table is destroyed
    // after it.
    std::unique_ptr<TLuaTable> table(new TLuaTable(L));
    TWindowStyle style(table.get());
    str typeName = style.GetString("typename", str());
    // An unknown name gets a new entry with id 0, and 0 is what marks a type as undefined; a later
    // AddWindowType overwrites it.
    intptr_t& classId = mWindowTypes[typeName];
    if (classId == 0)
        return 0;
    TWindow* window = TWindow::CreateFromId(classId);
    TWindow* parent = CurrentWindow();
    if (!window)
        return 0;
    // The window joins its parent before Init, so Init can already reach the parent. If there is
    // no parent or it refuses, the window is still owned here and is deleted.
    if (!parent || !parent->AdoptChild(window, true)) {
        delete window;
        return 0;
    }
    window->Init(style);
    mCreationStack.push_back(window);
    // Reports the size to the script through two globals; a window of 320 by 200 sets gDialogWidth
    // to 320 and gDialogHeight to 200.
    str size = str::getFormatted("gDialogWidth = %d; gDialogHeight= %d ;", int(window->GetWindowWidth()),
                                 int(window->GetWindowHeight()));
    lua_dostring(L, size.c_str());
    return 0;
}

// Applies to the last entry of the creation stack, so it has to run before PopWindow removes the
// window.
void TWindowScript::PostChildCreate(TLuaTable* table, str)
{
    TWindow* current = CurrentWindow();
    if (!current)
        return;
    TWindowStyle style(table);
    current->PostChildrenInit(style);
}

void TWindowScript::SetPosition(str name, int x, int y)
{
    TWindow* window = FindInTopModal(name);
    if (!window)
        return;
    int width = int(window->GetWindowWidth());
    int height = int(window->GetWindowHeight());
    // FixSize works through the pointers and may rewrite x and y. Width and height are local
    // copies, so the window is moved but not resized.
    window->FixSize(&x, &width, &TWindow::GetWindowWidth, false, false, false);
    window->FixSize(&y, &height, &TWindow::GetWindowHeight, false, false, false);
    window->SetWindowPos(x, y);
}

void TWindowScript::SetWindowName(str name)
{
    if (TWindow* current = CurrentWindow())
        current->SetName(name);
}

// Draws immediately through the renderer. The wanted rectangle is cut to the screen first, and
// nothing is drawn if no part remains.
void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* color)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TRenderer* renderer = TRenderer::GetInstance();
    if (!manager || !manager->GetScreen() || !renderer)
        return;
    TRect wanted(Coordinate(rect->GetNumber(1, 0)), Coordinate(rect->GetNumber(2, 0)),
                 Coordinate(rect->GetNumber(3, 0)), Coordinate(rect->GetNumber(4, 0)));
    TColor fill(float(color->GetNumber(1, 0)), float(color->GetNumber(2, 0)), float(color->GetNumber(3, 0)),
                float(color->GetNumber(4, 0)));
    TRect screen;
    manager->GetScreen()->GetWindowRect(&screen);
    TRect clipped;
    clipped.Intersect(wanted, screen);
    if (clipped.Empty())
        return;
    TURect area(clipped.left, clipped.top, clipped.right, clipped.bottom);
    // Each pushed clipping rectangle needs its pop, or later drawing would stay confined to this
    // area.
    renderer->PushClippingRectangle(area);
    renderer->FillRect(area, fill, nullptr);
    renderer->PopClippingRectangle();
}

// Changes the shown flag and leaves the other flags as they are; false means that no window has
// the name.
bool TWindowScript::EnableWindow(str name, bool on)
{
    TWindow* window = FindFromTopModal(name);
    if (!window)
        return false;
    uint32_t flags = window->GetFlags();
    window->SetFlags(on ? flags | TWindow::kWindowShown : flags & ~uint32_t(TWindow::kWindowShown));
    // A button hidden under the pointer is told that the mouse has left, although the mouse itself
    // did not move.
    if (!on && window->IsKindOf(TButton::ClassId()))
        window->OnMouseLeave();
    UpdateWindow();
    return true;
}

// Keeps the last entry, so creation commands still have a window to act on after surplus calls.
void TWindowScript::PopWindow()
{
    if (mCreationStack.size() > 1)
        mCreationStack.pop_back();
}

// Searches under the current window, not the top modal one, and passes null when the name is not
// found.
void TWindowScript::SetFocus(str name)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* current = CurrentWindow();
    if (manager)
        manager->SetFocus(current ? current->GetChildWindow(name, -1) : nullptr);
}

void TWindowScript::UpdateWindow()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

// Returns the window's id text, which need not equal the name. The manager holds the window after
// the push.
str TWindowScript::PushModal(str name)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return str();
    TModalWindow* modal = new TModalWindow;
    modal->SetName(name);
    manager->PushModal(modal);
    return modal->GetWindowIdText();
}

// The children's entries are dropped before the children are destroyed, because ForgetWindow walks
// their subtrees. The modal window itself stays on the creation stack.
void TWindowScript::ClearModalChildren()
{
    TModalWindow* top = TopModal();
    if (!top)
        return;
    top->DestroyTasks();
    for (TWindow* child : top->GetChildren())
        ForgetWindow(child);
    top->DestroyAllChildren();
    top->SetWindowSize(0, 0);
    top->SetWindowPos(0, 0);
}

// Counts the top modal window and all its ancestors: a modal window with two windows above it
// gives 3, and no modal window gives 0.
int TWindowScript::GetWindowDepth()
{
    int depth = 0;
    for (TWindow* window = TopModal(); window; window = window->GetParent())
        depth++;
    return depth;
}

void TWindowScript::PopModal(str name)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PopModal(name);
}

// Finds the window under the current one. Its stack entries go first, then it is detached from its
// parent, and the manager destroys it last.
void TWindowScript::DestroyWindow(str name)
{
    TWindow* current = CurrentWindow();
    TWindow* window = current ? current->GetChildWindow(name, -1) : nullptr;
    if (!window || !window->GetParent())
        return;
    ForgetWindow(window);
    window->GetParent()->OrphanChild(window);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->SafeDestroyWindow(window);
}

void TWindowScript::FitToChildren()
{
    if (TWindow* current = CurrentWindow())
        current->FitToChildren();
}
