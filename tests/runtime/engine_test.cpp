// Turns of the engine's main loop: what reaches the windows while inactive or paused, global
// shortcuts, the activity timer and the quit event.
#include "Torvane/runtime/engine.h"

#include <gtest/gtest.h>

#include <functional>

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvcheckbox.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvslider.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "core/clock.h"
#include "core/event.h"
#include "enginescreen.h"
#include "support/events.h"

namespace {

int ticks = 0;
void Tick() { ++ticks; }
int keys = 0;
void Key() { ++keys; }
int clicks = 0;
void Click() { ++clicks; }
int releases = 0;
void Release(TPoint const&, bool) { ++releases; }

class EngineTurnTest : public EngineScreenTest {
protected:
    void SetUp() override
    {
        EngineScreenTest::SetUp();
        Turn(TEvent::kActivate, 1);
        ASSERT_FALSE(IsPaused());
    }

    void TearDown() override
    {
        if (IsPaused())
            Pause();
        Turn(TEvent::kActivate, 1);
        ClearKeyEvents();
        EngineScreenTest::TearDown();
    }

    static bool Turn(int type, int code = 0, int x = 0, int y = 0)
    {
        return RunEngineTurn(nullptr, EventOf(type, code, x, y));
    }

    // Idle turns every 16 ms over `ms` ms.
    void IdleTurns(unsigned ms)
    {
        for (unsigned passed = 0; passed < ms; passed += 16) {
            time.Advance(16);
            Turn(TEvent::kIdle);
        }
    }

    void MakeTimer()
    {
        CTVTimer* timer = new CTVTimer;
        timer->SetOnTickEvent(Tick);
        AdoptChild(timer, false, nullptr);
        IdleTurns(32);
        ticks = 0;
    }

    // The pointer moves onto the point and presses there.
    static void PressAt(int x, int y)
    {
        Turn(TEvent::kMouseMove, 0, x, y);
        Turn(TEvent::kMouseDown, 0, x, y);
    }

    // A modal window over the whole screen, as a screen that arrives between a press and its release.
    static CTVWindow* Cover()
    {
        auto* cover = new CTVWindow;
        cover->SetModal(true);
        cover->Enable();
        return cover;
    }
};

// A widget at (100, 100), 200 by 50, and what must hold once a press on it was released elsewhere.
struct PressCase {
    char const* name;
    std::function<CTVWindow*()> make;
    std::function<void(CTVWindow*)> check;
};

CTVWindow* Placed(CTVWindow* widget)
{
    AdoptChild(widget, false, nullptr);
    widget->SetBounds(100, 100, 200, 50);
    widget->Enable();
    return widget;
}

TEST_F(EngineTurnTest, InactiveAndPausedTurnsReachNoWindow)
{
    MakeTimer();
    Turn(TEvent::kActivate, 0);
    IdleTurns(320);
    EXPECT_EQ(ticks, 0);
    Turn(TEvent::kActivate, 1);
    IdleTurns(320);
    // The engine clock ran on while inactive: the timer makes those ticks up.
    EXPECT_NEAR(ticks, 40, 2);

    ticks = 0;
    Pause();
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(GetEngineClock()->IsPaused());
    IdleTurns(320);
    EXPECT_EQ(ticks, 0);
    Pause();
    EXPECT_FALSE(GetEngineClock()->IsPaused());
    IdleTurns(320);
    // The engine clock stood still while paused, so nothing is made up.
    EXPECT_NEAR(ticks, 20, 2);
}

TEST_F(EngineTurnTest, ShortcutsFireWhilePausedOrInactive)
{
    keys = 0;
    RegisterKeyEvent(Key, 'P', 0, nullptr, true);
    Pause();
    Turn(TEvent::kKeyDown, 'P');
    Turn(TEvent::kActivate, 0);
    Turn(TEvent::kKeyDown, 'P');
    Turn(TEvent::kKeyUp, 'P');
    EXPECT_EQ(keys, 2);
}

TEST_F(EngineTurnTest, InputRestartsTheActivityTimer)
{
    ResetActivityTimer();
    time.Advance(100);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 100);
    Turn(TEvent::kMouseMove, 0, 10, 10);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 0);
    time.Advance(50);
    Turn(TEvent::kMouseMove, 0, 10, 10);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 50);
    Turn(TEvent::kKeyDown, 'A');
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 0);
    Pause();
    time.Advance(70);
    Turn(TEvent::kMouseDown, 0, 20, 20);
    EXPECT_FLOAT_EQ(GetTimeSinceLastActivity(), 70);
}

