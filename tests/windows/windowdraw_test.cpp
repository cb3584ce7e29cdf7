/*
 * Runs frames through the platform and its window manager and checks what is drawn, in what order
 * and when. Probes placed in the screen or in a modal window add a line to a shared log when they
 * draw or get a message. IdleAt moves the fake clock, empties the log, invalidates the screen and
 * sends one idle event, so the log then holds what that one event caused. Since frames are
 * throttled by the clock, the times within a test have to increase.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "linux/platformdata.h"
#include "platform/platform.h"
#include "support/countingtask.h"
#include "support/environment.h"
#include "support/faketime.h"
#include "support/tempfolder.h"
#include "support/windowprobe.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

namespace {

using testing::ElementsAre;

// Logs each drawing as "name left,top,right,bottom" with the viewport the renderer gave it.
class DrawProbe : public Probe {
public:
    using Probe::Probe;

    void Draw() override
    {
        TRect viewport;
        // The viewport is in display coordinates: a child at 0,0 in a panel at 100,100 logs
        // 100,100.
        TRenderer::GetInstance()->GetViewport(&viewport);
        mLog->push_back(std::string(GetName().c_str()) + " " + std::to_string(viewport.left) + ","
                        + std::to_string(viewport.top) + "," + std::to_string(viewport.right) + ","
                        + std::to_string(viewport.bottom));
    }
};

// The platform with its window manager and an 800 x 600 display, in a temporary home.
class WindowDrawTest : public testing::Test {
protected:
    // The environment and the working directory are set in the initialiser list, so they already
    // point into the temporary folder when the body makes the platform.
    WindowDrawTest()
        : mTime(1000),
          mHome("HOME", mFolder.Path().c_str()),
          mDataHome("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str()),
          mWorkingDirectory(mFolder.Path())
    {
        mPlatform = new TPlatform(new TPlatformData(0, nullptr, false));
        mPlatform->SetDisplay(800, 600, false);
        mManager = TWindowManager::GetInstance();
        // The screen exists only after SetDisplay, so it is fetched last.
        mScreen = mManager->GetScreen();
    }

    // The platform goes before the members are destroyed, so windows torn down with it still find
    // the log and the folder.
    ~WindowDrawTest() override { delete mPlatform; }

    DrawProbe* AddProbe(TWindow* parent, char const* name, TRect rect)
    {
        DrawProbe* probe = new DrawProbe(&mLog, name, rect);
        parent->AdoptChild(probe, true);
        return probe;
    }

    // One idle event at the given time, after invalidating the screen; true when a frame was drawn.
    bool IdleAt(uint32_t now)
    {
        mTime.Set(now);
        mLog.clear();
        mManager->InvalidateScreen();
        TEvent idle = MakeEvent(TEvent::kIdle);
        mManager->HandleEvent(&idle);
        // Drawing clears the invalid mark. If it is still set, the event came too early or drawing
        // was not allowed.
        return !mManager->IsInvalid();
    }

    // The middle pixel of the next drawn frame, as red, green, blue.
    std::string CapturedColour(uint32_t now)
    {
        std::shared_ptr<TTexture> capture = TTexture::Create(800, 600, false);
        // The capture texture has to be set before the idle event, as that event draws the frame
        // to be read.
        TRenderer::GetInstance()->SetCaptureTexture(capture);
        if (!IdleAt(now))
            return "no frame";
        TColor32* pixels = nullptr;
        unsigned pitch = 0;
        if (!capture->Lock(&pixels, &pitch))
            return "no pixels";
        // The pitch counts pixels here, not bytes, so this is row 300, column 400. The colour is
        // copied because the pointer is good only until Unlock.
        TColor32 c = pixels[300 * pitch + 400];
        capture->Unlock();
        return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
    }

    ProbeLog mLog;
    FakeTime mTime;
    // The folder is declared before the three members built from its path, since members are
    // initialised in the order of declaration.
    TempFolder mFolder;
    ScopedEnvironment mHome;
    ScopedEnvironment mDataHome;
    ScopedWorkingDirectory mWorkingDirectory;
    TPlatform* mPlatform = nullptr;
    TWindowManager* mManager = nullptr;
    TScreen* mScreen = nullptr;
};

TEST_F(WindowDrawTest, TheFirstDisplayMakesTheScreen)
{
    ASSERT_NE(mScreen, nullptr);
    EXPECT_EQ(mManager->GetTopModalWindow(), mScreen);
    EXPECT_EQ(mScreen->GetRect(), TRect(0, 0, 800, 600));
    // Setting the same display again keeps the screen object, so pointers to it stay good.
    mPlatform->SetDisplay(800, 600, false);
    EXPECT_EQ(mManager->GetScreen(), mScreen);
}

TEST_F(WindowDrawTest, FramesAreThrottledAndNeverDrawnWhileDisabled)
{
    AddProbe(mScreen, "panel", TRect(0, 0, 10, 10));
    EXPECT_TRUE(IdleAt(2000));
    EXPECT_THAT(mLog, ElementsAre("panel 0,0,10,10"));
    // The last frame was at 2000 and the next is due 12 ms later: 2011 is refused, 2012 is drawn.
    EXPECT_FALSE(IdleAt(2005));
    EXPECT_TRUE(mLog.empty());
    EXPECT_FALSE(IdleAt(2011));
    EXPECT_TRUE(IdleAt(2012));

    // In the background the gap grows to 200 ms, counted from the frame at 2012, so 2211 is
    // refused and 2212 is drawn.
    mPlatform->GetData()->mForeground = false;
    EXPECT_FALSE(IdleAt(2100));
    EXPECT_FALSE(IdleAt(2211));
    EXPECT_TRUE(IdleAt(2212));
    mPlatform->GetData()->mForeground = true;

    int runs = 0;
    mScreen->AdoptTask(new CountingTask(&runs));
    Probe* focus = new Probe(&mLog, "focus", TRect());
    mScreen->AdoptChild(focus, true);
    mManager->SetFocus(focus);
    mManager->SetDrawingDisabled(true);
    mManager->PostWindowMessage(new TMessage(TMessage::kButtonPress, "still dispatched", nullptr));
    // A frame is long overdue and still not drawn, but the same idle event runs the task and
    // delivers the posted message to the focus window.
    EXPECT_FALSE(IdleAt(5000));
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(mLog, ElementsAre("focus message 3 still dispatched -"));
    mManager->SetDrawingDisabled(false);
    // One millisecond is enough here because the refused event did not count as a frame; the last
    // one was at 2212.
    EXPECT_TRUE(IdleAt(5001));
}

TEST_F(WindowDrawTest, ChildrenAreDrawnBackToFrontInTheirOwnViewport)
{
    DrawProbe* panel = AddProbe(mScreen, "panel", TRect(100, 100, 300, 300));
    AddProbe(panel, "back", TRect(0, 0, 50, 50));
    AddProbe(panel, "hidden", TRect(0, 0, 50, 50))->SetFlags(0);
    AddProbe(panel, "front", TRect(10, 20, 60, 70));
    // This probe lies wholly outside its 200 x 200 parent, so it is left out just like the hidden
    // one.
    AddProbe(panel, "clipped", TRect(500, 500, 560, 560));
    EXPECT_TRUE(IdleAt(2000));
    EXPECT_THAT(mLog, ElementsAre("panel 100,100,300,300", "back 100,100,150,150", "front 110,120,160,170"));
}

// A probe that says it paints its whole rectangle opaque, or that its drawing has no other effect.
class OpaqueProbe : public DrawProbe {
public:
    OpaqueProbe(ProbeLog* log, char const* name, TRect rect, bool opaque, bool drawsOnly)
        : DrawProbe(log, name, rect), mOpaque(opaque), mDrawsOnly(drawsOnly)
    {
    }
    bool DrawsOpaque() const override { return mOpaque; }
    bool DrawsOnly() const override { return mDrawsOnly; }

private:
    bool mOpaque, mDrawsOnly;
};

TEST_F(WindowDrawTest, WhatAnOpaqueSiblingHidesIsLeftOutUnlessItsDrawingDoesMore)
{
    // The panel's clip is 200 x 200. A visible cover that fills it hides picture, which says its
    // drawing has no other effect; state does not say so and is drawn regardless. A cover of 199
    // rows leaves one row open, so picture is drawn again. Front was added after the cover and
    // lies above it. A cover reaching beyond the clip keeps its full viewport, from 50 to 350.
    struct Case {
        char const* what;
        TRect cover;
        bool shown;
        std::vector<std::string> drawn;
    };
    std::vector<Case> const cases = {
        {"the whole clip", TRect(0, 0, 200, 200), true,
         {"panel 100,100,300,300", "state 100,100,300,300", "cover 100,100,300,300", "front 110,110,120,120"}},
        {"beyond the clip", TRect(-50, -50, 250, 250), true,
         {"panel 100,100,300,300", "state 100,100,300,300", "cover 50,50,350,350", "front 110,110,120,120"}},
        {"part of the clip", TRect(0, 0, 200, 199), true,
         {"panel 100,100,300,300", "state 100,100,300,300", "picture 100,100,300,300", "cover 100,100,300,299",
          "front 110,110,120,120"}},
        {"nothing while hidden", TRect(0, 0, 200, 200), false,
         {"panel 100,100,300,300", "state 100,100,300,300", "picture 100,100,300,300", "front 110,110,120,120"}},
    };
    uint32_t now = 2000;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        DrawProbe* panel = AddProbe(mScreen, "panel", TRect(100, 100, 300, 300));
        panel->AdoptChild(new OpaqueProbe(&mLog, "state", TRect(0, 0, 200, 200), false, false), true);
        panel->AdoptChild(new OpaqueProbe(&mLog, "picture", TRect(0, 0, 200, 200), false, true), true);
        auto* cover = new OpaqueProbe(&mLog, "cover", c.cover, true, true);
        panel->AdoptChild(cover, true);
        if (!c.shown)
            cover->SetFlags(0);
        AddProbe(panel, "front", TRect(10, 10, 20, 20));
        EXPECT_TRUE(IdleAt(now));
        EXPECT_EQ(mLog, c.drawn);
        // The panel is taken off the screen before it is deleted, so that the next case starts
        // with an empty screen.
        mScreen->OrphanChild(panel);
        delete panel;
        now += 100;
    }
}

TEST_F(WindowDrawTest, TheStackIsDrawnFromTheTopmostOpaqueFullScreenModal)
{
    AddProbe(mScreen, "on screen", TRect(0, 0, 800, 600));
    TModalWindow* lower = new TModalWindow;
    mManager->PushModal(lower);
    AddProbe(lower, "on lower", TRect(0, 0, 10, 10));
    TModalWindow* cover = new TModalWindow;
    mManager->PushModal(cover);
    DrawProbe* backdrop = AddProbe(cover, "backdrop", TRect(0, 0, 800, 600));
    // SetFlags replaces the shown bit too, so it has to be passed again along with the opaque one.
    backdrop->SetFlags(TWindow::kWindowShown | TWindow::kWindowOpaque);
    TModalWindow* small = new TModalWindow;
    small->SetWindowSize(200, 100);
    mManager->PushModal(small);
    AddProbe(small, "on small", TRect(0, 0, 10, 10));

    // Drawing starts at the modal window whose opaque backdrop fills the display, so the screen
    // and the lower modal window are skipped. The small one lies above it and is still drawn.
    EXPECT_TRUE(IdleAt(2000));
    EXPECT_THAT(mLog, ElementsAre("backdrop 0,0,800,600", "on small 0,0,10,10"));

    mManager->SetTopModalOnly(true);
    EXPECT_TRUE(IdleAt(3000));
    EXPECT_THAT(mLog, ElementsAre("on small 0,0,10,10"));
    mManager->SetTopModalOnly(false);

    // With the backdrop gone nothing covers the display any more, so the whole stack is drawn from
    // the screen upwards.
    cover->OrphanChild(backdrop);
    mManager->SafeDestroyWindow(backdrop);
    EXPECT_TRUE(IdleAt(4000));
    EXPECT_THAT(mLog, ElementsAre("on screen 0,0,800,600", "on lower 0,0,10,10", "on small 0,0,10,10"));
}

TEST_F(WindowDrawTest, TheScreenFillsOnlyWhileItIsOnTop)
{
    mScreen->SetFillColour(TColor(1, 0, 0, 1));
    EXPECT_EQ(CapturedColour(2000), "255,0,0");
    mScreen->SetFillColour(TColor(0, 1, 0, 1));
    // A modal window on top stops the screen from filling, so the green set just before does not
    // appear until SetAlwaysFill.
    mManager->PushModal(new TModalWindow);
    EXPECT_NE(CapturedColour(3000), "0,255,0");
    mScreen->SetAlwaysFill(true);
    EXPECT_EQ(CapturedColour(4000), "0,255,0");
    // No fill wins over always fill, which is still switched on here.
    mScreen->SetNoFill(true);
    mScreen->SetFillColour(TColor(0, 0, 1, 1));
    EXPECT_NE(CapturedColour(5000), "0,0,255");
}

TEST_F(WindowDrawTest, AQuitMessageEndsTheRunAfterTheMessagesBeforeIt)
{
    Probe* focus = new Probe(&mLog, "focus", TRect());
    mScreen->AdoptChild(focus, true);
    mManager->SetFocus(focus);
    mManager->PostWindowMessage(new TMessage(TMessage::kButtonPress, "before", nullptr));
    mManager->PostWindowMessage(new TMessage(TMessage::kQuitNow, "", nullptr));
    mManager->DispatchMessages();
    // Messages are handled in the order they were posted. The quit message does not reach the
    // focus window; it sets the platform's exit request instead.
    EXPECT_THAT(mLog, ElementsAre("focus message 3 before -"));
    EXPECT_TRUE(mPlatform->GetData()->mExitRequested);
}

}  // namespace
