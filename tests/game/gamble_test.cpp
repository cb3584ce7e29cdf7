// The gambles over the game: the win moved into the double-up or the roulette and back to the score.
#include <gtest/gtest.h>

#include <vector>

#include "Torvane/machine/ctvdouble.h"
#include "Torvane/machine/ctvroulette.h"
#include "core/file.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamestart.h"
#include "bonusfixture.h"
#include "support/environment.h"
#include "support/tempfolder.h"

namespace {

class GambleTest : public BonusTest {
protected:
    void SetUp() override
    {
        TFile::mUserDir = mUser.Path().c_str();
        BonusTest::SetUp();
        InitializeDoubleUp();
        InitializeRoulette();
        // Every pocket of the table is the red bet.
        GambleRoulette()->SetMask(std::vector<uint8_t>(512 * 384 * 3, kRouletteRed), 512, 384);
    }
    void TearDown() override
    {
        UnloadGambles();
        BonusTest::TearDown();
        TFile::ShutDownFileSystem();
        TFile::mUserDir = str();
    }
    // A click on the open machine, in design coordinates.
    static void Click(int x, int y)
    {
        auto* doubleUp = dynamic_cast<CTVWindow*>(GambleDoubleUp());
        auto* roulette = dynamic_cast<CTVWindow*>(GambleRoulette());
        CTVWindow* machine = doubleUp->IsEnabled() ? doubleUp : roulette;
        TWindow* child = machine->ChildWindowFromPoint(TPoint(x, y));
        TWindow* target = child ? child : machine;
        target->OnMouseDown(TPoint(x, y));
        target->OnMouseUp(TPoint(x, y));
    }
    // One 16-ms turn of the open machine, its card or wheel moved on as its drawing would.
    static void StepGambles()
    {
        if (dynamic_cast<CTVWindow*>(GambleDoubleUp())->IsEnabled()) {
            GambleDoubleUp()->AdvanceTurn(15);
            GambleDoubleUp()->StepGamble();
        } else if (dynamic_cast<CTVWindow*>(GambleRoulette())->IsEnabled()) {
            GambleRoulette()->StepWheel(36);
        }
    }
    static void StepWhileOpen(unsigned steps = 1000)
    {
        for (unsigned i = 0; i < steps && GambleIsOpen(); ++i)
            StepGambles();
    }
    // A won spin's amount waiting on the meter, as the pays leave it.
    void WinOnMeter(float win)
    {
        Winnings = win;
        SetMeterCurrent(win / 4);
        SetMeterTarget(win, 0.3f);
        SetGamblesEnabled(true);
    }

    TempFolder mUser;
};

TEST_F(GambleTest, TheDoubleUpGamblesTheWholeWinAndTheScoreTakesTheResult)
{
    WinOnMeter(10);
    GambleClick();
    EXPECT_TRUE(GambleIsOpen());
    EXPECT_FALSE(GamblesEnabled());
    EXPECT_FLOAT_EQ(MeterCurrent(), 10);

    Click(184, 258);  // red
    for (unsigned i = 0; i < 100 && GambleDoubleUp()->GetHistoryCount() == 0; ++i)
        StepGambles();
    ASSERT_EQ(GambleDoubleUp()->GetHistoryCount(), 1u);
    const bool won = Winnings > 0;
    EXPECT_FLOAT_EQ(Winnings, won ? 20 : 0);
    EXPECT_EQ(DoubleupsWon[0], won ? 1 : 0);
    EXPECT_EQ(DoubleupsLost[0], won ? 0 : 1);
    if (won)
        Click(700, 540);  // take the win
    StepWhileOpen();
    EXPECT_FALSE(GambleIsOpen());

    const double before = Score[0];
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], before + (won ? 20 : 0) - BetAmount[0]);
    EXPECT_FLOAT_EQ(Winnings, 0);
}

