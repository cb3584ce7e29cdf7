// The game under the engine's own loop: a root screen on the GL frame, the 1-ms global timer, the
// generated assets and fonts, a recording sound platform, and a clock the test moves. Time passes
// only through idle turns of the engine, so windows animate, timers tick and the screen draws as
// in the running game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/file.h"
#include "core/screen.h"
#include "core/windowmanager.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "support/events.h"
#include "support/faketime.h"
#include "support/glscreen.h"
#include "support/soundplatform.h"

class EngineGameTest : public GLScreenTest {
protected:
    static constexpr unsigned kTurnMs = 16;
    // Turns a few animation steps apart, for waits of seconds.
    static constexpr unsigned kWaitMs = 4 * kTurnMs;

    void SetUp() override
    {
        GLScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ResetGameState();
        SetMachineRandSource([this] { return mSeed = mSeed * 1664525u + 1013904223u; });
        // The game finds its assets in the assets folder of its working directory.
        std::filesystem::create_directory_symlink(std::string(CANOPY_BINARY_DIR) + "/assets",
                                                  mPlatform.folder.Path() + "/assets");
        TFile::ScanFolderForResources("assets", "");
        LoadSharedAssets();
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        GetEngineClock()->Reset();
        GetEngineClock()->Start();
        EmptyGlobalEvents();
        auto* globalTimer = new CTVTimer;
        GetRootWindow()->AdoptChild(globalTimer, true);
        globalTimer->SetOnTickEvent(OnGlobalTimer);
        globalTimer->SetInterval(1);
        Turn(TEvent::kActivate, 1);
    }
    void TearDown() override
    {
        delete mManager;
        EmptyGlobalEvents();
        ClearKeyEvents();
        GetEngineClock()->Pause();
        for (auto* font : {&VerdanaBig, &VerdanaMed})
            font->reset();
        for (auto* texture : {&particleGraphic, &starGraphic, &sparksGraphic, &brightStar})
            texture->reset();
        SetMachineRandSource(nullptr);
        TFile::ShutDownFileSystem();
        GLScreenTest::TearDown();
    }

    static void LoadSharedAssets()
    {
        particleGraphic = CTVTexture::Get("graphics/particle.png");
        starGraphic = CTVTexture::Get("graphics/star.png");
        sparksGraphic = CTVTexture::Get("graphics/image15.png");
        brightStar = CTVTexture::Get("graphics/star3.png");
        VerdanaBig = std::make_shared<CTVFont>();
        VerdanaBig->Create("fonts/verdana_big.fnt");
        VerdanaMed = std::make_shared<CTVFont>();
        VerdanaMed->Create("fonts/verdana_med.fnt");
    }

    static void Turn(int type, int code = 0, int x = 0, int y = 0)
    {
        RunEngineTurn(nullptr, EventOf(type, code, x, y));
    }
    // Idle turns, one every `step` ms, for at least `ms` ms. Between turns further apart than 16 ms the
    // windows catch up on their animation steps, as they do after a slow frame.
    void Run(unsigned ms, unsigned step = kTurnMs)
    {
        for (unsigned passed = 0; passed < ms; passed += step) {
            mTime.Advance(step);
            Turn(TEvent::kIdle);
        }
    }
    // Idle turns until done() holds or `ms` ms have passed; whether it held.
    template <class Done>
    bool RunUntil(Done done, unsigned ms = 20000, unsigned step = kTurnMs)
    {
        for (unsigned passed = 0; passed < ms && !done(); passed += step)
            Run(step, step);
        return done();
    }
    // A press and release of the left button at a design point, after the mouse has moved there.
    void Click(int x, int y)
    {
        Turn(TEvent::kMouseMove, 0, x, y);
        Turn(TEvent::kMouseDown, 0, x, y);
        Turn(TEvent::kMouseUp, 0, x, y);
        Run(kTurnMs);
    }
    // Every window under `under` (the root screen by default) of that type and window name.
    template <class T>
    static std::vector<T*> WindowsNamed(char const* name, TWindow* under = nullptr)
    {
        std::vector<T*> windows;
        for (TWindow* child : (under ? under : GetRootWindow())->GetChildren()) {
            T* window = child->GetCast<T>();
            if (window && window->GetWindowName() == str(name))
                windows.push_back(window);
            for (T* inner : WindowsNamed<T>(name, child))
                windows.push_back(inner);
        }
        return windows;
    }
    template <class T>
    static T* FindNamed(char const* name)
    {
        const std::vector<T*> windows = WindowsNamed<T>(name);
        return windows.empty() ? nullptr : windows[0];
    }
    // The direct children of a window that are of that type, in the window's child order.
    template <class T>
    static std::vector<T*> ChildrenOf(TWindow* parent)
    {
        std::vector<T*> children;
        for (TWindow* child : parent->GetChildren())
            if (T* cast = child->GetCast<T>())
                children.push_back(cast);
        return children;
    }
    void Key(char key)
    {
        Turn(TEvent::kKeyDown, key);
        Turn(TEvent::kKeyUp, key);
    }

    SoundPlatform mPlatform;
    FakeTime mTime{1000};
    TWindowManager* mManager = nullptr;
    uint32_t mSeed = 12345;
};
