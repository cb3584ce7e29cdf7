/*
 * Checks single windows and small window trees directly, without setting up a platform or a
 * display. Root gives a modal window as the top of a tree, and Child names, places and adopts a
 * plain window under a parent. Windows made by Child are left to their parent to delete, while
 * windows on the stack that were adopted are orphaned again before they go out of scope. The later
 * cases build on the same trees to check class ids, the arithmetic of positions and sizes, values
 * read from a style, and animations that end or lose their window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "windows/button.h"
#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/tablestyle.h"
#include "windows/textedit.h"
#include "windows/window.h"
#include "windows/windowanim.h"

namespace {

// The rectangle is in the parent's coordinates and must not be reversed: a right edge left of the
// left edge would wrap to a huge unsigned width. The new child lands in front of those adopted
// before it.
TWindow* Child(TWindow* parent, char const* name, TRect rect)
{
    TWindow* child = new TWindow;
    child->SetName(name);
    child->SetWindowPos(rect.left, rect.top);
    child->SetWindowSize(unsigned(rect.right - rect.left), unsigned(rect.bottom - rect.top));
    parent->AdoptChild(child, true);
    return child;
}

// A shown modal root, so IsEnabled answers true for shown windows inside it.
std::unique_ptr<TModalWindow> Root(unsigned width = 800, unsigned height = 600)
{
    std::unique_ptr<TModalWindow> root(new TModalWindow);
    root->SetWindowSize(width, height);
    return root;
}

TEST(WindowTree, NewWindowDefaults)
{
    TWindow first;
    TWindow second;
    EXPECT_EQ(first.GetFlags(), 0x100u);
    EXPECT_EQ(first.GetName(), str(""));
    EXPECT_EQ(first.GetRect(), TRect());
    // Ids follow the order of construction, so no other window may be made between these two.
    EXPECT_EQ(second.GetWindowId(), first.GetWindowId() + 1);
    EXPECT_EQ(first.GetParent(), nullptr);
}

TEST(WindowTree, SetFlagsReplacesOnlyTheMiddleByte)
{
    TModalWindow modal;
    // The upper half of the argument is dropped, and the modal and focusable bits survive although
    // they were not passed. The shown bit is not among the kept ones, so this call also hides the
    // window.
    modal.SetFlags(0xFFFF0000u | TWindow::kWindowOpaque);
    EXPECT_EQ(modal.GetFlags(), TWindow::kWindowModal | TWindow::kWindowFocusable | TWindow::kWindowOpaque);
    TScreen screen;
    screen.SetFlags(0);
    // Even an argument of 0 leaves the bits in the lowest byte, which belong to the kind of
    // window.
    EXPECT_EQ(screen.GetFlags(), 0x7u);
}

TEST(WindowTree, IsEnabledNeedsAShownModalAbove)
{
    TWindow loose;
    // A new window is shown, but with no modal window above it that is not enough.
    EXPECT_FALSE(loose.IsEnabled());
    auto root = Root();
    TWindow* parent = Child(root.get(), "parent", TRect(0, 0, 100, 100));
    TWindow* inner = Child(parent, "inner", TRect(0, 0, 10, 10));
    EXPECT_TRUE(inner->IsEnabled());
    // Hiding an ancestor disables everything below it while the child's own flags stay as they
    // were; the same goes for the root further down.
    parent->SetFlags(0);
    EXPECT_FALSE(inner->IsEnabled());
    parent->SetFlags(TWindow::kWindowShown);
    root->SetFlags(0);
    EXPECT_FALSE(inner->IsEnabled());
}

TEST(WindowTree, HitTestingPrefersTheFrontAndSkipsHidden)
{
    auto root = Root();
    TWindow* back = Child(root.get(), "back", TRect(0, 0, 100, 100));
    TWindow* front = Child(root.get(), "front", TRect(50, 50, 150, 150));
    TWindow* deep = Child(front, "deep", TRect(10, 10, 20, 20));
    // Points are in the root's coordinates and are shifted at each level: 65,65 is 15,15 within
    // front, which lies inside deep. 55,55 is 5,5 there and misses deep, so front itself answers.
    // Where no child is hit, the answer is the root.
    struct Case {
        TPoint point;
        TWindow* expected;
    } const cases[] = {
        {TPoint(55, 55), front},       {TPoint(20, 20), back},  {TPoint(65, 65), deep},
        {TPoint(200, 200), root.get()}, {TPoint(149, 149), front},
    };
    for (Case const& c : cases)
        EXPECT_EQ(root->ChildWindowFromPoint(c.point, -1), c.expected) << c.point.x << "," << c.point.y;
    // Once front is hidden, the point falls through to the window behind it.
    front->SetFlags(0);
    EXPECT_EQ(root->ChildWindowFromPoint(TPoint(60, 60), -1), back);
    // Depth 0 gives null, not the root, although the point lies inside the root.
    EXPECT_EQ(root->ChildWindowFromPoint(TPoint(60, 60), 0), nullptr);
}

// Counts its own deletions.
struct CountedMessage : TMessage {
    // The counter belongs to the test and must outlive the message, which adds to it on deletion.
    explicit CountedMessage(int* deletions) : TMessage(kButtonPress, "lost"), mDeletions(deletions) {}
    ~CountedMessage() override { ++*mDeletions; }
    int* mDeletions;
};

// Takes every message, or none.
struct TakingWindow : TWindow {
    explicit TakingWindow(bool takes) : mTakes(takes) {}
    bool OnMessage(TMessage*) override { return mTakes; }
    bool mTakes;
};

TEST(WindowTree, AMessageNobodyHandlesIsDeleted)
{
    // The message is deleted exactly once whether the parent takes it or nobody does, so whoever
    // sends a message must not delete it.
    for (bool const parentTakes : {false, true}) {
        TakingWindow parent(parentTakes);
        TakingWindow child(false);
        parent.AdoptChild(&child, false);
        int deletions = 0;
        child.SendWindowMessage(new CountedMessage(&deletions));
        EXPECT_EQ(deletions, 1) << "parent takes: " << parentTakes;
        // Both windows live on the stack, so the link has to be undone before they are destroyed;
        // a parent must not be left to delete a child that was not allocated.
        parent.OrphanChild(&child);
    }
}

TEST(WindowTree, ChildLookupByDepth)
{
    auto root = Root();
    root->SetName("root");
    TWindow* child = Child(root.get(), "child", TRect());
    TWindow* grandchild = Child(child, "grandchild", TRect());
    // Depth 0 looks at the window itself, 1 goes as far as its children, and -1 searches without a
    // limit.
    EXPECT_EQ(root->GetChildWindow("root", 0), root.get());
    EXPECT_EQ(root->GetChildWindow("child", 0), nullptr);
    EXPECT_EQ(root->GetChildWindow("child", 1), child);
    EXPECT_EQ(root->GetChildWindow("grandchild", 1), nullptr);
    EXPECT_EQ(root->GetChildWindow("grandchild", -1), grandchild);
}

// Joins the children's names from front to back, so "ba" means that b lies in front of a.
std::string Order(TWindow const& parent)
{
    std::string order;
    for (TWindow* child : parent.GetChildren())
        order += child->GetName().c_str();
    return order;
}

TEST(WindowTree, AdoptingTwiceKeepsThePlace)
{
    auto root = Root();
    TWindow* a = Child(root.get(), "a", TRect());
    Child(root.get(), "b", TRect());
    EXPECT_EQ(Order(*root), "ba");
    // Adopting a window that is already a child succeeds without bringing it to the front: a stays
    // behind b.
    EXPECT_TRUE(root->AdoptChild(a, true));
    EXPECT_EQ(Order(*root), "ba");
}

class RefusingWindow : public TWindow {
public:
    bool OnNewParent() override { return false; }
};

TEST(WindowTree, RefusedAdoptionLeavesTheChildLoose)
{
    auto root = Root();
    RefusingWindow child;
    // With true the child is asked through OnNewParent, and its refusal takes back the whole
    // adoption: no entry in the list and no parent pointer. With false, as further down, it is not
    // asked and the adoption stands.
    EXPECT_FALSE(root->AdoptChild(&child, true));
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(root->AdoptChild(&child, false));
    root->OrphanChild(&child);
}

TEST(WindowTree, DepthCodes)
{
    // Each case starts from "bac", front first. Forward and backward move by one place and do
    // nothing at the end: c forward gives "bca", while b forward stays "bac". Above puts the
    // window directly in front of the sibling, so b above c gives "abc". A null sibling, or one
    // that is not under the same parent, sends the window to the back.
    struct Case {
        char const* window;
        TWindow::EDepth depth;
        char const* sibling;
        char const* expected;
    } const cases[] = {
        {"a", TWindow::kDepthFront, nullptr, "abc"},   {"b", TWindow::kDepthBack, nullptr, "acb"},
        {"c", TWindow::kDepthForward, nullptr, "bca"}, {"b", TWindow::kDepthForward, nullptr, "bac"},
        {"a", TWindow::kDepthBackward, nullptr, "bca"}, {"c", TWindow::kDepthBackward, nullptr, "bac"},
        {"c", TWindow::kDepthAbove, "b", "cba"},       {"b", TWindow::kDepthAbove, "c", "abc"},
        {"a", TWindow::kDepthAbove, "elsewhere", "bca"}, {"a", TWindow::kDepthAbove, nullptr, "bca"},
    };
    for (Case const& c : cases) {
        auto root = Root();
        // Each adoption goes in front, so adding c, a and b in turn gives "bac". The tree is built
        // anew per case because the move changes it.
        Child(root.get(), "c", TRect());
        Child(root.get(), "a", TRect());
        Child(root.get(), "b", TRect());
        ASSERT_EQ(Order(*root), "bac");
        TWindow elsewhere;
        TWindow* sibling = nullptr;
        if (c.sibling)
            sibling = str(c.sibling) == str("elsewhere") ? &elsewhere : root->GetChildWindow(c.sibling, 1);
        TWindow* window = root->GetChildWindow(c.window, 1);
        // SetWindowDepth has one form for a sibling and one for a depth code; in this table
        // kDepthAbove only marks the cases for the sibling form.
        if (c.depth == TWindow::kDepthAbove)
            window->SetWindowDepth(sibling);
        else
            window->SetWindowDepth(c.depth);
        EXPECT_EQ(Order(*root), c.expected) << c.window << " " << c.depth;
    }
}

TEST(WindowTree, FitToChildrenNeverShrinks)
{
    auto root = Root();
    TWindow* parent = Child(root.get(), "parent", TRect(0, 0, 100, 100));
    // The child is hidden and still counts. Its right edge at 300 widens the parent, while its
    // bottom at 80 leaves the height at 100.
    Child(parent, "child", TRect(50, 50, 300, 80))->SetFlags(0);
    parent->FitToChildren();
    EXPECT_EQ(parent->GetWindowWidth(), 300u);
    EXPECT_EQ(parent->GetWindowHeight(), 100u);
}

TEST(WindowTree, SizeIsHeldInsideTheCoordinateRange)
{
    TWindow window;
    window.SetWindowPos(2000000000, 0);
    // Left edge plus width would be 6000000000, beyond an int, so the right edge stops at the
    // largest int instead of wrapping to a negative number.
    window.SetWindowSize(4000000000u, 10);
    EXPECT_EQ(window.GetRect().right, 2147483647);
}

TEST(WindowIdentity, FactoriesAndKinds)
{
    // CreateFromId hands over a new window that the caller must delete, hence the owning pointers.
    std::unique_ptr<TWindow> plain(TWindow::CreateFromId(TWindow::ClassId()));
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->GetTypeName(), "TWindow");
    std::unique_ptr<TWindow> button(TWindow::CreateFromId(TButton::ClassId()));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsKindOf(TWindow::ClassId()));
    EXPECT_NE(button->GetCast<TButton>(), nullptr);
    EXPECT_EQ(button->GetCast<TModalWindow>(), nullptr);
    std::unique_ptr<TWindow> edit(TWindow::CreateFromId(TTextEdit::ClassId()));
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetTypeName(), "TTextEdit");

    // Modal windows and screens cannot be made by id and give null, as do 0 and an address that
    // belongs to no class, here that of a function.
    EXPECT_EQ(TWindow::CreateFromId(TModalWindow::ClassId()), nullptr);
    EXPECT_EQ(TWindow::CreateFromId(TScreen::ClassId()), nullptr);
    EXPECT_EQ(TWindow::CreateFromId(0), nullptr);
    EXPECT_EQ(TWindow::CreateFromId(reinterpret_cast<intptr_t>(&Root)), nullptr);

    TScreen screen;
    EXPECT_TRUE(screen.IsKindOf(TScreen::ClassId()));
    EXPECT_TRUE(screen.IsKindOf(TModalWindow::ClassId()));
    EXPECT_TRUE(screen.IsKindOf(TWindow::ClassId()));
    EXPECT_FALSE(screen.IsKindOf(TButton::ClassId()));
    EXPECT_EQ(sizeof(TWindow::ClassId()), sizeof(void*));
}

TEST(WindowLayout, FixSizeResolvesOneAxis)
{
    int const kCenter = TWindow::kCenter;
    int const kMax = TWindow::kMax;
    // The parent is 800 wide. Centred, 200 starts at (800 - 200) / 2 = 300, and an offset on
    // kCenter shifts that. A negative position counts from the far edge unless literal is set: -50
    // becomes 750. With centre or far the position names the middle or the far edge, so 400 with
    // size 100 gives 350 or 300. A size of kMax takes the room that is left: 20 with kMax - 20
    // gives 760, and around the middle 500 only 600 fit. A negative size reaches back from the
    // position: 300 with -100 gives 200 and 100.
    struct Case {
        int pos, size;
        bool centre, far, literal;
        int expectedPos, expectedSize;
    } const cases[] = {
        {kCenter, 200, false, false, false, 300, 200},
        {kCenter + 50, 200, false, false, false, 350, 200},
        {kMax - 10, 100, false, true, true, 690, 100},
        {20, kMax - 20, false, false, false, 20, 760},
        {-50, 40, false, false, false, 750, 40},
        {-50, 40, false, false, true, -50, 40},
        {400, 100, true, false, true, 350, 100},
        {400, 100, false, true, true, 300, 100},
        {400, 0, true, false, true, 400, 0},
        {-100, kMax, false, false, false, 700, 100},
        {kCenter, kMax, false, false, false, 0, 800},
        {kCenter + 100, kMax, false, false, false, 200, 600},
        {kCenter - 100, kMax, false, false, false, 0, 600},
        {300, -100, false, false, false, 200, 100},
        {kMax, -100, false, false, false, 700, 100},
        {kCenter, -kMax, false, false, false, 0, 800},
        {10, 50, false, false, false, 10, 50},
    };
    TWindow parent;
    parent.SetWindowSize(800, 600);
    TWindow child;
    parent.AdoptChild(&child, false);
    for (Case const& c : cases) {
        int pos = c.pos, size = c.size;
        // The getter is called on the parent and so chooses the axis. Results are written through
        // the pointers, which is why the case is copied first.
        child.FixSize(&pos, &size, &TWindow::GetWindowWidth, c.centre, c.far, c.literal);
        EXPECT_EQ(pos, c.expectedPos) << c.pos << " " << c.size;
        EXPECT_EQ(size, c.expectedSize) << c.pos << " " << c.size;
    }
    parent.OrphanChild(&child);
}

TEST(WindowLayout, StyleGeometry)
{
    auto root = Root(0, 0);
    TWindow* child = Child(root.get(), "child", TRect());
    TTableStyle full;
    full.Set("w", double(TWindow::kMax)).Set("h", 50.0);
    child->SizeAndPositionFromStyle(full);
    // While the parent has no size the child stays empty, even though its height is a plain 50.
    // The same style has to be applied again once the parent has been given a size.
    EXPECT_EQ(child->GetRect(), TRect());
    root->SetWindowSize(800, 600);
    child->SizeAndPositionFromStyle(full);
    EXPECT_EQ(child->GetRect(), TRect(0, 0, 800, 50));

    // The left edge is already 10, so the style's x of 300 is passed over; the top is 0 and takes
    // the style's 40. Width and height then give 10 + 120 = 130 and 40 + 30 = 70.
    TWindow* placed = Child(root.get(), "placed", TRect(10, 0, 10, 0));
    TTableStyle moved;
    moved.Set("x", 300.0).Set("y", 40.0).Set("w", 120.0).Set("h", 30.0);
    placed->SizeAndPositionFromStyle(moved);
    EXPECT_EQ(placed->GetRect(), TRect(10, 40, 130, 70));

    TWindow* right = Child(root.get(), "right", TRect());
    TTableStyle aligned;
    // Aligned to the far side, x names the right edge: 800 - 10 = 790, less the width of 100 gives
    // 690.
    aligned.Set("x", double(TWindow::kMax - 10)).Set("w", 100.0).Set("h", 20.0).Set("align", 2.0);
    right->SizeAndPositionFromStyle(aligned);
    EXPECT_EQ(right->GetRect(), TRect(690, 0, 790, 20));

    TWindow* huge = Child(root.get(), "huge", TRect());
    TTableStyle nonsense;
    // These values fit no int. The only demand is that the rectangle does not come out reversed.
    nonsense.Set("x", 1e30).Set("w", -1e30).Set("h", "nan");
    huge->SizeAndPositionFromStyle(nonsense);
    EXPECT_GE(huge->GetRect().right, huge->GetRect().left);
}

TEST(WindowLayout, InitReadsNameAndFits)
{
    auto root = Root();
    TWindow* window = Child(root.get(), "", TRect());
    TTableStyle style;
    style.Set("name", "panel").Set("x", 5.0).Set("fit", true);
    window->Init(style);
    EXPECT_EQ(window->GetName(), str("panel"));
    Child(window, "inner", TRect(0, 0, 40, 30));
    // Fitting waits for this call, as the children must exist by then: the 40 x 30 child at x 5
    // gives a right edge of 45.
    window->PostChildrenInit(style);
    EXPECT_EQ(window->GetRect(), TRect(5, 0, 45, 30));
}

TEST(WindowStyleTable, Conversions)
{
    TTableStyle style;
    style.Set("n", 2.9).Set("t", "12").Set("word", "true").Set("b", false).Set("zero", 0.0);
    EXPECT_EQ(style.GetNumber("t", 0), 12);
    // The default stands in only for a missing entry. Text that is no number gives 0 rather than
    // the 7, and for GetBool the text "true" counts as false even with a default of true.
    EXPECT_EQ(style.GetNumber("word", 7), 0);
    EXPECT_EQ(style.GetNumber("missing", 7), 7);
    EXPECT_EQ(style.GetString("n", ""), str("2.9"));
    EXPECT_FALSE(style.GetBool("word", true));
    EXPECT_FALSE(style.GetBool("b", true));
    EXPECT_FALSE(style.GetBool("zero", true));
    EXPECT_TRUE(style.GetBool("n", false));
    EXPECT_TRUE(style.GetBool("missing", true));
}

class CountingWindow : public TWindow {
public:
    explicit CountingWindow(int* steps) : mSteps(steps) {}
    // True asks for another step, so the third call is the one that ends the animation.
    bool OnTaskAnimate() override { return ++*mSteps < 3; }

private:
    int* mSteps;
};

TEST(WindowAnimation, TaskAndWindowUnhookEachOther)
{
    auto root = Root();
    root->OnNewParent();
    int steps = 0;
    CountingWindow* window = new CountingWindow(&steps);
    root->AdoptChild(window, false);
    window->StartWindowAnimation(0, true, true, false);
    ASSERT_NE(window->GetAnim(), nullptr);
    EXPECT_EQ(window->GetAnim()->GetClock(), root->GetClock());
    // Five passes give only three steps, as the false answer on the third removes the animation
    // and clears the window's pointer to it.
    for (int i = 0; i < 5; ++i)
        root->DoModalProcess(TTask::kEventPass);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(window->GetAnim(), nullptr);

    window->StartWindowAnimation(0, true, true, false);
    // The window goes while its animation is still running. The pass afterwards must find no task
    // that still points to the deleted window.
    root->OrphanChild(window);
    delete window;
    root->DoModalProcess(TTask::kEventPass);

    TWindow loose;
    // With no modal window above there is no task list to join, so no animation is made.
    loose.StartWindowAnimation(10, false, true, false);
    EXPECT_EQ(loose.GetAnim(), nullptr);
}

}  // namespace
