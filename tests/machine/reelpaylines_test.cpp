// Payline evaluation: runs from either side, wild substitution, scatters anywhere, highlights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Torvane/machine/reelsetmodel.h"

namespace {

// Checks how the reel model reads paylines and scatters from a known grid and what it then marks,
// lights and animates. A test writes letters into the grid, adds lines as cell lists, runs
// CheckValidPaylines and only then asks for results. The values here double as symbol indices, so
// they must follow the order in which the grid appends its symbols. Pay callbacks turn a count
// into an amount, and the wild's amounts come from a table that tests can change.
enum : unsigned { A, B, W, S, C, X };  // X: an empty position

// Indexed by the length of a run of wilds; zero means that length pays nothing by itself.
float gWildPay[8];

// Below three the pay is left as it was, because && stops before the assignment.
bool PayA(unsigned n, float& pay) { return n >= 3 && (pay = 10.0f * n) > 0; }
bool PayB(unsigned n, float& pay) { return n >= 3 && (pay = 10.0f * n) > 0; }
// Lengths of 8 or more use the last entry, which keeps the index inside the table.
bool PayW(unsigned n, float& pay) { return (pay = gWildPay[n < 8 ? n : 7]) > 0; }
bool PayScatter(unsigned n, float& pay) { return n >= 2 && (pay = float(n)) > 0; }
bool FeatureScatter(unsigned, float& pay) { return (pay *= 7) > 0; }

// Makes the base class's Item accessible, since the grid has to write a cell's symbol directly to
// leave it empty.
struct TestReels : ReelSetModel {
    using ReelSetModel::Item;
};

struct Grid {
    TestReels reels;

