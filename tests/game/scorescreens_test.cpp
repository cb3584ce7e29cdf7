// The high-score table and the credits screen as the player meets them: they arrive in slices, a
// line of fire writes their rows, and they close from their own click areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/sliceddialog.h"
#include "enginegamefixture.h"
#include "game/scores.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/menu.h"

namespace {

class ScoreScreensTest : public EngineGameTest {
protected:
    // The sliced dialog that holds the background of that name.
    static CTVSlicedDialog* ScreenOf(char const* background)
    {
        CTVWindow* back = FindNamed(background);
        return back ? back->GetParent()->GetCast<CTVSlicedDialog>() : nullptr;
    }
    // How many of the named screen are up.
    static unsigned Screens(char const* background) { return CountNamed(background); }
    // The labels of a screen in that font size, top to bottom.
    static std::vector<CTVLabel*> Rows(TWindow* screen, unsigned size)
    {
        std::vector<CTVLabel*> rows;
        for (CTVLabel* label : ChildrenOf<CTVLabel>(screen))
            if (label->GetFontSize() == size)
                rows.push_back(label);
        std::sort(rows.begin(), rows.end(),
                  [](CTVLabel* a, CTVLabel* b) { return a->GetWindowPos().y < b->GetWindowPos().y; });
        return rows;
    }
};

TEST_F(ScoreScreensTest, TheTableRevealsItsRowsTopToBottomAndClosesFromItsBackButton)
{
    PlayerHighScores[0] = 123456.5f;
    PlayerHighScores[1] = 2500.25f;
    PlayerHighScores[2] = 77;  // left over beyond the valid entries
    ValidScores = 2;
    Rank = 1;
    HighScoresClick();
    ASSERT_TRUE(HighScoresShown());
    HighScoresClick();
    EXPECT_EQ(Screens("HighScoresBack"), 1u);
    CTVSlicedDialog* table = ScreenOf("HighScoresBack");
    ASSERT_TRUE(table);

    ASSERT_TRUE(Reaches([&] { return Rows(table, 30).size() == kHighScoreSlots; }, 3000));
    const std::vector<CTVLabel*> rows = Rows(table, 30);
    const char* const captions[] = {"$123,456.50", "$2,500.25", "$0.00"};
    for (unsigned i = 0; i < kHighScoreSlots; ++i) {
        EXPECT_STREQ(rows[i]->GetCaption(), captions[i < 2 ? i : 2]) << i;
        EXPECT_EQ(rows[i]->green, i == 1 ? 0 : 1) << "only the newest score is red, row " << i;
        EXPECT_EQ(rows[i]->GetAlpha(), 0) << i;
    }
    EXPECT_EQ(PlayerHighScores[2], 0);

    // At every turn the rows shown are the top ones: the line sweeps down the table.
    unsigned shown = 0;
    for (unsigned turn = 0; turn < 400 && shown < kHighScoreSlots; ++turn) {
        Run(kTurnMs, kTurnMs);
        unsigned now = 0;
        while (now < kHighScoreSlots && rows[now]->GetAlpha() == 1)
            ++now;
        for (unsigned i = now; i < kHighScoreSlots; ++i)
            ASSERT_EQ(rows[i]->GetAlpha(), 0) << "row " << i << " before row " << now;
        ASSERT_LE(now, shown + 1) << "one row at a time";
        shown = now;
    }
    EXPECT_EQ(shown, kHighScoreSlots);
    EXPECT_TRUE(Reaches([&] { return ChildrenOf<CTVFireworks>(table).empty(); }, 3000, kWaitMs)) << "the line burns out";

    // Over the back button sparks trail round it, once for as long as they live.
    Send(TEvent::kMouseMove, 0, 400, 540);
    Send(TEvent::kMouseMove, 0, 410, 545);
    EXPECT_EQ(ChildrenOf<CTVFireworks>(table).size(), 1u);
    // A click beside it does nothing; on it the table leaves in slices and is gone.
    Click(200, 545);
    EXPECT_TRUE(HighScoresShown());
    Click(393, 547);
    EXPECT_FALSE(HighScoresShown());
    EXPECT_TRUE(Reaches([] { return Screens("HighScoresBack") + Screens("CreditsBackground") == 0; }, 3000, kWaitMs));
    HideHighScores();
}

TEST_F(ScoreScreensTest, TheTableClosedWhileArrivingLeavesNothingBehind)
{
    ShowHighScores();
    Run(200);
    HideHighScores();
    EXPECT_FALSE(HighScoresShown());
    EXPECT_TRUE(Reaches([] { return Screens("HighScoresBack") + Screens("CreditsBackground") == 0; }, 3000, kWaitMs));
    ShowHighScores();
    EXPECT_TRUE(HighScoresShown());
}

class CreditsScreenTest : public ScoreScreensTest {
protected:
    // A page stays up for seconds; the test looks at it only once it is full.
    static constexpr unsigned kPageWaitMs = 10 * kTurnMs;


