// The reel set's strips, random fill and spin cycle, stepped by hand.
#include <gtest/gtest.h>

#include <vector>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/machine/reelsetmodel.h"

namespace {

// Drives a ReelSetModel step by step and checks its strips, spins, animations and paylines. The
// fixture seeds the random source alike for each test, lays out the area and hooks up three
// callbacks, which write into the globals below; SetUp clears these so that one test's events
// don't reach the next. Tests add symbols first, fill the reels, then spin and step to rest before
// reading positions. The grid tests at the end use a model of their own and reach it from the
// payline updater through a global pointer.
std::vector<unsigned> gLanded, gSpinEnded;
int gSpinEnds = 0;

void OnLand(unsigned reel) { gLanded.push_back(reel); }
void OnReelEnd(unsigned reel) { gSpinEnded.push_back(reel); }
void OnSpinEnd() { ++gSpinEnds; }

class ReelSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsigned seed = 12345;
        // The lambda keeps its own copy of the seed, hence mutable, and unsigned overflow wraps,
        // so each test starts from the same sequence.
        SetMachineRandSource([seed]() mutable { return seed = seed * 1664525u + 1013904223u; });
        gLanded.clear();
        gSpinEnded.clear();
        gSpinEnds = 0;
        reels.LayOutArea(500, 300);  // cells of 100 x 100
        reels.SetOnReelLand(OnLand);
        reels.SetOnReelSpinEnd(OnReelEnd);
        reels.SetOnSpinEnd(OnSpinEnd);
    }
    // Takes the seeded source out, so its advanced state does not carry over into other tests.
    void TearDown() override { SetMachineRandSource(nullptr); }

    // Ids follow the order of appending: after AddSymbols(8, 5) the next symbol appended is 8,
    // which the tests with tall symbols rely on.
    void AddSymbols(unsigned n, unsigned copies)
    {
        for (unsigned i = 0; i < n; ++i)
            reels.AppendSymbol(copies, nullptr, nullptr, false, false, 1, nullptr, 1);
    }
    // Steps until nothing moves; the number of steps taken.
    int RunToRest()
    {
        int steps = 0;
        // The cap turns a reel that never comes to rest into a failed expectation instead of a
        // hang.
        while ((reels.IsSpinning() || reels.Running()) && steps < 10000) {
            reels.StepSpin();
            ++steps;
        }
        return steps;
    }

    ReelSetModel reels;
};

TEST_F(ReelSetTest, FreshFillKeepsSymbolsApartAcrossTheEnd)
{
    AddSymbols(10, 6);
    reels.RandomizeReels();
    const unsigned length = reels.GetReelHeight();
    for (unsigned reel = 0; reel < reels.GetReelCount(); ++reel)
        for (unsigned p = 0; p < length; ++p) {
            const unsigned id = reels.GetItem(reel, p).symbol;
            ASSERT_NE(id, kNoSymbol);
            // With three visible rows d is 1 and 2; at p = 39 of 40 the modulo looks at positions
            // 0 and 1, so the seam is checked too.
            for (unsigned d = 1; d < reels.GetVisibleSymbols(); ++d)
                EXPECT_NE(reels.GetItem(reel, (p + d) % length).symbol, id) << reel << " " << p;
        }
}

