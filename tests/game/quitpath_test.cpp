// The way out of a run through the engine's own loop: the win on the meter and this run's gamble
// histories reach the files, whichever way the run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/historyblock.h"
#include "Torvane/machine/roulettemodel.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "core/config.h"
#include "core/task.h"
#include "files/file.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamefiles.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "graphics/renderer.h"
#include "linux/platformdata.h"
#include "platform/platform.h"
#include "support/faketime.h"
#include "support/ownxserver.h"
#include "support/soundplatform.h"
#include "windows/screen.h"
#include "windows/windowmanager.h"

namespace {

constexpr float kPendingWin = 6.08f;

void (*sWayOut)() = nullptr;

// Each idle turn of the platform moves the clock on by one frame until, half a second in, it takes
// the way out. The platform's idle turns run whatever the shared display does with the focus, which
// would stop the engine's windows and timers, so the way out is taken here.
class FrameClock : public TTask {
public:
    explicit FrameClock(FakeTime& time) : mTime(time), mWayOutAt(time.Now() + 500) {}
    bool DoTask() override
    {
        mTime.Advance(16);
        TPlatform::GetInstance()->GetData()->mForeground = true;
        if (int32_t(mTime.Now() - mWayOutAt) < 0)
            return true;
        sWayOut();
        return false;
    }

private:
    FakeTime& mTime;
    uint32_t mWayOutAt;
};

// A short run: the game screen and the gambles over the files, a history in each gamble, a win
// rolling on the meter.
void LoadShortRun()
{
    InitializeDoubleUp();
    InitializeRoulette();
    InitializeMainMenu();
    EmptyGlobalEvents();
    ShowGameScreen();
    std::vector<uint8_t> block(RouletteModel::kHistoryBlockSize, 0);
    PutBlockWord(block.data(), 1);
    PutBlockWord(block.data() + 4, kRouletteRed);
    PutBlockWord(block.data() + 8, kRouletteZero + 5);
    GambleRoulette()->DecodeHistory(block.data());
    std::vector<uint8_t> cards(DoubleUpModel::kHistoryBlockSize, 0);
    PutBlockWord(cards.data(), 1);
    PutBlockWord(cards.data() + 4, kSpades);
    GambleDoubleUp()->DecodeHistory(cards.data());
    Score[CurrentPlayerID] = 1000;
    Winnings = kPendingWin;
    SetMeterTarget(kPendingWin, 0.3f);
}

void CloseRequest()
{
    TPlatform::GetInstance()->GetData()->mQuitRequest = true;
}

class QuitPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        playGeneralSounds[0] = playWinMusic[0] = false;
        mPlatform.platform->GetData()->mWindowManager->SetScreen(new TScreen);
        std::filesystem::create_directories(TFile::mUserDir.c_str());
    }
    void TearDown() override
    {
        TRenderer::ShutDown();
        ResetGameState();
    }
    void Run(void (*wayOut)())
    {
        sWayOut = wayOut;
        mPlatform.platform->AdoptTask(new FrameClock(mTime));
        Initialize(mPlatform.platform, "Canopy Cash", 800, 600, false, LoadShortRun, UnloadingProc);
    }

    // The engine's own loop stops while its window is inactive: a server of its own keeps other
    // tests' windows from taking the focus.
    OwnXServer mServer{800, 600};
    FakeTime mTime{1000};
    SoundPlatform mPlatform;
};

TEST_F(QuitPathTest, TheWinOnTheMeterAndThisRunsGambleHistoriesReachTheFiles)
{
    struct Case {
        char const* name;
        void (*wayOut)();
    } const cases[] = {{"the quit button", ExitGame}, {"a close request", CloseRequest}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.wayOut);

        ResetGameState();
        LoadHighScore();
        EXPECT_DOUBLE_EQ(Score[0], 1006.08);
        DoubleUpModel doubleUp;
        RouletteModel roulette;
        ASSERT_TRUE(LoadGameData(&doubleUp, &roulette));
        ASSERT_EQ(doubleUp.GetHistoryCount(), 1u);
        EXPECT_EQ(doubleUp.GetHistory()[0], unsigned(kSpades));
        ASSERT_EQ(roulette.GetHistoryCount(), 1u);
        EXPECT_EQ(roulette.GetChoice(0), unsigned(kRouletteRed));
        EXPECT_EQ(roulette.GetHistoryResult(0), unsigned(kRouletteZero + 5));
    }
}

}  // namespace
