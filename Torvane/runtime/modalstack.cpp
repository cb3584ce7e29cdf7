// The engine's modal stack and the order of the root's children it keeps.
#include <algorithm>
#include <vector>

#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/framebracket.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"

namespace {

std::vector<CTVModalTrap*> ModalStack;
// Held by identity, so a new window at the address of a destroyed one is not taken for it.
CTVWindowRef Begin;
CTVWindowRef End;

int IndexOf(CTVModalTrap* t)
{
    auto found = std::find(ModalStack.begin(), ModalStack.end(), t);
    return found == ModalStack.end() ? -1 : int(found - ModalStack.begin());
}

// Moves t from one place to another; the entries between shift toward `from`.
void ChangePosition(CTVModalTrap* t, int from, int to)
{
    if (from == to)
        return;
    ModalStack.erase(ModalStack.begin() + from);
    ModalStack.insert(ModalStack.begin() + to, t);
}

template <class T>
TWindow* MakeAlive(CTVWindowRef& ref)
{
    if (IsChild(ref))
        return ref.window;
    T* window = new T;
    window->TWindow::SetWindowSize(unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
    NameAfterAddress(window);
    ref = CTVWindowRef(window);
    AdoptChild(window, false, nullptr);
    return window;
}

}  // namespace

std::vector<CTVModalTrap*>& GetModalStack() { return ModalStack; }

void SetModalDepth(CTVModalTrap* t, TWindow::EDepth d)
{
    const int i = IndexOf(t);
    if (i < 0)
        return;
    if (d == TWindow::kDepthFront)
        ChangePosition(t, i, int(ModalStack.size()) - 1);
    else if (d == TWindow::kDepthBack || d == TWindow::kDepthForward || d == TWindow::kDepthBackward)
        ChangePosition(t, i, 0);
}

void SetModalDepth(CTVModalTrap* a, CTVModalTrap* b)
{
    const int ia = IndexOf(a), ib = IndexOf(b);
    if (ia < 0 || ib < 0 || a == b)
        return;
    // Directly above b: b's place when a lay below it (the entries shift down), else the one after.
    ChangePosition(a, ia, ia < ib ? ib : ib + 1);
}

void ArrangeModalWindows()
{
    const std::vector<CTVModalTrap*> traps = ModalStack;
    for (CTVModalTrap* trap : traps) {
        if (!IsChild(trap))
            continue;
        trap->TWindow::SetWindowDepth(TWindow::kDepthFront);
        CTVWindow* owner = trap->owner;
        if (owner && owner->GetParent() != trap) {
            if (TWindow* parent = owner->GetParent())
                parent->OrphanChild(owner);
            trap->TWindow::AdoptChild(owner, true);
            owner->StartWindowAnimation(16, true, false, true);
        }
    }
    if (!GetRootWindow())
        return;
    MakeAlive<CTVBegin>(Begin)->SetWindowDepth(TWindow::kDepthBack);
    MakeAlive<CTVEnd>(End)->SetWindowDepth(TWindow::kDepthFront);
}
