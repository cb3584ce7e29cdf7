// The bank's arithmetic, the autoplay-delay arrows and the layout boxes' radio behaviour.
#include <gtest/gtest.h>

#include <string>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvcheckbox.h"
#include "Torvane/runtime/ctvfont.h"
#include "files/stringtable.h"
#include "game/assetmanifest.h"
#include "game/gamefiles.h"
#include "game/options.h"
#include "gamefilesfixture.h"
#include "gamefixture.h"
#include "support/events.h"
#include "support/glscreen.h"
#include "support/tempfolder.h"

// Plain functions are checked first, on values passed in. The click handlers built on the same
// rules are then run against the current player's entries in the game state. Many of those results
// go through the options file: save, reset, load, compare. Two further fixtures measure the real
// captions in the real font against their panels, and send mouse events to the open dialog while
// reels spin. The state tests work on shared globals, so steps within a test build on each other
// and their order matters.
TEST(Bank, OperationsMoveMoneyBetweenScoreAndBank)
{
    struct Case {
        char const* name;
        double score, bank, bet;
        void (*op)(double&, double&, double);
        double wantScore, wantBank;
    };
    // BankMyWins leaves ten bets in the score and moves the difference, in either direction, so
    // score plus bank stays the same. With bet 50 it keeps 500: from 5000 it banks 4500 (100
    // becomes 4600), and from 200 it takes 300 out of the bank (1000 becomes 700). Reset is the
    // exception to that sum: it sets 2000 and 0 whatever was there. The lambdas without captures
    // fit the two-argument functions to the table's three-argument pointer.
    const Case cases[] = {
        {"bank keeps ten bets", 5000, 100, 50, BankMyWins, 500, 4600},
        {"bank below ten bets borrows from the bank", 200, 1000, 50, BankMyWins, 500, 700},
        {"bank may go negative", 0, 0, 100, BankMyWins, 1000, -1000},
        {"borrow", 10, 0, 0, [](double& s, double& b, double) { Borrow100(s, b); }, 110, -100},
        {"reset", 12.5, -700, 0, [](double& s, double& b, double) { ResetBank(s, b); }, 2000, 0},
    };
    for (Case const& c : cases) {
        double score = c.score, bank = c.bank;
        c.op(score, bank, c.bet);
        EXPECT_DOUBLE_EQ(score, c.wantScore) << c.name;
        EXPECT_DOUBLE_EQ(bank, c.wantBank) << c.name;
    }
}

TEST(Bank, RepeatedBorrowingHasNoLimit)
{
    // Whole hundreds are exact in a double, so a thousand additions gather no rounding error.
    double score = 0, bank = 0;
    for (int i = 0; i < 1000; ++i)
        Borrow100(score, bank);
    EXPECT_DOUBLE_EQ(score, 100000);
    EXPECT_DOUBLE_EQ(bank, -100000);
}

// The interval is unsigned, so lowering 0 without a stop would wrap round to a huge delay.
TEST(FeatureTimer, ArrowsStopAtZeroAndAtTheTop)
{
    EXPECT_EQ(LowerFeatureTimer(0), 0u);
    EXPECT_EQ(LowerFeatureTimer(5), 4u);
    EXPECT_EQ(RaiseFeatureTimer(0), 1u);
    EXPECT_EQ(RaiseFeatureTimer(kMaxFeatureTimerInterval), kMaxFeatureTimerInterval);
    // A stored value beyond the top comes back into range at the first click either way.
    EXPECT_EQ(RaiseFeatureTimer(4000000000u), kMaxFeatureTimerInterval);
    // Lowering clamps as well as subtracts: 4000000000 lands on the top value, not on 3999999999.
    EXPECT_EQ(LowerFeatureTimer(4000000000u), kMaxFeatureTimerInterval);
}

TEST(FeatureTimer, CaptionJoinsTheTwoTexts)
{
    EXPECT_STREQ(FeatureTimerCaption("Autoplay delay", 3, "seconds").c_str(), "Autoplay delay 3 seconds");
    const std::string longText(500, 'x');
    // 500 letters, a space, two digits, a space and one letter make 505, so a long translated text
    // is not cut off.
    EXPECT_EQ(FeatureTimerCaption(longText.c_str(), 12, "s").length(), 505u);
}

