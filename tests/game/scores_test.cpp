// The credits roll's page and row bounds, and the colours of the high-score rows.
#include <gtest/gtest.h>

#include <vector>

#include "game/scores.h"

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
