/*
 * Synthetic input and posted messages are pushed through a window manager, and the lines that
 * probe windows write into one shared log are compared with the expected ones in order. The
 * fixture always starts with an 800 x 600 modal named "screen" at the bottom of the stack; tests
 * hang probes and buttons under it or push dialogs over it. A probe that does not handle an event
 * still logs it, so a log shows the route as well as the final receiver. Posted messages reach the
 * top modal during an idle event, which is why tests send kIdle before looking for them. Windows
 * made with new are handed to a parent or to the manager and are not deleted here.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <random>

#include "support/windowprobe.h"
#include "windows/button.h"
#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

namespace {

using testing::ElementsAre;

// Member order matters: mLog is declared before mManager, so it is destroyed after it and windows
// torn down by the manager can still write to the log.
class WindowManagerTest : public testing::Test {
protected:
    WindowManagerTest()
    {
        mScreen = new ProbeModal(&mLog, "screen");
        mScreen->SetWindowSize(800, 600);
        mManager.PushModal(mScreen);
    }

    // The rectangle is in the parent's coordinates. The returned pointer is for setting flags and
    // comparing; the parent has adopted the window, so a test must not delete it.
    Probe* AddProbe(TWindow* parent, char const* name, TRect rect)
    {
        Probe* probe = new Probe(&mLog, name, rect);
        parent->AdoptChild(probe, true);
        return probe;
    }

    // The dialog goes on top of the current modal window, which becomes its parent and has its
    // clock paused.
    ProbeModal* PushDialog(char const* name)
    {
        ProbeModal* dialog = new ProbeModal(&mLog, name);
        mManager.PushModal(dialog);
        return dialog;
    }

    // Builds the event on the stack and handles it before returning, so its effects can be checked
    // on the next line. Positions are in screen coordinates; code carries the key or character.
    void Send(int32_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0)
    {
        TEvent event = MakeEvent(type, x, y, code);
        mManager.HandleEvent(&event);
    }

    ProbeLog mLog;
    TWindowManager mManager;
    // Not owned here: the manager received it in the constructor, and tests use it as the bottom
    // of the modal stack.
    ProbeModal* mScreen;
};

// The panel sees the mouse up at 150 - 100, 120 - 100 = 50,20 and declines it, so the modal window
// gets message 4 with the text "mouse:up". Of the key pair only the key down turns into a message.
// The closing "-" stands for a message without a target window.
TEST_F(WindowManagerTest, UnhandledInputBecomesOneMessageAtTheModalWindow)
{
    AddProbe(mScreen, "panel", TRect(100, 100, 300, 300));
    Send(TEvent::kMouseUp, 150, 120);
    Send(TEvent::kKeyDown, 0, 0, 'A');
    Send(TEvent::kKeyUp, 0, 0, 'A');
    EXPECT_THAT(mLog, ElementsAre("panel up 50,20", "screen message 4 mouse:up -", "screen message 4 raw:A -"));
}

// Children added later lie in front, so "front" is asked before its sibling "back" and the parent
// comes last. Each sees the point in its own coordinates: 170 - 100 = 70 in the panel, and 70 - 50
// = 20 in "front". An unhandled mouse down makes no message, unlike a mouse up.
TEST_F(WindowManagerTest, EventsTravelToWhatLiesBehindThenToTheParent)
{
    TWindow* panel = AddProbe(mScreen, "panel", TRect(100, 100, 400, 400));
    AddProbe(panel, "back", TRect(0, 0, 100, 100));
    AddProbe(panel, "front", TRect(50, 50, 150, 150));
    Send(TEvent::kMouseDown, 170, 170);
    EXPECT_THAT(mLog, ElementsAre("front down 20,20", "back down 70,70", "panel down 70,70"));
    EXPECT_EQ(mManager.GetFocus(), mScreen);
}

// The key down carries the position of "other", yet goes to "field" because that has the focus. As
// the field handles it, no "raw:Q" message follows.
TEST_F(WindowManagerTest, KeysGoToTheFocusWindowWhereverTheMouseIs)
{
    Probe* field = AddProbe(mScreen, "field", TRect(0, 0, 100, 20));
    AddProbe(mScreen, "other", TRect(200, 200, 300, 300))->mHandlesMouse = true;
    field->mHandlesKeys = true;
    Send(TEvent::kMouseMove, 250, 250);
    mManager.SetFocus(field);
    Send(TEvent::kKeyDown, 250, 250, 'Q');
    EXPECT_THAT(mLog, ElementsAre("other move 50,50", "field key Q 0,0"));
}

// A pop takes the named window and whatever lies above it, and the window uncovered gets its clock
// and the focus back. Names and id texts are both accepted.
TEST_F(WindowManagerTest, PopModalByNameAndById)
{
    ProbeModal* first = PushDialog("first");
    EXPECT_TRUE(mScreen->GetClock()->IsPaused());
    ProbeModal* second = PushDialog("second");
    PushDialog("third");
    EXPECT_TRUE(first->GetClock()->IsPaused());
    EXPECT_EQ(second->GetParent(), first);

    // A name that matches no modal window leaves the stack as it is.
    mManager.PopModal("nothing");
    EXPECT_EQ(mManager.GetTopModalWindow()->GetName(), str("third"));
    // "third" lies above "second", so both go and "first" is on top again. It must also lose
    // "second" from its children, since a modal window is the child of the one below.
    mManager.PopModal(second->GetWindowIdText());
    EXPECT_EQ(mManager.GetTopModalWindow(), first);
    EXPECT_FALSE(first->GetClock()->IsPaused());
    EXPECT_EQ(mManager.GetFocus(), first);
    EXPECT_TRUE(first->GetChildren().empty());

    // Popping the lower of two dialogs by name has to remove "again" as well, which leads straight
    // back to the screen.
    PushDialog("again");
    mManager.PopModal("first");
    EXPECT_EQ(mManager.GetTopModalWindow(), mScreen);
    EXPECT_FALSE(mScreen->GetClock()->IsPaused());
}

// A close message names its window by text. The dialog logs it as message 1 before it is popped,
// and the window below then gets message 6 carrying the id of the one that closed.
TEST_F(WindowManagerTest, CloseMessagesPopAndClosedModalsAreReported)
{
    ProbeModal* dialog = PushDialog("dialog");
    // Read before the close, because the dialog pointer must not be used once the idle events have
    // popped it.
    str id = dialog->GetWindowIdText();
    mManager.PostWindowMessage(new TMessage(TMessage::kCloseWindow, "dialog"));
    Send(TEvent::kIdle);
    Send(TEvent::kIdle);
    EXPECT_EQ(mManager.GetTopModalWindow(), mScreen);
    EXPECT_THAT(mLog, ElementsAre("dialog message 1 dialog -", "screen message 6 " + std::string(id.c_str()) + " -"));
    EXPECT_EQ(id.length(), 8u);
}

// Both messages are queued before the panel goes. The one for "inner", destroyed along with its
// parent, must still arrive but with its target cleared, while the one for the screen keeps its
// target.
TEST_F(WindowManagerTest, AMessageForADestroyedWindowArrivesWithoutATarget)
{
    TWindow* panel = AddProbe(mScreen, "panel", TRect(0, 0, 100, 100));
    Probe* inner = AddProbe(panel, "inner", TRect(0, 0, 10, 10));
    mManager.PostWindowMessage(new TMessage(TMessage::kButtonPress, "press", inner));
    mManager.PostWindowMessage(new TMessage(TMessage::kButtonPress, "kept", mScreen));
    mManager.SafeDestroyWindow(panel);
    // The panel leaves its parent's child list at once, without waiting for an idle event.
    EXPECT_TRUE(mScreen->GetChildren().empty());
    Send(TEvent::kIdle);
    EXPECT_THAT(mLog, ElementsAre("screen message 3 press -", "screen message 3 kept screen"));
}

// A pressed button registers as a mouse listener. Destroying it has to remove that entry too,
// otherwise the next mouse up would be offered to a dead window; here it falls through to the
// screen as a plain message.
TEST_F(WindowManagerTest, ADestroyedPressedButtonIsNoLongerAListener)
{
    PressButton* button = new PressButton(&mLog, "button", TRect(0, 0, 50, 50));
    mScreen->AdoptChild(button, true);
    Send(TEvent::kMouseDown, 10, 10);
    EXPECT_TRUE(mManager.IsMouseListener(button));
    mManager.SafeDestroyWindow(button);
    EXPECT_FALSE(mManager.IsMouseListener(button));
    Send(TEvent::kMouseUp, 10, 10);
    EXPECT_THAT(mLog, ElementsAre("button down 10,10", "screen message 4 mouse:up -"));
}

// The release at 100,100 lies outside the 50 x 50 button, so it gets a leave instead of an up and
// stops listening. No "mouse:up" message reaches the screen either.
TEST_F(WindowManagerTest, AMouseUpOutsideAPressedButtonOnlyLeavesIt)
{
    PressButton* button = new PressButton(&mLog, "button", TRect(0, 0, 50, 50));
    mScreen->AdoptChild(button, true);
    Send(TEvent::kMouseDown, 10, 10);
    Send(TEvent::kMouseUp, 100, 100);
    EXPECT_THAT(mLog, ElementsAre("button down 10,10", "button leave 0,0"));
    EXPECT_FALSE(mManager.IsMouseListener(button));
}

// A button held down when a dialog opens would otherwise stay pressed under it, so the push sends
// it a leave and takes it off the listeners.
TEST_F(WindowManagerTest, PushingADialogReleasesTheMouse)
{
    PressButton* button = new PressButton(&mLog, "button", TRect(0, 0, 50, 50));
    mScreen->AdoptChild(button, true);
    Send(TEvent::kMouseDown, 10, 10);
    PushDialog("dialog");
    EXPECT_THAT(mLog, ElementsAre("button down 10,10", "button leave 0,0"));
    EXPECT_FALSE(mManager.IsMouseListener(button));
}

// On leaving, drops the other listener and destroys it.
class DroppingListener : public Probe {
public:
    using Probe::Probe;
    bool OnMouseLeave() override
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        manager->RemoveMouseListener(mOther);
        manager->SafeDestroyWindow(mOther);
        return Note("leave", TPoint(), true);
    }
    // Set by the test before each walk; the window belongs to its parent.
    TWindow* mOther = nullptr;
};

// The manager must survive a listener list that shrinks while it is being walked, both on a leave
// event and on a move that makes listeners leave.
TEST_F(WindowManagerTest, ListenersRemovedDuringAWalkAreSkipped)
{
    DroppingListener* first = new DroppingListener(&mLog, "first", TRect(0, 0, 10, 10));
    Probe* second = AddProbe(mScreen, "second", TRect(0, 0, 10, 10));
    mScreen->AdoptChild(first, true);
    first->mOther = second;
    // "first" has to be registered ahead of "second", so that its handler runs while "second" is
    // still waiting its turn. A walk over stale entries would log "second leave 0,0" as well.
    mManager.AddMouseListener(first);
    mManager.AddMouseListener(second);
    Send(TEvent::kMouseLeave);
    EXPECT_THAT(mLog, ElementsAre("first leave 0,0"));

    mLog.clear();
    Probe* third = AddProbe(mScreen, "third", TRect(0, 0, 10, 10));
    first->mOther = third;
    mManager.AddMouseListener(first);
    mManager.AddMouseListener(third);
    // 500,500 is outside both 10 x 10 windows. "first" leaves, destroying "third" on the way, and
    // is then still given the move; "third" must get neither.
    Send(TEvent::kMouseMove, 500, 500);
    EXPECT_THAT(mLog, ElementsAre("first leave 0,0", "first move 500,500"));
}

// A default button that records its run and can destroy itself inside its own command. The flag
// behind ran has to stay alive while the button can still be pressed.
class DefaultButton : public TButton {
public:
    DefaultButton(bool* ran, bool takesItselfAway) : mRan(ran), mTakesItselfAway(takesItselfAway)
    {
        SetDefault(true);
        SetWindowSize(10, 10);
    }
    bool DoCommand() override
    {
        *mRan = true;
        if (!mTakesItselfAway)
            return false;
        // The command returns true here and false otherwise; with false, the dialog still gets its
        // default action message.
        TWindowManager::GetInstance()->SafeDestroyWindow(this);
        return true;
    }

private:
    bool* mRan;
    bool mTakesItselfAway;
};

// A hidden default button is passed over and Enter sends message 2. A shown one runs first, and
// message 2 follows unless the command took the button away and returned true.
TEST_F(WindowManagerTest, EnterRunsTheDefaultButtonOrSendsTheDefaultAction)
{
    struct Case {
        bool shown;
        bool takesItselfAway;
        bool ran;
        bool defaultAction;
    } const cases[] = {
        {false, false, false, true},
        {true, false, true, true},
        {true, true, true, false},
    };
    for (Case const& c : cases) {
        // The pop and idle at the end of the previous case can log the closing of that dialog, so
        // each case starts from an empty log.
        mLog.clear();
        ProbeModal* dialog = PushDialog("dialog");
        // The button sits one level down, so the search for a default button has to look inside
        // child windows.
        TWindow* group = AddProbe(dialog, "group", TRect(0, 0, 100, 100));
        bool ran = false;
        DefaultButton* button = new DefaultButton(&ran, c.takesItselfAway);
        group->AdoptChild(button, true);
        if (!c.shown)
            button->SetFlags(0);
        Send(TEvent::kKeyDown, 0, 0, 'X');
        Send(TEvent::kChar, 0, 0, TEvent::kEnter);
        EXPECT_EQ(ran, c.ran);
        // The key down gives the "raw:X" line in every case. Message 2 has an empty text, hence
        // the two spaces before its "-".
        std::vector<std::string> expected = {"dialog message 4 raw:X -"};
        if (c.defaultAction)
            expected.push_back("dialog message 2  -");
        EXPECT_EQ(mLog, expected) << c.shown << c.takesItselfAway;
        mManager.PopModal("dialog");
        Send(TEvent::kIdle);
    }
}

// The default focus is chosen before the push, and the push applies it. Destroying a sibling
// leaves it alone; destroying the field itself clears both the default and the current focus.
TEST_F(WindowManagerTest, DefaultFocusTakesTheFocusAndIsForgottenOnlyForItself)
{
    ProbeModal* dialog = new ProbeModal(&mLog, "dialog");
    Probe* field = AddProbe(dialog, "field", TRect(0, 0, 10, 10));
    Probe* other = AddProbe(dialog, "other", TRect(20, 0, 30, 10));
    dialog->SetDefaultFocus(field);
    mManager.PushModal(dialog);
    EXPECT_EQ(mManager.GetFocus(), field);
    mManager.SafeDestroyWindow(other);
    Send(TEvent::kIdle);
    EXPECT_EQ(dialog->GetDefaultFocus(), field);
    EXPECT_EQ(mManager.GetFocus(), field);
    mManager.SafeDestroyWindow(field);
    Send(TEvent::kIdle);
    EXPECT_EQ(dialog->GetDefaultFocus(), nullptr);
    EXPECT_EQ(mManager.GetFocus(), nullptr);
    mManager.SetFocus(dialog);
    // Setting the default focus on the top modal window acts at once: with nullptr it even takes
    // the focus away from the dialog.
    dialog->SetDefaultFocus(nullptr);
    EXPECT_EQ(mManager.GetFocus(), nullptr);
}

// The opaque mark of a modal window follows its children: it is set when a shown, opaque child of
// its full size appears, and dropped when that child is orphaned.
TEST_F(WindowManagerTest, OpaqueChildrenOfTheModalWindowsSizeMarkIt)
{
    TModalWindow* dialog = new TModalWindow;
    mManager.PushModal(dialog);
    // The dialog took its width from the screen below. The backdrop is sized to match, so the test
    // stops here if that fails.
    ASSERT_EQ(dialog->GetWindowWidth(), 800u);
    TWindow* backdrop = new TWindow;
    dialog->AdoptChild(backdrop, true);
    // Size and flags change after adoption, so the dialog has to notice later changes and not just
    // the state at AdoptChild.
    backdrop->SetWindowSize(800, 600);
    backdrop->SetFlags(TWindow::kWindowShown | TWindow::kWindowOpaque);
    EXPECT_TRUE(dialog->HasOpaqueChild(backdrop));
    EXPECT_TRUE(dialog->GetFlags() & TWindow::kWindowOpaque);
    dialog->OrphanChild(backdrop);
    EXPECT_FALSE(dialog->HasOpaqueChild(backdrop));
    EXPECT_FALSE(dialog->GetFlags() & TWindow::kWindowOpaque);
    // An orphaned window has no parent left to destroy it, so the test hands it to the manager.
    mManager.SafeDestroyWindow(backdrop);
}

// Windows that pop, push and destroy while they are being served.
class Meddler : public Probe {
public:
    using Probe::Probe;
    bool OnMouseDown(TPoint const& p) override
    {
        // Note still uses this window after its parent, and so the window itself, was given to
        // SafeDestroyWindow. Deletion therefore has to wait until the handler has returned.
        TWindowManager* manager = TWindowManager::GetInstance();
        manager->AddMouseListener(this);
        if (GetParent())
            manager->SafeDestroyWindow(GetParent());
        return Note("down", p, true);
    }
};

// Three rounds of one dialog and 334 probes make 1006 windows with the screen. The main demand is
// that events and teardown get through without touching a destroyed window.
TEST_F(WindowManagerTest, TearingDownALargeTreeWithModalsAndMessages)
{
    // A fixed seed gives the same tree on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<TWindow*> windows = {mScreen};
    for (int dialogs = 0; dialogs < 3; ++dialogs) {
        ProbeModal* dialog = PushDialog(("dialog" + std::to_string(dialogs)).c_str());
        windows.push_back(dialog);
        for (int i = 0; i < 334; ++i) {
            // Any earlier window can be the parent, including one in a dialog further down the
            // stack, so the tree grows both deep and wide.
            TWindow* parent = windows[random() % windows.size()];
            // Every seventh probe destroys its parent when pressed. Since the children start at
            // their parent's origin, the point 10,10 stays inside them at any depth.
            Probe* probe = i % 7 ? new Probe(&mLog, "w", TRect(0, 0, 50, 50))
                                 : new Meddler(&mLog, "m", TRect(0, 0, 50, 50));
            parent->AdoptChild(probe, true);
            windows.push_back(probe);
            if (i % 5 == 0)
                mManager.PostWindowMessage(new TMessage(TMessage::kButtonPress, "queued", probe));
            if (i % 11 == 0)
                mManager.AddMouseListener(probe);
            if (i % 13 == 0)
                probe->StartWindowAnimation(5, true, true, false);
        }
    }
    // From here on the vector can hold pointers to destroyed windows, so nothing but its size may
    // be read.
    Send(TEvent::kMouseDown, 10, 10);
    Send(TEvent::kIdle);
    // No idle event follows, so this message and the doomed window are still pending when the
    // fixture is destroyed and the manager has to clear them up.
    mManager.PostWindowMessage(new TMessage(TMessage::kButtonPress, "left over", nullptr));
    mManager.SafeDestroyWindow(AddProbe(mManager.GetTopModalWindow(), "doomed", TRect(0, 0, 5, 5)));
    EXPECT_GE(windows.size(), 1000u);
}

}  // namespace