// Unchecking a box must still leave a layout selected: five reels falls back to six, and both
// six-reel layouts fall back to five.
TEST(Layout, ClickSelectsItsOwnLayoutOrFallsBackToTheOther)
{
    struct Case {
        unsigned box;
        bool checked;
        unsigned want;
    };
    const Case cases[] = {
        {kFiveReels, true, kFiveReels}, {kFiveReels, false, kSixReels},
        {kSixReels, true, kSixReels},   {kSixReels, false, kFiveReels},
        {kSixByFour, true, kSixByFour}, {kSixByFour, false, kFiveReels},
    };
    for (Case const& c : cases)
        EXPECT_EQ(LayoutAfterClick(c.box, c.checked), c.want) << c.box << " " << c.checked;
}

class OptionsSaved : public GameFilesTest {
protected:
    // The options file written now and read back into fresh state.
    static void SaveAndReload()
    {
        SaveOptionsData();
        // The reset between saving and loading wipes the values in memory, so what the test reads
        // afterwards has to come from the file.
        ResetGameState();
        LoadOptionsData();
    }
};

TEST_F(OptionsSaved, CheckBoxesReachTheOptionsFile)
{
    struct Case {
        char const* name;
        void (*click)(bool);
        bool* option;
    };
    const Case cases[] = {
        {"sound effects", PlayGeneralSoundsClick, playGeneralSounds},
        {"win music", PlayWinMusicClick, playWinMusic},
        {"feature music", PlayFeatureMusicClick, playFeatureMusic},
        {"voice-overs", PlayVoiceoversClick, playVoiceovers},
        {"ultra fast", PlayUltrafastClick, ultraFastMode},
        {"full screen", PlayFullScreenClick, fullScreen},
        {"win counter", WinCounterOnClick, winCounterOn},
        {"autoplay off", AutoplayOffAfterFeatureClick, autoplayOffAfterFeature},
    };
    // Both values are tried because one of them may equal the start value, and an option that was
    // never saved would then pass unnoticed.
    for (bool value : {false, true}) {
        for (Case const& c : cases)
            c.click(value);
        SaveAndReload();
        for (Case const& c : cases)
            EXPECT_EQ(c.option[CurrentPlayerID], value) << c.name;
    }
    // The loop ends with full screen on, so this click has to turn it off: the windowed box stores
    // the opposite of its own state in the same option.
    PlayWindowedClick(true);
    SaveAndReload();
    EXPECT_FALSE(fullScreen[CurrentPlayerID]);
}

TEST_F(OptionsSaved, VolumesDelayAndLayoutReachTheOptionsFile)
{
    MusicVolumeOnClick(35);
    SoundVolumeOnClick(80);
    // Two steps up and one down from 4 give 5, which differs from the value set here and so shows
    // that the arrows act on the stored interval.
    FeatureTimerInterval[CurrentPlayerID] = 4;
    OptionsUpArrowClick();
    OptionsUpArrowClick();
    OptionsDownArrowClick();
    Play6ReelClick(true);
    SaveAndReload();
    EXPECT_EQ(musicVolume[CurrentPlayerID], 35);
    EXPECT_EQ(soundVolume[CurrentPlayerID], 80);
    EXPECT_EQ(FeatureTimerInterval[CurrentPlayerID], 5u);
    EXPECT_EQ(reelCount[CurrentPlayerID], kSixReels);
}

// On the menu there is no reel set: the layout boxes store the layout for the next game.
TEST_F(OptionsSaved, LayoutBoxesWithoutReels)
{
    struct Case {
        void (*click)(bool);
        bool checked;
        unsigned want;
    };
    const Case cases[] = {
        {Play6ReelClick, true, kSixReels},   {Play6ReelClick, false, kFiveReels},
        {Play5ReelClick, false, kSixReels},  {Play5ReelClick, true, kFiveReels},
        {Play6x4Click, true, kSixByFour},    {Play6x4Click, false, kFiveReels},
    };
    // The cases run on from one another without a reset. From the second on, each expects a layout
    // other than the one just stored, so a click that did nothing would fail.
    for (Case const& c : cases) {
        c.click(c.checked);
        EXPECT_EQ(reelCount[CurrentPlayerID], c.want) << c.checked;
    }
}

