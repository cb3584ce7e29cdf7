// The gambles over the game: the win moved into the double-up or the roulette and back to the score.
#include <gtest/gtest.h>

#include <vector>

#include "Torvane/machine/ctvdouble.h"
#include "Torvane/machine/ctvroulette.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/tiledialog.h"
#include "bonusfixture.h"
#include "core/event.h"
#include "files/file.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamestart.h"
#include "game/menu.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "platform/platform.h"
#include "support/environment.h"
#include "support/events.h"
#include "support/tempfolder.h"

namespace {

// The gambles over the game screen on a real frame: the engine's turns move the holders, step the
// machines, draw (the tile transition starts from a drawn frame) and end the transitions.
class GambleTest : public BonusTest {
protected:
    void SetUp() override
    {
        // Display, actual size and design size are all 800 x 600, so a design point is also a
        // frame pixel, and a holder at y = -600 sits exactly one screen above.
        mPlatform.platform->SetDisplay(800, 600, false);
        SetScreenActualSize(800, 600);
        SetScreenDesignSize(800, 600);
        // Scores, options and histories saved by a test go to a temporary folder that belongs to
        // this fixture.
        TFile::mUserDir = mUser.Path().c_str();
        // The machines' pictures: the wheel turns and the card shows through their frames.
        TFile::ScanForResources();
        BonusTest::SetUp();
        InitializeDoubleUp();
        InitializeRoulette();
        // Every pocket of the table is the red bet.
        GambleRoulette()->SetMask(std::vector<uint8_t>(512 * 384 * 3, kRouletteRed), 512, 384);
    }
    void TearDown() override
    {
        // Runs in the reverse order of the set-up: the gambles go while the game screen still
        // stands, and the renderer goes last, after the windows that draw with it.
        UnloadGambles();
        BonusTest::TearDown();
        TFile::ShutDownFileSystem();
        TFile::mUserDir = str();
        TRenderer::ShutDown();
    }
    // A cross-cast: the model and the window are two bases of the same machine object, so the
    // result is null if the object is not also a window.
    static CTVWindow* Machine(DoubleUpModel* model) { return dynamic_cast<CTVWindow*>(model); }
    static CTVWindow* Machine(RouletteModel* model) { return dynamic_cast<CTVWindow*>(model); }
    static CTVDialog* Holder(CTVWindow* machine) { return dynamic_cast<CTVDialog*>(machine->GetParent()); }
    // The tile dialog that holds a closing machine's holder, or null.
    static CTVTileDialog* ClosingTiles(CTVWindow* machine)
    {
        // A closing holder is moved from the root into a tile dialog. At other times its parent is
        // no tile dialog and the cast gives null, which is how the tests tell that closing has
        // begun.
        return dynamic_cast<CTVTileDialog*>(Holder(machine)->GetParent());
    }
    // A click on the open machine, in design coordinates.
    static void Click(int x, int y)
    {
        // Only one machine is out at a time, so the click goes to the double-up if its holder is
        // enabled and otherwise to the roulette.
        CTVWindow* machine = Machine(GambleDoubleUp());
        if (!Holder(machine)->IsEnabled())
            machine = Machine(GambleRoulette());
        // A button under the point takes the click, and elsewhere the machine does. The point is
        // passed on without conversion, which is right only when the holder is at the top of the
        // screen, so call SlideIn first.
        TWindow* child = Holder(machine)->ChildWindowFromPoint(TPoint(x, y));
        TWindow* target = child && child != machine ? child : machine;
        target->OnMouseDown(TPoint(x, y));
        target->OnMouseUp(TPoint(x, y));
    }
    // One turn of the engine's loop, one frame or more on: the windows catch up 16 ms at a time.
    void Turn(unsigned ms = 16)
    {
        mTime.Advance(ms);
        RunEngineTurn(nullptr, EventOf(TEvent::kIdle));
    }
    void Turns(unsigned n, unsigned ms = 16)
    {
        for (unsigned i = 0; i < n; ++i)
            Turn(ms);
    }
    void TurnWhileOpen(unsigned turns = 1000)
    {
        // Stops after 1000 turns even if the gamble is still open, which at 160 ms a turn is 160
        // seconds of game time. Tests that depend on the closing check GambleIsOpen themselves.
        for (unsigned i = 0; i < turns && GambleIsOpen(); ++i)
            Turn(kLongTurn);
    }
    static constexpr unsigned kLongTurn = 160;
    // Turns until the holder has slid down onto the screen.
    void SlideIn(CTVWindow* machine)
    {
        for (unsigned i = 0; i < 200 && Holder(machine)->GetWindowPos().y != 0; ++i)
            Turn();
        // A failure here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(Holder(machine)->GetWindowPos().y, 0);
    }
    // A roulette round on red from a win on the meter, played until the roulette has closed.
    void PlayRouletteRoundOnRed(float win)
    {
        WinOnMeter(win);
        RouletteClick();
        SlideIn(Machine(GambleRoulette()));
        Click(100, 100);
        TurnWhileOpen();
    }
    // A won spin's amount waiting on the meter, as the pays leave it.
    void WinOnMeter(float win)
    {
        Winnings = win;
        // Leaves the meter part-way through its count: a win of 10 shows 2.5 and counts towards
        // 10. Opening a gamble has to finish the count at once, which the tests see as
        // MeterCurrent at the full win.
        SetMeterCurrent(win / 4);
        SetMeterTarget(win, 0.3f);
        SetGamblesEnabled(true);
    }

