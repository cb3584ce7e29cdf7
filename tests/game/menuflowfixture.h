// The game as the engine runs it: a GL screen, a platform in a home of its own with the generated
// assets, a window manager, the engine's 1-ms global timer, and loop turns under a clock the test moves.
#pragma once

#include <filesystem>
#include <functional>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/soundid.h"
#include "core/clock.h"
#include "engineparts.h"
#include "files/file.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "support/events.h"
#include "support/faketime.h"
#include "support/glscreen.h"
#include "support/soundplatform.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

class MenuFlowTest : public GLScreenTest {
protected:
    static constexpr unsigned kTurn = 80;

    void SetUp() override
    {
        GLScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The generated assets, found as the program finds them beside it.
        std::filesystem::create_directory_symlink(CANOPY_BINARY_DIR "/assets", mPlatform.folder.Path() + "/assets");
        TFile::ScanForResources();
        ResetGameState();
        playGeneralSounds[CurrentPlayerID] = false;
        SetMachineRandSource([this] { return NextSeededDraw(mSeed); });
        EmptyGlobalEvents();
        ClearKeyEvents();
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
        // As the engine's start adopts it: outside the game's windows, so no menu return removes it.
        StartGlobalTimer(GetRootWindow());
        Send(TEvent::kActivate, 1);
    }

    void TearDown() override
    {
        if (IsPaused())
            Pause();
        // As the engine's end: the windows, then the game's unloading, then the engine's tables,
        // so no picture or sound outlives the renderer and the platform.
        GetRootWindow()->DestroyAllChildren();
        UnloadingProc();
        EmptyGlobalEvents();
        ClearKeyEvents();
        ReleaseAtlas();
        StopAllMusic();
        StopAllSounds();
        ReleaseSoundIds();
        delete mManager;
        // The manager took every window with it: no next test's window made at a freed address passes
        // for one the game still points at.
        ForgetGameWindows();
        GetEngineClock()->Pause();
        SetMachineRandSource(nullptr);
        GLScreenTest::TearDown();
    }

    static void Send(int type, int code = 0, int x = 0, int y = 0)
    {
        RunEngineTurn(nullptr, EventOf(type, code, x, y));
    }

    // Idle turns over `ms` ms. Each turn draws a frame, the costly part on a software renderer, so
    // turns come every `step` ms: the windows catch up on the 16-ms steps in between, as after a
    // slow frame.
    void Run(unsigned ms, unsigned step = kTurn)
    {
        for (unsigned passed = 0; passed < ms; passed += step) {
            mTime.Advance(step);
            Send(TEvent::kIdle);
        }
    }

    // Idle turns until `done` holds; the milliseconds that took, or `limit` when it never did.
    unsigned RunUntil(std::function<bool()> const& done, unsigned limit = 20000, unsigned step = kTurn)
    {
        for (unsigned passed = 0; passed < limit; passed += step) {
            if (done())
                return passed;
            mTime.Advance(step);
            Send(TEvent::kIdle);
        }
        return limit;
    }

    // Moves there (twice, so the button sees the pointer over it) and clicks.
    void Click(int x, int y)
    {
        Send(TEvent::kMouseMove, 0, x - 1, y - 1);
        Send(TEvent::kMouseMove, 0, x, y);
        Send(TEvent::kMouseDown, 0, x, y);
        Send(TEvent::kMouseUp, 0, x, y);
        Run(kTurn);
    }

    void Hover(int x, int y)
    {
        Send(TEvent::kMouseMove, 0, x - 1, y - 1);
        Send(TEvent::kMouseMove, 0, x, y);
        Run(kTurn);
    }

    static void ReleaseKey(int code) { PressAndReleaseKey(code); }
    static void PressFunctionKey(int code) { Send(TEvent::kKeyDown, code); }

    // The engine windows of that name anywhere under the root.
    static unsigned CountNamed(char const* name, TWindow* under = nullptr)
    {
        unsigned count = 0;
        for (TWindow* child : (under ? under : GetRootWindow())->GetChildren()) {
            if (auto* engine = child->GetCast<CTVWindow>())
                count += engine->GetWindowName() == str(name) ? 1 : 0;
            count += CountNamed(name, child);
        }
        return count;
    }
    static CTVWindow* FindNamed(char const* name, TWindow* under = nullptr)
    {
        return FindNamedWindow(under ? under : GetRootWindow(), name);
    }

    SoundPlatform mPlatform;
    FakeTime mTime{1000};
    TWindowManager* mManager = nullptr;
    uint32_t mSeed = 12345;
};
