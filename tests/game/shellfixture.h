// The shell's screens over the running menu and game: keys and clicks as the platform delivers them,
// and the windows a player would see.
#pragma once

#include <gtest/gtest.h>

#include "Torvane/runtime/ctvwindow.h"
#include "bonusflowfixture.h"

class ShellTest : public BonusFlowTest {
protected:
    ShellTest() { mPlayFromMenu = false; }
    void TearDown() override
    {
        if (IsPaused())
            Pause();
        BonusFlowTest::TearDown();
    }
    void Run(unsigned ms)
    {
        RunUntil([] { return false; }, ms);
    }
    // The game screen has grown out of the menu.
    static bool InTheGame() { return IsChild(GameTimer) && !MainMenuShown(); }
    static void Key(int code) { PressAndReleaseKey(code); }
    // The menu once its buttons are up.
    void EnterMenu()
    {
        ASSERT_TRUE(RunUntil(MainMenuShown, 4000));
        Run(3000);
    }
    // The menu's Play button, and the game screen once it has grown out of the menu.
    void PressPlay()
    {
        Click(247, 451);
        ASSERT_TRUE(RunUntil(InTheGame, 10000));
    }
    void ClickCentre(CTVWindow* window)
    {
        ASSERT_TRUE(window);
        TRect r;
        window->GetWindowRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CTVWindow* Named(char const* name) const { return FindNamedWindow(mManager->GetScreen(), name); }
    template <class T>
    static unsigned CountUnder(TWindow* under)
    {
        unsigned n = 0;
        for (TWindow* child : under->GetChildren())
            n += (child->GetCast<T>() ? 1 : 0) + CountUnder<T>(child);
        return n;
    }
};