    TempFolder mUser;
    ScopedWorkingDirectory mAssets{CANOPY_BINARY_DIR};
};

TEST_F(GambleTest, TheDoubleUpSlidesDownFadingInAndLeavesInFallingTiles)
{
    WinOnMeter(10);
    GambleClick();
    CTVWindow* machine = Machine(GambleDoubleUp());
    CTVDialog* holder = Holder(machine);
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->IsEnabled());
    EXPECT_TRUE(holder->GetModal());
    EXPECT_EQ(holder->GetWindowPos().y, -600);
    EXPECT_FLOAT_EQ(MeterCurrent(), 10);
    EXPECT_FALSE(GamblesEnabled());
    Turns(4);
    EXPECT_GT(holder->GetWindowPos().y, -600);
    EXPECT_LT(holder->GetWindowPos().y, 0);
    SlideIn(machine);
    // The fade may outlast the slide, so another 480 ms pass before full opacity is expected.
    Turns(30);
    EXPECT_FLOAT_EQ(holder->GetAlpha(), 1);

    Click(634, 258);  // black
    // A lost card closes the machine by itself, while a won one waits for another bet. The win is
    // therefore taken by a click, but only once no result is pending and the machine is not
    // already closing.
    for (unsigned i = 0; i < 300 && ClosingTiles(machine) == nullptr; ++i) {
        if (Winnings > 0 && !GambleDoubleUp()->IsClosing() && GambleDoubleUp()->GetPendingResult() == kNoResult)
            Click(700, 540);  // take the win
        Turn();
    }
    CTVTileDialog* tiles = ClosingTiles(machine);
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(GambleIsOpen());
    EXPECT_FALSE(holder->GetModal());
    // 20 columns by 15 rows split the 800 x 600 screen into tiles of 40 x 40.
    EXPECT_EQ(tiles->GetWave().GetColumns(), 20u);
    EXPECT_EQ(tiles->GetWave().GetRows(), 15u);
    EXPECT_EQ(tiles->GetBounds(), TRect(0, 0, 800, 600));
    TurnWhileOpen();
    EXPECT_FALSE(GambleIsOpen());
    // The holder survives its tiles: it goes back under the root, disabled, ready for the next
    // gamble.
    EXPECT_EQ(holder->GetParent(), GetRootWindow());
    EXPECT_FALSE(holder->IsEnabled());
    EXPECT_FALSE(machine->IsEnabled());
}

