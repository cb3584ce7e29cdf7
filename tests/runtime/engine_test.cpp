// The engine's whole run on a real platform: start-up services, global events on the global
// timer, finishing, and what the unload function finds.
#include "Torvane/runtime/engine.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"
#include "core/platform.h"
#include "core/screen.h"
#include "core/windowmanager.h"
#include "support/soundplatform.h"

namespace {

int steps = 0;
bool loaded = false;
size_t childrenAtUnload = 99;
bool pausedMidway = false;
CTVWindowRef window;

void Step()
{
    if (++steps == 3)
        Finalize();
}

// Ends a run that went wrong, so the test fails instead of hanging.
void GiveUp() { Finalize(); }

void Load()
{
    loaded = true;
    EXPECT_EQ(TPlatform::GetConfig("gamename", ""), str("Engine Test"));
    EXPECT_FLOAT_EQ(GetScreenWidth(), 800);
    CTVWindow* w = new CTVWindow;
    AdoptChild(w, false, nullptr);
    window = CTVWindowRef(w);
    RegisterGlobalEvent(Step, 20, true);
    RegisterGlobalEvent(GiveUp, 5000, false);
    Pause();
    pausedMidway = IsPaused();
    Pause();
}

void Unload()
{
    TWindow* root = GetRootWindow();
    childrenAtUnload = root ? root->GetChildren().size() : 99;
}

TEST(EngineRun, RunsGlobalEventsUntilFinishedThenDestroysTheWindows)
{
    SoundPlatform platform;
    Initialize(platform.platform, "Engine Test", 800, 600, false, Load, Unload);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(pausedMidway);
    EXPECT_FALSE(IsPaused());
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(childrenAtUnload, 0u);
    EXPECT_FALSE(IsChild(window));
    EXPECT_GE(GetTimeSinceLastActivity(), 0.0f);
    ResetActivityTimer();
    EXPECT_LT(GetTimeSinceLastActivity(), 1000.0f);
}

}  // namespace