    void SetUp() override
    {
        ScoreScreensTest::SetUp();
        // Twenty names take two pages, two names one.
        std::vector<str> art{"Art"};
        for (int k = 1; k <= 20; ++k)
            art.push_back(str::getFormatted("Artist %02d", k));
        CreditsNames = {art, {"Code", "Coder 1", "Coder 2"}};
    }
    // Runs until the screen's page is full (its trademark line shows) and returns the page's rows.
    std::vector<std::string> NextPage(CTVSlicedDialog* screen)
    {
        std::vector<std::string> page;
        const std::vector<CTVLabel*> trademark = Rows(screen, 14);
        if (trademark.size() != 1)
            return page;
        if (!Reaches([&] { return !trademark[0]->IsEnabled(); }, 6000, kPageWaitMs) ||
            !Reaches([&] { return trademark[0]->IsEnabled(); }, 6000, kPageWaitMs))
            return page;
        for (CTVLabel* row : Rows(screen, 28))
            if (row->IsEnabled())
                page.push_back(row->GetCaption());
        return page;
    }
};

TEST_F(CreditsScreenTest, TheRollPagesThroughEveryCategoryAndAClickOnTheCardCloses)
{
    CreditsClick();
    ASSERT_TRUE(CreditsShown());
    CreditsClick();
    EXPECT_EQ(Screens("CreditsBackground"), 1u);
    CTVSlicedDialog* screen = ScreenOf("CreditsBackground");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(Reaches([&] { return Rows(screen, 28).size() == kCreditsPageRows; }, 3000));

    std::vector<std::string> first{"Art"}, second{"Art"};
    for (int k = 1; k <= 20; ++k)
        (k <= 14 ? first : second).push_back(str::getFormatted("Artist %02d", k).c_str());
    const std::vector<std::vector<std::string>> pages = {first, second, {"Code", "Coder 1", "Coder 2"}, first};
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(NextPage(screen), pages[p]) << "page " << p;
        EXPECT_EQ(CurrentName % kCreditsPageRows, 0u);
        const CTVLabel* title = Rows(screen, 28)[0];
        EXPECT_EQ(title->green, 0) << "the title is red";
    }
    EXPECT_EQ(CurrentCategory, 0u);
    EXPECT_FLOAT_EQ(screen->GetBackgroundLevel(), 0.5f);

    Click(50, 20);
    EXPECT_TRUE(CreditsShown()) << "outside the card";
    Click(600, 500);
    EXPECT_FALSE(CreditsShown());
    EXPECT_EQ(CurrentName, 0u);
    EXPECT_TRUE(Reaches([] { return Screens("HighScoresBack") + Screens("CreditsBackground") == 0; }, 3000, kWaitMs));
}

TEST_F(CreditsScreenTest, ClosedWhileArrivingOrWithoutNamesNothingStays)
{
    CreditsClick();
    Run(100);
    HideCreditsScreen();
    EXPECT_FALSE(CreditsShown());
    EXPECT_TRUE(Reaches([] { return Screens("HighScoresBack") + Screens("CreditsBackground") == 0; }, 3000, kWaitMs));
    HideCreditsScreen();

    CreditsNames.clear();
    CreditsClick();
    EXPECT_FALSE(CreditsShown());
    EXPECT_EQ(Screens("CreditsBackground"), 0u);
}

// Left alone on the menu, the player sees the table, then the credits over it; after the last page
// of the last category both close and the menu is back.
TEST_F(CreditsScreenTest, TheMenusAttractLoopShowsTheTableThenTheWholeRollAndReturns)
{
    InitializeMainMenu();
    ASSERT_TRUE(Reaches([] { return HighScoresShown(); }, 10000, kPageWaitMs));
    EXPECT_FALSE(CreditsShown());
    ASSERT_TRUE(Reaches([] { return CreditsShown(); }, 10000, kPageWaitMs));
    std::vector<unsigned> categories;
    ASSERT_TRUE(Reaches(
        [&] {
            if (CurrentName != 0 && (categories.empty() || categories.back() != CurrentCategory))
                categories.push_back(CurrentCategory);
            return !CreditsShown();
        },
        // Each page is written in about a second and stays 3 s: two pages and the close fit in this.
        16000, kPageWaitMs));
    EXPECT_EQ(categories, (std::vector<unsigned>{0, 1}));
    EXPECT_FALSE(HighScoresShown());
    EXPECT_TRUE(Reaches([] { return Screens("HighScoresBack") + Screens("CreditsBackground") == 0; }, 3000,
                         kWaitMs));
    EXPECT_TRUE(MainMenuShown());
    DestroyGameScreen();
}

}  // namespace