TEST_F(ReelSetTest, FillRespectsCopiesAndNeverSplitsTallSymbols)
{
    AddSymbols(8, 5);
    reels.AppendSymbol(3, nullptr, nullptr, false, false, 3, nullptr, 1);
    reels.RandomizeReels();
    for (unsigned reel = 0; reel < reels.GetReelCount(); ++reel) {
        // Counts anchors and not positions, because a tall symbol covers three positions but uses
        // up one copy.
        std::vector<unsigned> anchors(9, 0);
        for (unsigned p = 0; p < reels.GetReelHeight(); ++p) {
            ReelItem const& item = reels.GetItem(reel, p);
            // Has to hold before the id is used as an index into anchors.
            ASSERT_NE(item.symbol, kNoSymbol);
            if (item.anchor)
                ++anchors[item.symbol];
            if (item.symbol == 8 && item.anchor) {
                // The last place for a three-cell symbol is 37, as 37 + 3 = 40; this also keeps
                // the reads at p + 1 and p + 2 on the strip.
                ASSERT_LE(p + 3, reels.GetReelHeight());
                EXPECT_FALSE(reels.GetItem(reel, p + 1).anchor);
                EXPECT_FALSE(reels.GetItem(reel, p + 2).anchor);
                EXPECT_EQ(reels.GetItem(reel, p + 2).symbol, 8u);
            }
        }
        // An upper bound only: 8 * 5 + 3 * 3 = 49 positions are on offer for 40, so some copies
        // stay unused.
        for (unsigned id = 0; id < 9; ++id)
            EXPECT_LE(anchors[id], id == 8 ? 3u : 5u);
    }
}

TEST_F(ReelSetTest, ImpossibleFillsEndPromptlyAndEmpty)
{
    struct Case {
        unsigned symbols, copies;
    };
    // Too few copies to cover 40 positions; and enough copies that the spacing rule defeats.
    for (Case c : {Case{13, 3}, Case{2, 40}}) {
        ReelSetModel model;
        for (unsigned i = 0; i < c.symbols; ++i)
            model.AppendSymbol(c.copies, nullptr, nullptr, false, false, 1, nullptr, 1);
        // 13 symbols of 3 copies cover 39 of 40 positions; 2 symbols of 40 cover 80, but three
        // neighbouring rows need three different ids.
        EXPECT_FALSE(model.RandomizeReel(0));
        for (unsigned p = 0; p < model.GetReelHeight(); ++p)
            EXPECT_EQ(model.GetItem(0, p).symbol, kNoSymbol);
    }
}

TEST_F(ReelSetTest, BackRefillKeepsTheVisibleSymbols)
{
    AddSymbols(8, 6);
    reels.AppendSymbol(2, nullptr, nullptr, false, false, 2, nullptr, 1);
    reels.RandomizeReels();
    for (int round = 0; round < 20; ++round) {
        // The count grows each round, so the window stops at varying places and can cut the
        // two-cell symbol, id 8.
        reels.Spin(0, 9 + round);
        RunToRest();
        // The window widened to whole symbols, as it stands before the refill.
        std::vector<unsigned> before;
        // Row -1 becomes 39 by unsigned wrap and modulo, the position just above the window. It
        // takes slot 0, so window row r is found at before[r + 1].
        for (int row = -1; row <= 3; ++row)
            before.push_back(reels.GetSymbolID(0, (row + reels.GetReelHeight()) % reels.GetReelHeight()));
        ASSERT_TRUE(reels.RandomizeReelBack(0));
        for (unsigned row = 0; row < 3; ++row)
            EXPECT_EQ(reels.GetSymbolID(0, row), before[row + 1]) << round;
        for (unsigned p = 0; p < reels.GetReelHeight(); ++p)
            ASSERT_NE(reels.GetItem(0, p).symbol, kNoSymbol);
        const unsigned top = reels.GetSpinState(0).top;
        // The top row shows the lower half of the two-cell symbol, so its anchor must still stand
        // one position above.
        if (reels.GetItem(0, top).symbol == 8 && !reels.GetItem(0, top).anchor) {
            EXPECT_TRUE(reels.GetItem(0, top - 1).anchor);
        }
    }
}