TEST_F(GambleTest, ALostDoubleUpClosesByItselfAndAWonOneKeepsGoing)
{
    bool sawLoss = false, sawWin = false;
    for (unsigned round = 0; round < 20 && !(sawLoss && sawWin); ++round) {
        WinOnMeter(5);
        GambleClick();
        Click(634, 258);  // black
        for (unsigned i = 0; i < 100 && GambleDoubleUp()->GetPendingResult() != kNoResult; ++i)
            StepGambles();
        if (Winnings == 0) {
            sawLoss = true;
            StepWhileOpen();
            EXPECT_FALSE(GambleIsOpen());
        } else {
            sawWin = true;
            StepWhileOpen(300);
            EXPECT_TRUE(GambleIsOpen());
            Click(700, 540);
            StepWhileOpen();
        }
        EXPECT_FALSE(GambleIsOpen());
    }
    EXPECT_TRUE(sawLoss && sawWin);
}

TEST_F(GambleTest, TheRouletteStakeAndPayoutReachTheScore)
{
    WinOnMeter(8);
    RouletteClick();
    EXPECT_TRUE(GambleIsOpen());
    EXPECT_FLOAT_EQ(MeterCurrent(), 8);
    Click(100, 100);
    EXPECT_EQ(GambleRoulette()->GetOption(), unsigned(kRouletteRed));
    StepWhileOpen(5000);
    EXPECT_FALSE(GambleIsOpen());

    const unsigned result = GambleRoulette()->GetLastNumber();
    const float expected = 8 * RoulettePayout(kRouletteRed, result);
    EXPECT_FLOAT_EQ(Winnings, expected);
    EXPECT_EQ(DoubleupsWon[0] + DoubleupsLost[0], 1);
    EXPECT_EQ(DoubleupsWon[0], expected > 0 ? 1 : 0);

    const double before = Score[0];
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], before + expected - BetAmount[0]);
}

TEST_F(GambleTest, TheRouletteCloseButtonKeepsTheWinAndTheDoubleUpOpensAfterIt)
{
    WinOnMeter(8);
    RouletteClick();
    Click(700, 560);
    EXPECT_FALSE(GambleIsOpen());
    EXPECT_FALSE(dynamic_cast<CTVWindow*>(GambleRoulette())->IsEnabled());
    EXPECT_FLOAT_EQ(Winnings, 8);
    EXPECT_EQ(GambleRoulette()->GetHistoryCount(), 0u);

    GambleClick();
    EXPECT_TRUE(GambleIsOpen());
    EXPECT_FALSE(GambleDoubleUp()->IsClosing());
    EXPECT_EQ(GambleDoubleUp()->GetCard(), unsigned(kNoCard));
}

TEST_F(GambleTest, ASpinWaitsWhileAGambleIsOpen)
{
    WinOnMeter(8);
    GambleClick();
    const double before = Score[0];
    EnableButtons();
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], before);
    EXPECT_FALSE(reelSet->Running());
}

TEST_F(GambleTest, TheRunsEndKeepsThisRunsGambleHistories)
{
    WinOnMeter(8);
    RouletteClick();
    Click(100, 100);
    StepWhileOpen(5000);
    ASSERT_EQ(GambleRoulette()->GetHistoryCount(), 1u);
    UnloadingProc();

    GambleRoulette()->DecodeHistory(std::vector<uint8_t>(RouletteModel::kHistoryBlockSize).data());
    InitializeRoulette();
    EXPECT_EQ(GambleRoulette()->GetHistoryCount(), 1u);
}

TEST(RouletteVoice, TheResultIsSpokenInOneOrTwoParts)
{
    struct Case {
        unsigned result, first, second;
    } const cases[] = {
        {13, 13, 0},  // 0
        {14, 14, 0},  // 00
        {34, 34, 0},  // 20
        {35, 34, 15}, // 21: twenty, one
        {43, 34, 23}, // 29
        {44, 44, 0},  // 30
        {50, 44, 20}, // 36: thirty, six
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.result);
        unsigned first = 0, second = 0;
        RouletteVoiceParts(c.result, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

}  // namespace
