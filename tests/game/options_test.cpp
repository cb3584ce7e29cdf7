// The bank's arithmetic, the autoplay-delay arrows and the layout boxes' radio behaviour.
#include <gtest/gtest.h>

#include "game/gamefiles.h"
#include "game/options.h"
#include "gamefilesfixture.h"

TEST(Bank, OperationsMoveMoneyBetweenScoreAndBank)
{
    struct Case {
        char const* name;
        double score, bank, bet;
        void (*op)(double&, double&, double);
        double wantScore, wantBank;
    };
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
    double score = 0, bank = 0;
    for (int i = 0; i < 1000; ++i)
        Borrow100(score, bank);
    EXPECT_DOUBLE_EQ(score, 100000);
    EXPECT_DOUBLE_EQ(bank, -100000);
}

TEST(FeatureTimer, ArrowsStopAtZeroAndAtTheTop)
{
    EXPECT_EQ(LowerFeatureTimer(0), 0u);
    EXPECT_EQ(LowerFeatureTimer(5), 4u);
    EXPECT_EQ(RaiseFeatureTimer(0), 1u);
    EXPECT_EQ(RaiseFeatureTimer(kMaxFeatureTimerInterval), kMaxFeatureTimerInterval);
    // A stored value beyond the top comes back into range at the first click either way.
    EXPECT_EQ(RaiseFeatureTimer(4000000000u), kMaxFeatureTimerInterval);
    EXPECT_EQ(LowerFeatureTimer(4000000000u), kMaxFeatureTimerInterval);
}

TEST(FeatureTimer, CaptionJoinsTheTwoTexts)
{
    EXPECT_STREQ(FeatureTimerCaption("Autoplay delay", 3, "seconds").c_str(), "Autoplay delay 3 seconds");
    const std::string longText(500, 'x');
    EXPECT_EQ(FeatureTimerCaption(longText.c_str(), 12, "s").length(), 505u);
}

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
    for (bool value : {false, true}) {
        for (Case const& c : cases)
            c.click(value);
        SaveAndReload();
        for (Case const& c : cases)
            EXPECT_EQ(c.option[CurrentPlayerID], value) << c.name;
    }
    PlayWindowedClick(true);
    SaveAndReload();
    EXPECT_FALSE(fullScreen[CurrentPlayerID]);
}

TEST_F(OptionsSaved, VolumesDelayAndLayoutReachTheOptionsFile)
{
    MusicVolumeOnClick(35);
    SoundVolumeOnClick(80);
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
    for (Case const& c : cases) {
        c.click(c.checked);
        EXPECT_EQ(reelCount[CurrentPlayerID], c.want) << c.checked;
    }
}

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