// While free games run, Set5Reels and Set6Reels must leave the four-row layout alone. The same
// call succeeds once FeatureActive is cleared, which shows that the flag was what held it back.
TEST_F(OptionsSaved, ThreeRowLayoutsStayDuringFreeGames)
{
    reelCount[CurrentPlayerID] = kSixByFour;
    FeatureActive = true;
    Set5Reels();
    Set6Reels();
    EXPECT_EQ(reelCount[CurrentPlayerID], kSixByFour);
    FeatureActive = false;
    Set6Reels();
    EXPECT_EQ(reelCount[CurrentPlayerID], kSixReels);
}

TEST_F(OptionsSaved, BankButtonsChangeTheCurrentPlayersMoney)
{
    // The three clicks work on one running balance. Ten bets of 10 keep 100 and bank 900,
    // borrowing makes that 200 and 800, and the reset discards both.
    Score[CurrentPlayerID] = 1000;
    BankBalance[CurrentPlayerID] = 0;
    BetAmount[CurrentPlayerID] = 10;
    BankMyWinsClick();
    EXPECT_DOUBLE_EQ(Score[CurrentPlayerID], 100);
    EXPECT_DOUBLE_EQ(BankBalance[CurrentPlayerID], 900);
    Borrow100Click();
    EXPECT_DOUBLE_EQ(Score[CurrentPlayerID], 200);
    EXPECT_DOUBLE_EQ(BankBalance[CurrentPlayerID], 800);
    ResetBankClick();
    EXPECT_DOUBLE_EQ(Score[CurrentPlayerID], 2000);
    EXPECT_DOUBLE_EQ(BankBalance[CurrentPlayerID], 0);
}

namespace {

// Each caption of the options screen, laid out in the options font at the screen's size 18 from
// the generated strings, ends inside its panel.
class OptionsCaptions : public GLScreenTest {
protected:
    void SetUp() override
    {
        GLScreenTest::SetUp();
        ASSERT_TRUE(strings.LoadStringTable("::strings.xml"));
        font.Create("::fonts/options.fnt");
        // A font that measured nothing would make every caption seem to fit, so a plausible width
        // is required before the tests run.
        ASSERT_GT(Width("Sound effects"), 50u);
    }
    unsigned Width(str const& text)
    {
        font.SetFontSize(18);
        // The bounds are far wider than the panels, so a caption that is too long shows its full
        // width.
        font.SetBounds(TRect(0, 0, 2000, 40));
        font.SetText(text.c_str());
        return font.GetTextWidth();
    }
    str String(char const* label) { return strings.GetString(label); }

    // The font names its page beside itself, as in the game's assets folder.
    ScopedWorkingDirectory assets{CANOPY_BINARY_DIR "/assets"};
    TStringTable strings;
    CTVFont font;
};

TEST_F(OptionsCaptions, TheAutoplayDelayFitsItsLabelAtEveryDelay)
{
    // The label is right-aligned to 550, left of the arrows.
    const manifest::Rect panel = manifest::kOptionsTimer;
    // The delays cover one digit, two digits and the largest value the arrows can reach.
    for (unsigned seconds : {0u, 20u, kMaxFeatureTimerInterval}) {
        const str caption = FeatureTimerCaption(String("options_text_15"), seconds, String("options_text_16"));
        // Right-aligned text starts at 550 less its width: a caption 200 wide would start at 350,
        // which must not lie left of the panel.
        EXPECT_GE(550 - int(Width(caption)), panel.left) << caption.c_str();
    }
}

TEST_F(OptionsCaptions, CheckBoxCaptionsEndInsideTheirPanels)
{
    // Captions start 6 units right of the 14-unit box.
    const struct {
        char const* label;
        int boxX;
        manifest::Rect panel;
    } boxes[] = {
        {"options_text_1", 27, manifest::kOptionsGroups[0]},   {"options_text_2", 27, manifest::kOptionsGroups[0]},
        {"options_text_3", 27, manifest::kOptionsGroups[0]},   {"options_text_4", 27, manifest::kOptionsGroups[0]},
        {"options_text_8", 28, manifest::kOptionsGroups[1]},   {"options_text_9", 28, manifest::kOptionsGroups[1]},
        {"options_text_10", 28, manifest::kOptionsGroups[1]},  {"options_text_11", 317, manifest::kOptionsGroups[3]},
        {"options_text_12", 317, manifest::kOptionsGroups[3]}, {"options_text_13", 317, manifest::kOptionsGroups[3]},
        {"options_text_14", 317, manifest::kOptionsGroups[3]},
    };
    // A box at 27 puts its caption at 27 + 14 + 6 = 47, so a text 150 wide would end at 197.
    for (auto const& box : boxes)
        EXPECT_LE(box.boxX + 14 + 6 + int(Width(String(box.label))), box.panel.right) << box.label;
}

}  // namespace

