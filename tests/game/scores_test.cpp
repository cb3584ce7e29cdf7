// The credits roll's page and row bounds, and the colours of the high-score rows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "game/scores.h"
#include "gamefilesfixture.h"

// Every entry of a category shows exactly once, every page opens with the title and the roll
// ends on a whole page, for every category size.
TEST(CreditsRoll, ShowsEveryNameOnceOnWholePages)
{
    for (unsigned n = 1; n <= 200; ++n) {
        const unsigned end = CreditsRollEnd(n);
        ASSERT_EQ(end % kCreditsPageRows, 0u) << n;
        std::vector<unsigned> seen(n, 0);
        for (unsigned i = 0; i < end; ++i) {
            if (!CreditsRowShown(i, n))
                continue;
            const unsigned entry = CreditsEntryIndex(i);
            ASSERT_LT(entry, n) << "n " << n << " row " << i;
            ++seen[entry];
        }
        EXPECT_EQ(seen[0], end / kCreditsPageRows) << "title on every page, n " << n;
        for (unsigned e = 1; e < n; ++e)
            EXPECT_EQ(seen[e], 1u) << "n " << n << " entry " << e;
        // No page is wholly empty of names except the one page of a title-only category.
        if (n > 1) {
            EXPECT_TRUE(CreditsRowShown(end - kCreditsPageRows + 1, n)) << n;
        }
    }
}

TEST(CreditsRoll, NamesContinueAcrossPages)
{
    EXPECT_EQ(CreditsEntryIndex(14), 14u);
    EXPECT_EQ(CreditsEntryIndex(15), 0u);
    EXPECT_EQ(CreditsEntryIndex(16), 15u);
    EXPECT_EQ(CreditsRollEnd(30), 45u);
    EXPECT_FALSE(CreditsRowShown(0, 0));
}

TEST(HighScoreRows, NewestIsRedAndAllStartInvisible)
{
    struct Case {
        unsigned row;
        int rank;
        bool red;
    };
    const Case cases[] = {{0, 0, true}, {3, 3, true}, {3, 4, false}, {0, 10, false}, {9, -1, false}};
    for (Case const& c : cases) {
        const TColor colour = HighScoreRowColour(c.row, c.rank);
        EXPECT_EQ(colour.r, 1);
        EXPECT_EQ(colour.g, c.red ? 0 : 1) << c.row << " " << c.rank;
        EXPECT_EQ(colour.b, c.red ? 0 : 1) << c.row << " " << c.rank;
        EXPECT_EQ(colour.a, 0);
    }
}

class CreditsRollTest : public GameFilesTest {
protected:
    // One page as the page timer and the fire line write it.
    std::vector<CreditsRow> Page()
    {
        StartCreditsPage();
        std::vector<CreditsRow> rows;
        for (unsigned k = 0; k < kCreditsPageRows; ++k)
            rows.push_back(NextCreditsRow());
        return rows;
    }
};

// The shipped credits, rolled once round: every name of every category once, the title on
// every page, each page ending on a whole page for the menu's attract loop.
TEST_F(CreditsRollTest, ShippedCreditsRollRound)
{
    std::ifstream in(std::string(CANOPY_BINARY_DIR) + "/assets/credits.xml", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TFile::AddMemoryFile("credits.xml", text.data(), unsigned(text.size()));
    LoadCreditsNames("credits.xml");
    ASSERT_FALSE(CreditsNames.empty());
    // A long category that the unbounded pages would cut short.
    CreditsNames.push_back({"Thanks"});
    for (int k = 1; k < 30; ++k)
        CreditsNames.back().push_back(str::getFormatted("Friend %02d", k));

    std::vector<std::vector<str>> shown(CreditsNames.size());
    CurrentCategory = 0;
    CurrentName = 0;
    do {
        const unsigned category = CurrentCategory;
        const std::vector<CreditsRow> rows = Page();
        ASSERT_EQ(CurrentCategory, category);
        ASSERT_EQ(CurrentName % kCreditsPageRows, 0u);
        ASSERT_TRUE(rows[0].shown && rows[0].title);
        EXPECT_TRUE(rows.back().pageFull);
        for (CreditsRow const& row : rows) {
            if (row.shown && !row.title)
                shown[category].push_back(row.text);
        }
        StartCreditsPage();
    } while (CurrentCategory != 0);
    for (unsigned c = 0; c < CreditsNames.size(); ++c) {
        const std::vector<str> want(CreditsNames[c].begin() + 1, CreditsNames[c].end());
        EXPECT_EQ(shown[c], want) << "category " << c;
    }
}

// The table reads the game state, which the file tests keep at its start values.
class ScoreRowsTest : public GameFilesTest {};

TEST_F(ScoreRowsTest, RowsPastTheValidScoresShowZero)
{
    PlayerHighScores[0] = 123456.5f;
    PlayerHighScores[1] = 999.25f;
    PlayerHighScores[2] = 77;  // left over beyond the valid entries
    ValidScores = 2;
    EXPECT_STREQ(HighScoreRowCaption(0).c_str(), "$123,456.50");
    EXPECT_STREQ(HighScoreRowCaption(1).c_str(), "$999.25");
    EXPECT_STREQ(HighScoreRowCaption(2).c_str(), "$0.00");
    EXPECT_EQ(PlayerHighScores[2], 0);
    EXPECT_STREQ(HighScoreRowCaption(kHighScoreSlots).c_str(), "$0.00");
}

TEST(NewHighScore, CaptionAndFontOfTheWin)
{
    EXPECT_EQ(NewHighScoreFontSize(1000000), 56u);
    EXPECT_EQ(NewHighScoreFontSize(1000000.5f), 40u);
    // Amounts far beyond the meter's range still format within the caption.
    EXPECT_STREQ(MoneyCaption(1e15).c_str(), "$1,000,000,000,000,000.00");
}