    explicit Grid(unsigned reelCount)
    {
        reels.SetReelCount(reelCount);
        reels.AppendSymbol(5, PayA, nullptr, false, false, 1, nullptr, 1);
        reels.AppendSymbol(5, PayB, nullptr, false, false, 1, nullptr, 1);
        reels.AppendSymbol(5, PayW, nullptr, false, true, 1, nullptr, 1);
        reels.AppendSymbol(5, PayScatter, FeatureScatter, true, false, 1, nullptr, 1);
        // The filler symbol has no pay callback, so cells filled with it can't win.
        reels.AppendSymbol(5, nullptr, nullptr, false, false, 1, nullptr, 1);
        for (unsigned reel = 0; reel < reelCount; ++reel)
            for (unsigned row = 0; row < 3; ++row)
                reels.SetReelItem(reel, row, C);
    }
    // Rows from the top, one letter per reel.
    void Show(std::vector<std::string> const& rows)
    {
        for (unsigned r = 0; r < rows.size(); ++r)
            for (unsigned reel = 0; reel < rows[r].size(); ++reel) {
                // The position in "ABWSC" equals the symbol's index. X isn't found, and its cell
                // is then overwritten with kNoSymbol.
                const size_t id = std::string("ABWSC").find(rows[r][reel]);
                // Model rows count from the bottom and the strings from the top, so string row 0
                // goes to model row 2.
                reels.SetReelItem(reel, 2 - r, unsigned(id));
                if (id == std::string::npos)
                    reels.Item(reel, reels.GetSpinState(reel).top + 2 - r).symbol = kNoSymbol;
            }
    }
    // The list positions of the middle-row line whose cells list payline 0.
    std::vector<unsigned> Marked() const
    {
        std::vector<unsigned> marked;
        for (unsigned reel = 0; reel < reels.GetReelCount(); ++reel) {
            // A reel's visible rows start at its own top position, so the middle row is top + 1 on
            // whatever part of the strip is shown.
            ReelItem const& item = reels.GetItem(reel, reels.GetSpinState(reel).top + 1);
            if (!item.winningPaylines.empty() && item.winningPaylines[0] == 0)
                marked.push_back(reel);
        }
        return marked;
    }
};

std::vector<unsigned> MiddleRow(unsigned reelCount)
{
    std::vector<unsigned> cells;
    // Cells are numbered from 1, row after row: with five reels the middle row is 6 to 10.
    for (unsigned reel = 0; reel < reelCount; ++reel)
        cells.push_back(reelCount + reel + 1);
    return cells;
}

TEST(ReelPaylines, RunsAreReadAndPricedAsTheLineSays)
{
    struct Case {
        char const* name;
        std::string line;
        PaylineOrder order;
        float wild1, wild5;
        bool won;
        float pay;
        unsigned cells;
        std::vector<unsigned> marked;
    };
    // In WAABB the wild stands in for A, giving three symbols and 30. If one wild alone pays 100,
    // that beats 30; the line then reports 0 cells and marks only the wild. In WWAWBW the left
    // side reads four A for 40 and the right side three B for 30, so the left is kept.
    const Case cases[] = {
        {"three from the left", "AAABA", kPaylineLeft, 0, 0, true, 30, 3, {0, 1, 2}},
        {"wild leads into A", "WAABB", kPaylineLeft, 0, 0, true, 30, 3, {0, 1, 2}},
        {"wild's own run wins", "WAABB", kPaylineLeft, 100, 0, true, 100, 0, {0}},
        {"five wilds", "WWWWW", kPaylineLeft, 0, 1000, true, 1000, 0, {0, 1, 2, 3, 4}},
        {"wild inside a run", "AWAAB", kPaylineLeft, 0, 0, true, 40, 4, {0, 1, 2, 3}},
        {"scatter ends the run", "AASAA", kPaylineLeft, 0, 0, false, 0, 0, {}},
        {"empty ends the run", "AAXAA", kPaylineLeft, 0, 0, false, 0, 0, {}},
        {"left only ignores the right", "BBAAA", kPaylineLeft, 0, 0, false, 0, 0, {}},
        {"right run", "BBAAA", kPaylineRight, 0, 0, true, 30, 3, {2, 3, 4}},
        {"right run over every reel", "AAAAA", kPaylineRight, 0, 0, true, 50, 5, {0, 1, 2, 3, 4}},
        {"both ways, the better side", "BBBBA", kPaylineBoth, 0, 0, true, 40, 4, {0, 1, 2, 3}},
        {"tie keeps the left run", "AAABBB", kPaylineBoth, 0, 0, true, 30, 3, {0, 1, 2}},
        {"both ways through wilds", "WWAWBW", kPaylineBoth, 0, 0, true, 40, 4, {0, 1, 2, 3}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the lines are checked, because the wild's callback reads the table during
        // that check.
        gWildPay[1] = c.wild1;
        gWildPay[5] = c.wild5;
        Grid grid(unsigned(c.line.size()));
        grid.Show({"CCCCCC", c.line, "CCCCCC"});
        grid.reels.AddPaylineCells(c.order, MiddleRow(unsigned(c.line.size())));
        grid.reels.CheckValidPaylines();
        // The outputs start with values that no case expects, so a result that is never written
        // fails the comparison.
        bool won = !c.won;
        float pay = -1;
        unsigned cells = 99;
        grid.reels.GetPaylineInfo(0, won, pay, cells);
        EXPECT_EQ(won, c.won);
        EXPECT_EQ(pay, c.pay);
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(grid.Marked(), c.marked);
    }
    gWildPay[1] = gWildPay[5] = 0;
}

TEST(ReelPaylines, TwentyFiveLinesOverAFullGrid)
{
    Grid grid(5);
    grid.Show({"AAAAA", "AAAAA", "AAAAA"});
    for (unsigned line = 0; line < 25; ++line) {
        std::vector<unsigned> cells;
        for (unsigned reel = 0, code = line; reel < 5; ++reel, code /= 3)
            cells.push_back(5 * ((code + reel) % 3) + reel + 1);
        grid.reels.AddPaylineCells(kPaylineLeft, cells);
    }
    grid.reels.AddPayline(kPaylineLeft, 3, 1u, 2u, 3u);  // wrong cell count: not added
    ASSERT_EQ(grid.reels.GetPaylineCount(), 25u);
    grid.reels.CheckValidPaylines();
    unsigned listed = 0;
    for (unsigned line = 0; line < 25; ++line) {
        bool won = false;
        float pay = 0;
        unsigned cells = 0;
        grid.reels.GetPaylineInfo(line, won, pay, cells);
        EXPECT_TRUE(won);
        EXPECT_EQ(pay, 50);
        EXPECT_EQ(cells, 5u);
    }
    // Every winning line is listed in each cell it crosses, so 25 lines of 5 cells add up to 125
    // entries over the 15 cells.
    for (unsigned reel = 0; reel < 5; ++reel)
        for (unsigned row = 0; row < 3; ++row)
            listed += unsigned(grid.reels.GetItem(reel, grid.reels.GetSpinState(reel).top + row).winningPaylines.size());
    EXPECT_EQ(listed, 125u);

    bool won = false;
    float pay = 7;
    unsigned cells = 3;
    // Index 25 is one past the last line, and the caller's pay and cell count must be left alone.
    grid.reels.GetPaylineInfo(25, won, pay, cells);
    EXPECT_EQ(pay, 7);
    EXPECT_EQ(cells, 3u);
}

TEST(ReelPaylines, ScattersPayByCountAnywhereInView)
{
    Grid grid(5);
    grid.Show({"SCCCC", "CCSCC", "CCCCS"});
    grid.reels.AddPaylineCells(kPaylineLeft, MiddleRow(5));
    grid.reels.CheckValidPaylines();
    // The feature callback sees the first callback's 3 and multiplies it.
    EXPECT_EQ(grid.reels.GetSymbolPayInfo(S), 21);
    // An index without a symbol pays 0.
    EXPECT_EQ(grid.reels.GetSymbolPayInfo(99), 0);
    EXPECT_TRUE(grid.reels.GetItem(0, grid.reels.GetSpinState(0).top + 2).animating);
    EXPECT_TRUE(grid.reels.GetItem(4, grid.reels.GetSpinState(4).top).animating);
    EXPECT_FALSE(grid.reels.GetItem(1, grid.reels.GetSpinState(1).top).animating);

    // One scatter is below the minimum of two. The earlier 21 must not survive the new check.
    grid.Show({"SCCCC", "CCCCC", "CCCCC"});
    grid.reels.CheckValidPaylines();
    EXPECT_EQ(grid.reels.GetSymbolPayInfo(S), 0);
}

TEST(ReelPaylines, HighlightsAndAnimationOfAWinningLine)
{
    Grid grid(5);
    grid.reels.SetSymbolPatternCount(A, 4);
    grid.Show({"CCCCC", "AAABC", "CCCCC"});
    grid.reels.AddPaylineCells(kPaylineLeft, MiddleRow(5));
    grid.reels.CheckValidPaylines();

    // Highlighting lights the whole line, including the two cells after the run of A.
    grid.reels.HighlightPayline(0);
    for (unsigned reel = 0; reel < 5; ++reel) {
        EXPECT_TRUE(grid.reels.GetItem(reel, grid.reels.GetSpinState(reel).top + 1).lit);
        EXPECT_FALSE(grid.reels.GetItem(reel, grid.reels.GetSpinState(reel).top).lit);
    }

    // Animation covers just the three winning cells, and the light is taken off the other two.
    grid.reels.AnimatePayline(0);
    for (unsigned reel = 0; reel < 5; ++reel) {
        ReelItem const& item = grid.reels.GetItem(reel, grid.reels.GetSpinState(reel).top + 1);
        EXPECT_EQ(item.animating, reel < 3) << reel;
        EXPECT_EQ(item.lit, reel < 3) << reel;
    }
    EXPECT_FALSE(grid.reels.PaylineAnimationCompleted(0));
    // With four patterns, three steps lead from the first to the last, which completes the
    // animation.
    for (int step = 0; step < 3; ++step)
        grid.reels.StepItemAnimations();
    EXPECT_TRUE(grid.reels.PaylineAnimationCompleted(0));
    // A line that doesn't exist counts as completed, so code waiting for it would not wait
    // forever.
    EXPECT_TRUE(grid.reels.PaylineAnimationCompleted(7));
}

}  // namespace