namespace {

class OptionsOverTheGame : public GameTest {
protected:
    // The options slide in over the game screen through the engine's own turns.
    void OpenOptions()
    {
        OptionsClick();
        // Sixty turns of 16 ms give the slide 960 ms to finish; the click points below hold for
        // the dialog at rest.
        for (int turn = 0; turn < 60; ++turn)
            Idle();
    }
    void Idle()
    {
        // The clock moves before the idle event goes out, so that whatever the event drives sees
        // the new time.
        mTime.Advance(16);
        TEvent idle = EventOf(TEvent::kIdle);
        mManager->HandleEvent(&idle);
    }
    void Click(TPoint const& at)
    {
        for (int32_t type : {int32_t(TEvent::kMouseDown), int32_t(TEvent::kMouseUp)}) {
            TEvent event = EventOf(type, 0, at.x, at.y);
            mManager->HandleEvent(&event);
        }
    }
    // The open dialog lies in the engine's modal trap.
    CTVCheckBox* BoxAt(TPoint const& at)
    {
        // The result is null when no trap is open, and also when the window at that point is not a
        // check box.
        for (TWindow* child : mManager->GetScreen()->GetChildren())
            if (std::string(child->GetTypeName()) == "CTVModalTrap")
                return dynamic_cast<CTVCheckBox*>(child->ChildWindowFromPoint(at));
        return nullptr;
    }
};

// The dialog rests at (100, 75); the five- and six-reel boxes sit at (317, 253) and (317, 277) in it.
TPoint const kFiveReelBox(100 + 317 + 7, 75 + 253 + 7);
// Adding 7, half of the 14-unit box, aims at its centre: (424, 359) here and (424, 335) for the
// box above.
TPoint const kSixReelBox(100 + 317 + 7, 75 + 277 + 7);

TEST_F(OptionsOverTheGame, ALayoutClickDuringASpinChangesNeitherTheReelsNorTheBoxes)
{
    OpenOptions();
    ASSERT_TRUE(BoxAt(kSixReelBox));
    ASSERT_TRUE(BoxAt(kFiveReelBox)->GetChecked());
    SpinClick();
    ASSERT_TRUE(reelSet->Running());
    // Both kinds of click are tried during the spin: one would check the six-reel box, the other
    // would uncheck the five-reel box and so fall back to six reels.
    for (TPoint const& box : {kSixReelBox, kFiveReelBox}) {
        Click(box);
        EXPECT_EQ(reelCount[CurrentPlayerID], kFiveReels);
        EXPECT_EQ(reelSet->GetReelCount(), 5u);
        EXPECT_TRUE(BoxAt(kFiveReelBox)->GetChecked());
        EXPECT_FALSE(BoxAt(kSixReelBox)->GetChecked());
    }
    // Once the reels have stopped, the same click at the same point does change the layout, so the
    // earlier clicks were refused because of the spin and had not missed the box.
    RunUntilReady();
    Click(kSixReelBox);
    EXPECT_EQ(reelSet->GetReelCount(), 6u);
    EXPECT_FALSE(BoxAt(kFiveReelBox)->GetChecked());
    EXPECT_TRUE(BoxAt(kSixReelBox)->GetChecked());
}

}  // namespace