TEST_F(GambleTest, TheDoubleUpGamblesTheWholeWinAndTheScoreTakesTheResult)
{
    WinOnMeter(10);
    GambleClick();
    SlideIn(Machine(GambleDoubleUp()));
    Click(184, 258);  // red
    // The history grows by one entry when the card is decided, so the count leaving zero marks the
    // result.
    for (unsigned i = 0; i < 100 && GambleDoubleUp()->GetHistoryCount() == 0; ++i)
        Turn();
    ASSERT_EQ(GambleDoubleUp()->GetHistoryCount(), 1u);
    // The card depends on the draws, so both outcomes are accepted: 10 becomes 20, or nothing.
    const bool won = Winnings > 0;
    EXPECT_FLOAT_EQ(Winnings, won ? 20 : 0);
    EXPECT_EQ(DoubleupsWon[0], won ? 1 : 0);
    EXPECT_EQ(DoubleupsLost[0], won ? 0 : 1);
    if (won)
        Click(700, 540);  // take the win
    TurnWhileOpen();
    EXPECT_FALSE(GambleIsOpen());

    // The win stays off the score until the next spin, which adds it and takes the bet in one go:
    // before + 20 - bet after a won card.
    const double before = Score[0];
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], before + (won ? 20 : 0) - BetAmount[0]);
    EXPECT_FLOAT_EQ(Winnings, 0);
}

