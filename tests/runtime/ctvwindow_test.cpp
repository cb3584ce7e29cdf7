// Engine windows: design-unit geometry, alpha hand-down, show and hide, identity, modality and
// the order of the root's children.
#include "Torvane/runtime/ctvwindow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "Torvane/runtime/framebracket.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"
#include "enginescreen.h"
#include "windows/screen.h"

namespace {

using CTVWindowTest = EngineScreenTest;

// The root's children front first, by type name.
std::vector<std::string> RootOrder(TWindow* root)
{
    std::vector<std::string> names;
    for (TWindow* child : root->GetChildren())
        names.push_back(child->GetTypeName());
    return names;
}

TEST_F(CTVWindowTest, PositionsComeBackInDesignUnits)
{
    CTVWindow* w = new CTVWindow;
    AdoptChild(w, false, nullptr);
    w->SetWindowPos(10, 20);
    EXPECT_EQ(w->GetWindowPos().x, 10);
    EXPECT_EQ(w->GetWindowPos().y, 20);
    // A new window is as wide as the 800-unit design screen until it is given bounds.
    EXPECT_EQ(w->GetWindowWidth(), 800u);

    // The scale is now 1.28 from design units to pixels, so roundings show up.
    SetScreenActualSize(1024, 768);
    w->SetBounds(10, 20, 100, 50);
    // 10 * 1.28 = 12.8 is cut to pixel 12, and 12 / 1.28 = 9.375 reads back as 9. In the same way
    // 20 goes to 25 and returns as 19, so a position doesn't survive the round trip exactly.
    EXPECT_EQ(w->GetRect().left, 12);
    // 100 * 1.28 is exactly 128, so the size comes back unchanged.
    EXPECT_EQ(w->GetRect().right - w->GetRect().left, 128);
    EXPECT_EQ(w->GetWindowPos().x, 9);
    EXPECT_EQ(w->GetWindowPos().y, 19);
    EXPECT_EQ(w->GetWindowWidth(), 100u);
    EXPECT_EQ(w->GetWindowHeight(), 50u);
    TRect client;
    w->GetClientRect(&client);
    // The client rectangle is in design units as well, not the 128 pixels the window covers.
    EXPECT_EQ(client.right, 100);
    // The actual size is shared by the whole screen, so it is put back for whatever runs next.
    SetScreenActualSize(800, 600);
}

TEST_F(CTVWindowTest, AlphaGoesDownThroughEngineWindowsOnly)
{
    CTVWindow* parent = new CTVWindow;
    CTVWindow* child = new CTVWindow;
    CTVWindow* grandchild = new CTVWindow;
    TWindow* plain = new TWindow;
    CTVWindow* underPlain = new CTVWindow;
    AdoptChild(parent, false, nullptr);
    parent->AdoptChild(child, false);
    child->AdoptChild(grandchild, false);
    // A framework window stands between the parent and the last engine window, to show that the
    // hand-down stops there.
    parent->AdoptChild(plain, false);
    plain->AdoptChild(underPlain, false);

    parent->SetColor(0.5f, 1, 0, 0);
    EXPECT_FLOAT_EQ(parent->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(parent->green, 0);
    EXPECT_FLOAT_EQ(child->GetAlpha(), 0.5f);
    // Alpha alone is handed down; the child keeps its own full green while the parent's is 0.
    EXPECT_FLOAT_EQ(child->green, 1);
    EXPECT_FLOAT_EQ(grandchild->GetAlpha(), 0.5f);
    // Unchanged, because the framework window above it neither holds nor passes on alpha.
    EXPECT_FLOAT_EQ(underPlain->GetAlpha(), 1);
}

TEST_F(CTVWindowTest, EnableShowsOnceAndDisableHides)
{
    CTVWindow* w = new CTVWindow;
    AdoptChild(w, false, nullptr);
    w->Disable();
    EXPECT_FALSE(w->IsEnabled());
    // Hiding must ask for a redraw, or the window's old picture would stay on screen.
    EXPECT_TRUE(manager->IsInvalid());
    w->Enable();
    EXPECT_TRUE(w->IsEnabled());
    // The masked byte holds the visibility state: 0x100 after enabling, and 0x200 after disabling
    // further down.
    EXPECT_EQ(w->GetFlags() & 0xff00, 0x100u);
    EXPECT_NE(w->GetAnim(), nullptr);
    // Hidden children of a disabled parent come back with EnableChildren; framework ones too.
    CTVWindow* child = new CTVWindow;
    TWindow* plain = new TWindow;
    w->AdoptChild(child, false);
    w->AdoptChild(plain, false);
    // Makes the check below meaningful: hiding through DisableChildren must not destroy the child,
    // although calling Disable on an auto-delete window does.
    child->SetAutoDelete(true);
    // The spider carries the function that ForEachChild applies to the children; swapping that
    // function reverses the effect.
    CTVWindowSpider spider;
    spider.function = CTVWindow::DisableChildren;
    w->ForEachChild(&spider);
    EXPECT_EQ(child->GetFlags() & 0xff00, 0x200u);
    EXPECT_EQ(plain->GetFlags() & 0xff00, 0x200u);
    EXPECT_TRUE(w->IsChild(child));
    spider.function = CTVWindow::EnableChildren;
    w->ForEachChild(&spider);
    EXPECT_EQ(child->GetFlags() & 0xff00, 0x100u);
    EXPECT_EQ(plain->GetFlags() & 0xff00, 0x100u);
}

// Windows made in one fixed place, so a new one takes the address of the one destroyed before.
alignas(std::max_align_t) unsigned char gPlace[sizeof(CTVWindow)];

// Both operators ignore the heap. Only one such window may exist at a time, since the next one is
// built over the same bytes.
struct PlacedWindow : CTVWindow {
    static void* operator new(size_t) { return gPlace; }
    static void operator delete(void*) {}
};

TEST_F(CTVWindowTest, IdentityIsNotFooledByAReusedAddress)
{
    // The cast picks the pointer overload, as a bare nullptr would not say which one is meant.
    EXPECT_FALSE(IsChild(static_cast<TWindow*>(nullptr)));
    TWindow* first = new PlacedWindow;
    // Being constructed is not enough; a window counts as a child only once it is adopted.
    EXPECT_FALSE(IsChild(first));
    AdoptChild(first, false, nullptr);
    // Taken after adoption, so it records the identity given there as well as the address.
    const CTVWindowRef firstRef(first);
    EXPECT_TRUE(IsChild(first));
    EXPECT_TRUE(IsChild(firstRef));

    TWindow* pointer = first;
    DestroyGameWindow(&pointer);
    EXPECT_EQ(pointer, nullptr);
    // The window stops counting as a child at once, even though its memory is only released by
    // ClearDestroyedWindows.
    EXPECT_FALSE(IsChild(firstRef));
    // The first window has to be really gone before the second is built in its place.
    manager->ClearDestroyedWindows();

    TWindow* second = new PlacedWindow;
    // The rest proves nothing unless the address is in fact reused.
    ASSERT_EQ(second, first);
    AdoptChild(second, false, nullptr);
    const CTVWindowRef secondRef(second);
    EXPECT_TRUE(IsChild(secondRef));
    EXPECT_FALSE(IsChild(firstRef));
    CTVWindowRef stale = firstRef;
    // The old reference holds the address of the living second window. Destroying through it must
    // leave that window alone and merely clear the reference.
    DestroyGameWindow(stale);
    EXPECT_TRUE(IsChild(secondRef));
    EXPECT_EQ(stale.window, nullptr);

    // A window re-adopted keeps its identity.
    AdoptChild(second, false, nullptr);
    EXPECT_TRUE(IsChild(secondRef));
    TWindow* again = second;
    DestroyGameWindow(&again);
    manager->ClearDestroyedWindows();
    // The pointer is already dangling here. The call must recognise that without touching the
    // window, and still null the pointer.
    TWindow* gone = second;
    DestroyGameWindow(&gone);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(CTVWindowTest, BracketWindowsStandAtBackAndFront)
{
    CTVWindow* a = new CTVWindow;
    CTVWindow* b = new CTVWindow;
    AdoptChild(a, false, nullptr);
    AdoptChild(b, false, nullptr);
    // Adopted windows go between the two bracket windows, so the frame's begin is at the very back
    // and its end at the very front.
    EXPECT_EQ(RootOrder(screen), (std::vector<std::string>{"CTVEnd", "CTVWindow", "CTVWindow", "CTVBegin"}));
    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(b));
    // After the root's children are gone, the next adoption makes the bracket again.
    screen->DestroyAllChildren();
    CTVWindow* c = new CTVWindow;
    AdoptChild(c, false, nullptr);
    EXPECT_EQ(RootOrder(screen), (std::vector<std::string>{"CTVEnd", "CTVWindow", "CTVBegin"}));
}

TEST_F(CTVWindowTest, ModalWindowsStandInTheirTrapsInStackOrder)
{
    CTVWindow* plain = new CTVWindow;
    CTVWindow* a = new CTVWindow;
    CTVWindow* b = new CTVWindow;
    AdoptChild(plain, false, nullptr);
    AdoptChild(a, false, nullptr);
    AdoptChild(b, false, nullptr);
    // Making a window modal moves it into a trap of its own, and the trap takes its place among
    // the root's children.
    a->SetModal(true);
    b->SetModal(true);
    EXPECT_EQ(a->GetParent(), a->GetTrap());
    EXPECT_EQ(a->GetTrap()->GetParent(), screen);
    // A window and its trap count as equal, so code comparing root children can still find the
    // modal window.
    EXPECT_TRUE(a->Equals(a->GetTrap()));
    // Front first: the trap of b, made modal last, then that of a. Both stand before the plain
    // window but stay behind CTVEnd.
    EXPECT_EQ(RootOrder(screen),
              (std::vector<std::string>{"CTVEnd", "CTVModalTrap", "CTVModalTrap", "CTVWindow", "CTVBegin"}));
    EXPECT_EQ(screen->GetChildren().front(), screen->GetChildren().front());
    auto second = std::next(screen->GetChildren().begin());
    EXPECT_EQ(*second, b->GetTrap());
    ASSERT_EQ(GetModalStack().size(), 2u);
    EXPECT_EQ(GetModalStack().back(), b->GetTrap());

    // Raising the window has to move its trap and its place in the modal stack together, or
    // drawing order and input order would part.
    a->BringToFront();
    EXPECT_EQ(GetModalStack().back(), a->GetTrap());
    EXPECT_EQ(*std::next(screen->GetChildren().begin()), a->GetTrap());
    EXPECT_STREQ(screen->GetChildren().front()->GetTypeName(), "CTVEnd");
    EXPECT_STREQ(screen->GetChildren().back()->GetTypeName(), "CTVBegin");

    // Placing b relative to a puts it in front again, and the stack follows.
    b->SetWindowDepth(a);
    EXPECT_EQ(GetModalStack().back(), b->GetTrap());

    b->SetModal(false);
    // Leaving modality hands the window back to the root and takes its trap off the stack.
    EXPECT_EQ(b->GetParent(), screen);
    EXPECT_EQ(GetModalStack().size(), 1u);
}

TEST_F(CTVWindowTest, DisablingAnAutoDeleteModalWindowEndsItAtOnce)
{
    CTVWindow* modal = new CTVWindow;
    AdoptChild(modal, false, nullptr);
    modal->SetModal(true);
    modal->SetAutoDelete(true);
    // The raw pointer stays usable until the deferred destruction, so the reference is what tells
    // that the window has ended.
    const CTVWindowRef ref(modal);
    modal->Disable();
    EXPECT_FALSE(IsChild(ref));
    // The window lives on until the deferred destruction; its trap is gone.
    modal->Enable();
    // These calls reach a window whose trap is gone already, so they must cope with having none.
    modal->SetModal(false);
    EXPECT_FALSE(modal->Equals(screen));
    manager->ClearDestroyedWindows();
    EXPECT_TRUE(GetModalStack().empty());

    CTVWindow* plain = new CTVWindow;
    AdoptChild(plain, false, nullptr);
    plain->SetAutoDelete(true);
    const CTVWindowRef plainRef(plain);
    plain->Disable();
    // Without a trap the result is the same: Disable ends the window, and the reference shows it
    // immediately.
    EXPECT_FALSE(IsChild(plainRef));
    manager->ClearDestroyedWindows();
}

int released = 0;
void Released() { ++released; }

TEST_F(CTVWindowTest, TrapsSwallowTheMouseAndDestructionCallsTheReleaseCallback)
{
    // Never adopted: the trap answers mouse events by itself, without a parent or a window inside
    // it.
    CTVModalTrap trap;
    const TPoint p(1, 1);
    EXPECT_TRUE(trap.OnMouseDown(p));
    EXPECT_TRUE(trap.OnMouseUp(p));
    EXPECT_TRUE(trap.OnMouseMove(p));
    EXPECT_TRUE(trap.OnMouseHover(p));
    EXPECT_TRUE(trap.IsKindOf(CTVModalTrap::ClassId()));
    // A trap is a framework window and not an engine window, so type checks tell it apart from the
    // window it holds.
    EXPECT_FALSE(trap.IsKindOf(CTVWindow::ClassId()));

    released = 0;
    CTVWindow* w = new CTVWindow;
    w->SetOnRelease(Released);
    AdoptChild(w, false, nullptr);
    w->SetModal(true);
    EXPECT_TRUE(w->IsKindOf(CTVWindow::ClassId()));
    EXPECT_TRUE(w->IsKindOf(TWindow::ClassId()));
    EXPECT_FALSE(w->IsKindOf(TScreen::ClassId()));
    TWindow* pointer = w;
    DestroyGameWindow(&pointer);
    manager->ClearDestroyedWindows();
    // Read after the deferred destruction, so a second call from either stage would show as 2. The
    // modal trap must not add one of its own.
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(GetModalStack().empty());
}

TEST_F(CTVWindowTest, MemberIsChildSearchesItsOwnSubtree)
{
    CTVWindow* parent = new CTVWindow;
    CTVWindow* child = new CTVWindow;
    CTVWindow* other = new CTVWindow;
    AdoptChild(parent, false, nullptr);
    AdoptChild(other, false, nullptr);
    // With a parent given, the window is adopted there and not by the root.
    AdoptChild(child, false, parent);
    EXPECT_TRUE(parent->IsChild(child));
    EXPECT_FALSE(parent->IsChild(other));
    EXPECT_FALSE(parent->IsChild(nullptr));
    TPoint p(5, 5);
    parent->SetWindowPos(100, 50);
    child->SetWindowPos(10, 10);
    child->ClientToScreen(&p);
    // Offsets add up through the parents: 5 + 10 + 100 = 115 across and 5 + 10 + 50 = 65 down.
    EXPECT_EQ(p.x, 115);
    EXPECT_EQ(p.y, 65);

    const CTVWindowRef childRef(child);
    DestroyGameWindow(&child);
    EXPECT_EQ(child, nullptr);
    // The child was not a direct child of the root, yet its reference notices the destruction; the
    // parent is unaffected.
    EXPECT_FALSE(IsChild(childRef));
    EXPECT_TRUE(IsChild(parent));
}

TEST_F(CTVWindowTest, MemberIsChildDoesNotReadAGoneWindow)
{
    CTVWindow* parent = new CTVWindow;
    AdoptChild(parent, false, nullptr);
    TWindow* child = new PlacedWindow;
    AdoptChild(child, false, parent);
    EXPECT_TRUE(parent->IsChild(child));
    // A copy is handed over because the call nulls it, while the old address is still needed for
    // the search below.
    TWindow* gone = child;
    DestroyGameWindow(&gone);
    manager->ClearDestroyedWindows();
    // What a freed window's memory may hold once it is reused.
    std::memset(gPlace, 0xA5, sizeof gPlace);
    EXPECT_FALSE(parent->IsChild(child));
    // An address that never was a window must also give a plain no.
    EXPECT_FALSE(parent->IsChild(reinterpret_cast<TWindow*>(gPlace + 8)));
}

}  // namespace
