// The new-high-score card over the game screen: a spin that beats the best score brings it in with
// fireworks and the monkey; it leaves when the rockets are spent, or at once at the next spin.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/ctvanimation.h"
#include "enginegamefixture.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/pays.h"
#include "game/scores.h"
#include "game/spin.h"

namespace {

class NewHighScoreTest : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game screen straight over the root: no menu backdrop of an earlier test to take over.
        background = nullptr;
        ShowGameScreen();
        // A profile that bets big, so that a few spins bring a win above a thousand.
        BetAmount[0] = 2000;
        ultraFastMode[0] = true;
        winCounterOn[0] = false;
        PlayerHighScores[0] = 1500;
        ValidScores = 1;
    }
    void TearDown() override
    {
        DestroyGameScreen();
        EngineGameTest::TearDown();
    }
    // A spin by its key, run until it has been paid and Spin is back.
    void Spin()
    {
        const unsigned played = GamesPlayed[0];
        ReleaseKey(' ');
        ASSERT_EQ(GamesPlayed[0], played + 1);
        ASSERT_TRUE(Reaches([] { return SpinEnabled() && !reelSet->Running(); }));
    }
    // Spins until one wins more than `amount`; false when none does in 40 spins.
    bool SpinUntilAWinAbove(float amount)
    {
        for (int i = 0; i < 40 && !HasFatalFailure(); ++i) {
            Spin();
            if (Winnings > amount)
                return true;
        }
        return false;
    }
    static CTVDialog* Card()
    {
        CTVWindow* back = FindNamed("newScoreBack");
        return back ? back->GetParent()->GetCast<CTVDialog>() : nullptr;
    }
    static CTVLabel* CardAmount(CTVDialog* card)
    {
        const std::vector<CTVLabel*> labels = ChildrenOf<CTVLabel>(card);
        return labels.size() == 1 ? labels[0] : nullptr;
    }
    // Rockets in flight over the screen.
    static unsigned Rockets()
    {
        unsigned rockets = 0;
        for (CTVFireworks* fireworks : ChildrenOf<CTVFireworks>(GetRootWindow()))
            for (unsigned i = 0; i < fireworks->GetEmitterCount(); ++i)
                rockets += fireworks->GetEmitter(i)->mTexture == starGraphic;
        return rockets;
    }
    static bool ReelsAllLit()
    {
        for (unsigned reel = 0; reel < reelSet->GetReelCount(); ++reel)
            for (unsigned position = 0; position < reelSet->GetReelHeight(); ++position)
                if (!reelSet->GetItem(reel, position).lit)
                    return false;
        return true;
    }
};

TEST_F(NewHighScoreTest, AWinBeatingTheBestScoreDropsTheCardWhichLeavesWhenTheRocketsAreSpent)
{
    ASSERT_TRUE(SpinUntilAWinAbove(1500));
    ASSERT_TRUE(NewHighScoreShown());
    EXPECT_FLOAT_EQ(PlayerHighScores[0], Winnings);
    EXPECT_EQ(Rank, 0);
    CTVDialog* card = Card();
    ASSERT_TRUE(card);
    CTVLabel* amount = CardAmount(card);
    ASSERT_TRUE(amount);
    EXPECT_STREQ(amount->GetCaption(), MoneyCaption(Winnings).c_str());
    EXPECT_EQ(amount->GetFontSize(), 56u);
    EXPECT_GE(Rockets(), 10u);
    EXPECT_LE(Rockets(), 19u);

    // It drops from above the screen to the top edge; then the monkey swings in over its left edge.
    EXPECT_LT(card->GetWindowPos().y, 0);
    EXPECT_TRUE(ChildrenOf<CTVImage>(card).size() == 1);
    ASSERT_TRUE(Reaches([&] { return card->GetWindowPos().y == 0 && ChildrenOf<CTVImage>(card).size() == 2; }, 1000));
    CTVImage* monkey = ChildrenOf<CTVImage>(card)[0];
    if (monkey->GetWindowName() == str("newScoreBack"))
        monkey = ChildrenOf<CTVImage>(card)[1];
    EXPECT_EQ(monkey->GetWindowPos().x, -190);
    EXPECT_EQ(monkey->GetAnimation()->GetPatternCount(), 3u);
    Run(500, kWaitMs);
    EXPECT_FLOAT_EQ(card->GetBackgroundLevel(), 0.5f);
    EXPECT_TRUE(NewHighScoreShown());

    // The longest rocket flies at most 3.5 s; the card then rises away and the reels light up.
    ASSERT_TRUE(Reaches([] { return !NewHighScoreShown(); }, 4000, kWaitMs));
    EXPECT_TRUE(Card());
    ASSERT_TRUE(Reaches([] { return !Card(); }, 2000));
    EXPECT_TRUE(ReelsAllLit());
}

TEST_F(NewHighScoreTest, TheNextSpinSendsTheCardAwayByKeyOrByClick)
{
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "key");
        PlayerHighScores[0] = 1500;
        ASSERT_TRUE(SpinUntilAWinAbove(1500));
        ASSERT_TRUE(NewHighScoreShown());
        Run(300);
        PlayerHighScores[0] = 1e9f;
        const unsigned played = GamesPlayed[0];
        if (byClick)
            Click(730, 545);
        else
            ReleaseKey(' ');
        ASSERT_EQ(GamesPlayed[0], played + 1);
        EXPECT_FALSE(NewHighScoreShown());
        CTVDialog* card = Card();
        ASSERT_TRUE(card);
        const int top = card->GetWindowPos().y;
        Run(32, kTurnMs);
        EXPECT_LT(card->GetWindowPos().y, top);
        ASSERT_TRUE(Reaches([] { return !Card(); }, 1000));
        ASSERT_TRUE(Reaches([] { return SpinEnabled(); }));
    }
}

TEST_F(NewHighScoreTest, AWinBelowTheBestScoreOrAThousandShowsNothing)
{
    PlayerHighScores[0] = 1e9f;
    ASSERT_TRUE(SpinUntilAWinAbove(1000));
    EXPECT_FALSE(NewHighScoreShown());
    EXPECT_FALSE(Card());
    EXPECT_EQ(Rockets(), 0u);
    // A thousand itself does not count, even on an empty table.
    for (float& entry : PlayerHighScores)
        entry = 0;
    ValidScores = 0;
    OfferHighScore(1000);
    EXPECT_FALSE(NewHighScoreShown());
}

TEST_F(NewHighScoreTest, AWinAboveAMillionIsWrittenSmaller)
{
    const struct {
        float win;
        unsigned size;
    } cases[] = {{1000000, 56}, {2500000, 40}};
    for (auto const& c : cases) {
        Winnings = c.win;
        OfferHighScore(c.win);
        CTVDialog* card = Card();
        ASSERT_TRUE(card);
        EXPECT_STREQ(CardAmount(card)->GetCaption(), MoneyCaption(c.win).c_str());
        EXPECT_EQ(CardAmount(card)->GetFontSize(), c.size) << c.win;
        DismissNewHighScoreDialog();
        ASSERT_TRUE(Reaches([] { return !Card(); }, 1000));
    }
}

}  // namespace