TEST_F(GambleTest, ALostDoubleUpClosesByItselfAndAWonOneKeepsGoing)
{
    bool sawLoss = false, sawWin = false;
    // Rounds are played until each outcome has been seen, with 20 as the limit, and the last check
    // fails if one of them never came.
    for (unsigned round = 0; round < 20 && !(sawLoss && sawWin); ++round) {
        WinOnMeter(5);
        GambleClick();
        SlideIn(Machine(GambleDoubleUp()));
        Click(634, 258);  // black
        for (unsigned i = 0; i < 100 && GambleDoubleUp()->GetPendingResult() != kNoResult; ++i)
            Turn();
        if (Winnings == 0) {
            sawLoss = true;
            TurnWhileOpen();
            EXPECT_FALSE(GambleIsOpen());
        } else {
            sawWin = true;
            // 30 long turns are 4.8 seconds without input, time in which a won machine must not
            // close by itself.
            Turns(30, kLongTurn);
            EXPECT_TRUE(GambleIsOpen());
            Click(700, 540);
            TurnWhileOpen();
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
    CTVDialog* holder = Holder(Machine(GambleRoulette()));
    EXPECT_TRUE(holder->GetModal());
    EXPECT_EQ(holder->GetWindowPos().y, -600);
    SlideIn(Machine(GambleRoulette()));
    Click(100, 100);
    EXPECT_EQ(GambleRoulette()->GetOption(), unsigned(kRouletteRed));
    // No click is needed to leave: the roulette closes by itself after its one round, whether won
    // or lost.
    for (unsigned i = 0; i < 1000 && ClosingTiles(Machine(GambleRoulette())) == nullptr; ++i) {
        Turn(kLongTurn);
    }
    ASSERT_NE(ClosingTiles(Machine(GambleRoulette())), nullptr);
    EXPECT_EQ(ClosingTiles(Machine(GambleRoulette()))->GetWave().GetColumns(), 20u);
    TurnWhileOpen();
    EXPECT_FALSE(GambleIsOpen());

    // The number is read back from the machine and the payout worked out from it, so the test
    // holds for any result. A payout of 0 is a loss and must count in DoubleupsLost.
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
    SlideIn(Machine(GambleRoulette()));
    // The machine is closed before any bet, so the stake of 8 goes back untouched and no history
    // entry is made.
    Click(700, 560);
    EXPECT_NE(ClosingTiles(Machine(GambleRoulette())), nullptr);
    TurnWhileOpen();
    EXPECT_FALSE(GambleIsOpen());
    EXPECT_FALSE(Machine(GambleRoulette())->IsEnabled());
    EXPECT_FLOAT_EQ(Winnings, 8);
    EXPECT_EQ(GambleRoulette()->GetHistoryCount(), 0u);

    GambleClick();
    EXPECT_TRUE(GambleIsOpen());
    EXPECT_FALSE(GambleDoubleUp()->IsClosing());
    EXPECT_EQ(GambleDoubleUp()->GetCard(), unsigned(kNoCard));
}

// The machines' pictures are read on opening and let go when the machine is put away.
TEST_F(GambleTest, EachMachineHoldsItsPicturesOnlyWhileItIsOut)
{
    auto held = [](char const* name) {
        return TTexture::InternalGet(TTextureData::TextureHandle(name, true, false, false)) != nullptr;
    };
    char const* const doubleUpPicture = "graphics/turn_hearts.jpg";
    char const* const roulettePicture = "graphics/rtwheelnew_4.png";
    EXPECT_FALSE(held(doubleUpPicture));
    EXPECT_FALSE(held(roulettePicture));

    WinOnMeter(8);
    RouletteClick();
    EXPECT_TRUE(held(roulettePicture));
    EXPECT_FALSE(held(doubleUpPicture));
    SlideIn(Machine(GambleRoulette()));
    Click(700, 560);
    TurnWhileOpen();
    EXPECT_FALSE(held(roulettePicture));

    GambleClick();
    EXPECT_TRUE(held(doubleUpPicture));
    EXPECT_FALSE(held(roulettePicture));
    // Closes the machine without a click and before it has slid in. The pictures have to be let go
    // on this way out too.
    DisableDoubleUp();
    TurnWhileOpen();
    EXPECT_FALSE(held(doubleUpPicture));

    // Out again, the wheel has its frames back and turns to a result.
    RouletteClick();
    SlideIn(Machine(GambleRoulette()));
    Click(100, 100);
    TurnWhileOpen();
    EXPECT_EQ(GambleRoulette()->GetHistoryCount(), 1u);
}

TEST_F(GambleTest, ASpinWaitsWhileAGambleIsOpenOrClosing)
{
    WinOnMeter(8);
    GambleClick();
    const double before = Score[0];
    // The buttons are enabled by hand, so it is the open gamble that refuses the spin and not a
    // disabled button.
    EnableButtons();
    SpinClick();
    EXPECT_DOUBLE_EQ(Score[0], before);
    EXPECT_FALSE(reelSet->Running());

    SlideIn(Machine(GambleDoubleUp()));
    Click(700, 540);  // leave with the win
    for (unsigned i = 0; i < 300 && ClosingTiles(Machine(GambleDoubleUp())) == nullptr; ++i)
        Turn();
    ASSERT_NE(ClosingTiles(Machine(GambleDoubleUp())), nullptr);
    // Once more during the falling tiles, when the machine is closing but the gamble still counts
    // as open.
    EnableButtons();
    SpinClick();
    EXPECT_FALSE(reelSet->Running());
}

TEST_F(GambleTest, TheRunsEndKeepsThisRunsGambleHistories)
{
    PlayRouletteRoundOnRed(8);
    ASSERT_EQ(GambleRoulette()->GetHistoryCount(), 1u);
    UnloadingProc();

    // Overwrites the history in memory after the run's end has stored it, so the single entry
    // found below can only have been read back by InitializeRoulette.
    GambleRoulette()->DecodeHistory(std::vector<uint8_t>(RouletteModel::kHistoryBlockSize).data());
    InitializeRoulette();
    EXPECT_EQ(GambleRoulette()->GetHistoryCount(), 1u);
}

TEST_F(GambleTest, AReturnToTheMenuBanksTheWinAndKeepsTheGamblesAndTheirHistories)
{
    PlayRouletteRoundOnRed(8);
    ASSERT_EQ(GambleRoulette()->GetHistoryCount(), 1u);
    // Zero if red lost. The sum below holds either way, as the menu adds whatever the winnings
    // are.
    const double won = Winnings;
    const double before = Score[0];

    ReturnToMainMenu();
    mManager->ClearDestroyedWindows();
    EXPECT_DOUBLE_EQ(Score[0], before + won);
    EXPECT_FLOAT_EQ(Winnings, 0);
    ASSERT_NE(GambleRoulette(), nullptr);
    ASSERT_NE(GambleDoubleUp(), nullptr);
    EXPECT_EQ(GambleRoulette()->GetHistoryCount(), 1u);

    // Drops events still waiting from the return to the menu, so that none fires into the game
    // screen shown next.
    EmptyGlobalEvents();
    ShowGameScreen();
    WinOnMeter(4);
    GambleClick();
    EXPECT_TRUE(GambleIsOpen());
}

TEST(RouletteVoice, TheResultIsSpokenInOneOrTwoParts)
{
    // Results are table codes and not the wheel's numbers: 13 is 0, 14 is 00, and from 15 on the
    // number is the code less 14. Parts are codes as well, so 35, which is 21, splits into 34 for
    // twenty and 15 for one. A second part of 0 means that one part says it all.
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