TEST_F(ReelSetTest, SpinLandsExactlyAndCallsBackInOrder)
{
    AddSymbols(10, 6);
    reels.RandomizeReels();
    std::vector<unsigned> tops;
    for (unsigned reel = 0; reel < 5; ++reel) {
        tops.push_back(reels.GetSpinState(reel).top);
        // The counts are 9, 16, 23, 30 and 37, so the reels come to rest from left to right, which
        // the callback order below depends on.
        reels.Spin(reel, int(9 + 7 * reel));
    }
    RunToRest();
    for (unsigned reel = 0; reel < 5; ++reel)
        EXPECT_EQ(reels.GetSpinState(reel).top, (tops[reel] + 9 + 7 * reel) % 40);
    EXPECT_EQ(gLanded, (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(gSpinEnded, (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(gSpinEnds, 1);
}

TEST_F(ReelSetTest, BackwardSpinMirrorsTheCycle)
{
    AddSymbols(10, 6);
    reels.RandomizeReels();
    reels.Spin(2, -5);
    RunToRest();
    // From position 0 five symbols back wraps to 40 - 5 = 35.
    EXPECT_EQ(reels.GetSpinState(2).top, 35u);
    EXPECT_EQ(gLanded, (std::vector<unsigned>{2}));
    EXPECT_EQ(gSpinEnds, 1);
}

TEST_F(ReelSetTest, SpinDuringOvershootAddsExactlyItsCount)
{
    AddSymbols(10, 6);
    reels.RandomizeReels();
    reels.Spin(0, 9);
    // The second spin must be given in phase 1, before the first has ended: the counts add up to 9
    // + 4 = 13 and the set reports a single end.
    while (reels.GetSpinState(0).phase != 1)
        reels.StepSpin();
    reels.Spin(0, 4);
    RunToRest();
    EXPECT_EQ(reels.GetSpinState(0).top, 13u);
    EXPECT_EQ(gSpinEnds, 1);
}

TEST_F(ReelSetTest, StopAndTerminate)
{
    AddSymbols(10, 6);
    reels.RandomizeReels();
    reels.Spin(0, 9);
    reels.Spin(1, 9);
    reels.StepSpin();
    reels.Stop();
    EXPECT_EQ(gSpinEnded, (std::vector<unsigned>{0, 1}));
    // Stop reports each spinning reel but not the end of the whole spin, so the 1 expected further
    // down comes from Terminate alone.
    EXPECT_EQ(gSpinEnds, 0);
    EXPECT_FALSE(reels.IsSpinning());
    EXPECT_EQ(reels.GetSpinState(0).top, 0u);

    gSpinEnded.clear();
    reels.Spin(3, 9);
    for (int i = 0; i < 3; ++i)
        reels.StepSpin();  // 135 of 900 pixels: between two symbols
    reels.Terminate();
    // 135 pixels are one cell of 100 and 35 more. Ended there, the reel is expected at 8, not at
    // the 9 a full spin reaches.
    EXPECT_EQ(reels.GetSpinState(3).top, 8u);
    EXPECT_EQ(gSpinEnded, (std::vector<unsigned>{3}));
    EXPECT_EQ(gSpinEnds, 1);
}

TEST_F(ReelSetTest, ItemsAndQueries)
{
    AddSymbols(4, 6);
    reels.AppendSymbol(2, nullptr, nullptr, false, false, 3, nullptr, 1);
    reels.RandomizeReels();
    reels.SetReelItem(1, 0, 4);
    for (unsigned row = 0; row < 3; ++row)
        EXPECT_EQ(reels.GetSymbolID(1, row), 4u);
    // Row 2 is the lowest cell of the tall symbol set at row 0; the flag must land on its anchor,
    // so row 0 reports it as well.
    reels.SetReelItemAnimation(1, 2, true, false);
    EXPECT_TRUE(reels.IsReelItemAnimated(1, 0));
    EXPECT_TRUE(reels.GetItem(1, reels.GetSpinState(1).top).animating);
    EXPECT_FALSE(reels.IsReelItemAnimated(1, 3));

    EXPECT_EQ(reels.GetSymbolID(5, 0), kNoSymbol);
    // Reel 0 has not moved, so row and strip position agree; row 40 is past the end and does not
    // wrap.
    EXPECT_EQ(reels.GetSymbolID(0, 39), reels.GetItem(0, 39).symbol);
    EXPECT_EQ(reels.GetSymbolID(0, 40), kNoSymbol);

    // An unknown symbol still resets the position and makes it an anchor.
    reels.SetReelItem(1, 1, 99);
    ReelItem const& item = reels.GetItem(1, reels.GetSpinState(1).top + 1);
    EXPECT_TRUE(item.anchor);
    // The id stays 4, left there by the tall symbol placed at row 0; 99 is not stored.
    EXPECT_EQ(item.symbol, 4u);
}

TEST_F(ReelSetTest, ItemAnimationsEndOnceAndRunningFollowsThem)
{
    // Static, so the lambda can use it without a capture; cleared because it outlives a single run
    // of the test.
    static std::vector<unsigned> ended;
    ended.clear();
    reels.AppendSymbol(10, nullptr, nullptr, false, false, 1,
                       [](unsigned reel, unsigned row) { ended.push_back(reel * 10 + row); }, 1);
    AddSymbols(6, 10);
    reels.SetSymbolPatternCount(0, 4);
    reels.RandomizeReels();
    reels.SetReelItem(2, 1, 0);
    reels.SetAnimationLoop(2, 1, false);
    reels.SetReelItemAnimation(2, 1, true, false);
    reels.StepItemAnimations();
    EXPECT_TRUE(reels.Running());
    // With the step above this makes seven, more than the four patterns; the unlooped animation
    // must still report just once, as 2 * 10 + 1 = 21.
    for (int i = 0; i < 6; ++i)
        reels.StepItemAnimations();
    EXPECT_EQ(ended, (std::vector<unsigned>{21}));
    EXPECT_FALSE(reels.Running());
}

}  // namespace

namespace {

int gUpdates = 0;
ReelSetModel* gUpdated = nullptr;

// The updater takes no argument, so gUpdated must be set before it is installed. The cells follow
// the current width: 6 to 10 with five reels, 8 to 14 with seven.
void AddMiddleLine()
{
    ++gUpdates;
    std::vector<unsigned> cells;
    for (unsigned reel = 0; reel < gUpdated->GetReelCount(); ++reel)
        cells.push_back(gUpdated->GetReelCount() + reel + 1);
    gUpdated->AddPaylineCells(kPaylineLeft, cells);
}

TEST(ReelSetGrid, NewGridsRedefineTheLinesAndCopies)
{
    ReelSetModel reels;
    reels.AppendSymbol(4, nullptr, nullptr, false, false, 1, nullptr, 1);
    reels.SetSymbolMaxShowsOnReels(0, 7, 1u, 2u, 3u, 4u, 5u, 6u, 7u);
    reels.SetSymbolMaxShowsOnReels(9, 2, 1u, 1u);
    EXPECT_EQ(reels.GetSymbol(0)->maxShows, (std::vector<unsigned>{1, 2, 3, 4, 5}));
    reels.SetReelCount(7);
    // Widening repeats the last kept value, 5; the 6 and 7 passed for reels that did not exist yet
    // are gone.
    EXPECT_EQ(reels.GetSymbol(0)->maxShows, (std::vector<unsigned>{1, 2, 3, 4, 5, 5, 5}));

    gUpdates = 0;
    gUpdated = &reels;
    reels.SetPaylineUpdater(AddMiddleLine);
    reels.StepSpin();
    EXPECT_EQ(gUpdates, 1);
    reels.StepSpin();
    EXPECT_EQ(gUpdates, 1);
    reels.SetReelCount(5);
    // A new grid calls the updater at once, without a step, and the old line is dropped first, so
    // the count stays 1.
    EXPECT_EQ(gUpdates, 2);
    EXPECT_EQ(reels.GetPaylineCount(), 1u);
    reels.SetVisibleSymbols(4);
    EXPECT_EQ(gUpdates, 3);
    EXPECT_EQ(reels.GetPaylineCount(), 1u);
}

}  // namespace
