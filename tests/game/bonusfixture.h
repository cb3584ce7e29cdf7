// A bonus screen's world: a platform, the game screen under a window manager's root screen, the draw source
// a test feeds, and the engine's global events stepped by hand.
#pragma once

#include <deque>

#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "gamefixture.h"
#include "support/soundplatform.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

class BonusTest : public GameTest {
protected:
    void SetUp() override
    {
        mManager = new TWindowManager;
        mManager->SetScreen(new TScreen);
        EmptyGlobalEvents();
        GameTest::SetUp();
        FeatureTimerInterval[0] = 3;
        SetMachineRandSource([this] { return NextDraw(); });
    }
    void TearDown() override
    {
        GameTest::TearDown();
        EmptyGlobalEvents();
        ClearKeyEvents();
        delete mManager;
    }
    // Queued draws come first; after them a fixed-seed sequence.
    uint32_t NextDraw()
    {
        if (mDraws.empty())
            return NextSeededDraw(mSeed);
        const uint32_t draw = mDraws.front();
        mDraws.pop_front();
        return draw;
    }
    // The draw that makes an index `index` below n.
    static uint32_t DrawFor(unsigned index, unsigned n) { return uint32_t((uint64_t(index) * 2 + 1) * 0x80000000u / n); }
    // Destroys a bonus window now, as the window manager would after the frame.
    template <class T>
    void Destroy(T*& window)
    {
        DestroyGameWindow(&window);
        mManager->ClearDestroyedWindows();
    }
    // Platform time and the 1-ms global timer together.
    void RunEvents(unsigned ms)
    {
        for (unsigned i = 0; i < ms; ++i) {
            mTime.Advance(1);
            OnGlobalTimer();
        }
    }

    SoundPlatform mPlatform;
    TWindowManager* mManager = nullptr;
    std::deque<uint32_t> mDraws;
};