// The release of a press lands on a screen that came up over the widget meanwhile: the widget lets the
// press go without a click, so a later release on it that it never saw pressed clicks nothing either.
TEST_F(EngineTurnTest, APressReleasedOnAnotherWindowEndsWithoutAClick)
{
    const PressCase cases[] = {
        {"image",
         [] {
             auto* image = new CTVImage(nullptr, 0, 0, true);
             image->AddHotspot(TRect(0, 0, 200, 50), Click, nullptr, nullptr);
             return Placed(image);
         },
         [](CTVWindow*) {}},
        {"button",
         [] {
             auto* button = new CTVButton(nullptr);
             button->SetonClick(Click);
             button->SetonMouseUp(Release);
             return Placed(button);
         },
         [](CTVWindow* w) {
             EXPECT_FALSE(static_cast<CTVButton*>(w)->IsPressed());
             // The press's own release callback still ends what its press began.
             EXPECT_EQ(releases, 1);
         }},
        {"check box",
         [] {
             auto* box = new CTVCheckBox;
             box->SetOnClick(Click);
             return Placed(box);
         },
         [](CTVWindow* w) { EXPECT_FALSE(static_cast<CTVCheckBox*>(w)->GetChecked()); }},
        {"slider",
         [] {
             auto* slider = new CTVSlider;
             slider->SetOnClick(Click);
             return Placed(slider);
         },
         [](CTVWindow* w) {
             EXPECT_FALSE(static_cast<CTVSlider*>(w)->IsDragging());
             EXPECT_EQ(static_cast<CTVSlider*>(w)->GetPosition(), 0);
         }},
    };
    for (PressCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CTVWindow* widget = c.make();
        IdleTurns(32);
        PressAt(101, 120);
        clicks = releases = 0;
        CTVWindow* cover = Cover();
        IdleTurns(32);
        Turn(TEvent::kMouseUp, 0, 101, 120);
        Turn(TEvent::kMouseMove, 0, 101, 120);
        DestroyGameWindow(&cover);
        IdleTurns(32);
        // A move across, a release with no press of its own and a leave.
        Turn(TEvent::kMouseMove, 0, 250, 120);
        Turn(TEvent::kMouseUp, 0, 250, 120);
        Turn(TEvent::kMouseMove, 0, 500, 500);
        EXPECT_EQ(clicks, 0);
        c.check(widget);
        DestroyGameWindow(&widget);
        IdleTurns(32);
    }
}

// A pressed button that goes before the release leaves no press behind: the next press and release on
// another button is one click of that button.
TEST_F(EngineTurnTest, APressWhoseWindowWentBeforeItsReleaseLeavesNothingBehind)
{
    auto* gone = new CTVButton(nullptr);
    gone->SetonClick(Key);
    Placed(gone);
    IdleTurns(32);
    PressAt(150, 120);
    DestroyGameWindow(&gone);
    IdleTurns(32);
    Turn(TEvent::kMouseUp, 0, 150, 120);
    auto* next = new CTVButton(nullptr);
    next->SetonClick(Click);
    Placed(next);
    IdleTurns(32);
    keys = clicks = 0;
    PressAt(150, 121);
    Turn(TEvent::kMouseUp, 0, 150, 121);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys, 0);
    EXPECT_FALSE(next->IsPressed());
    DestroyGameWindow(&next);
    IdleTurns(32);
}

// A release lost while the engine was paused: the next press, taken by another window, ends the first
// one, so a later release on the first window is no click of it.
TEST_F(EngineTurnTest, APressWhoseReleaseNeverCameEndsAtTheNextPress)
{
    auto* image = new CTVImage(nullptr, 0, 0, true);
    image->AddHotspot(TRect(0, 0, 200, 50), Click, nullptr, nullptr);
    Placed(image);
    auto* button = new CTVButton(nullptr);
    button->SetonClick(Key);
    AdoptChild(button, false, nullptr);
    button->SetBounds(100, 300, 200, 50);
    button->Enable();
    IdleTurns(32);
    clicks = keys = 0;
    PressAt(150, 120);
    Pause();
    Turn(TEvent::kMouseUp, 0, 150, 120);
    Pause();
    PressAt(150, 320);
    Turn(TEvent::kMouseUp, 0, 150, 320);
    EXPECT_EQ(keys, 1);
    Turn(TEvent::kMouseMove, 0, 150, 120);
    Turn(TEvent::kMouseUp, 0, 150, 120);
    EXPECT_EQ(clicks, 0);
    DestroyGameWindow(&image);
    DestroyGameWindow(&button);
    IdleTurns(32);
}

TEST_F(EngineTurnTest, OnlyTheQuitEventEndsTheLoop)
{
    EXPECT_TRUE(Turn(TEvent::kIdle));
    EXPECT_TRUE(Turn(TEvent::kCloseRequest));
    EXPECT_FALSE(Turn(TEvent::kQuit));
}

}  // namespace
