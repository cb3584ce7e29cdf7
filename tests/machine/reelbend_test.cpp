// The reels' bend: edges fixed, the middle row scaled, the bulge strongest at half height.
#include <gtest/gtest.h>

#include "Torvane/machine/reelbend.h"

namespace {

TEST(ReelBend, FactorFromTheMinimumSize)
{
    EXPECT_FLOAT_EQ(ReelBendFactor(0.5f, 12), 0.5f + 31 * (12 - 6.0f) / 114);
    for (unsigned n : {3u, 8u, 12u, 20u})
        EXPECT_FLOAT_EQ(ReelBendFactor(1, n), 1) << n;
}

TEST(ReelBend, VerticalBendKeepsTheEdgesAndScalesTheMiddleRow)
{
    ReelBend bend;
    bend.top = 100;
    bend.bottom = 400;
    bend.symbolHeight = 100;
    bend.bendFactor = 1.3f;
    EXPECT_FLOAT_EQ(bend.UpdateTop(100), 100);
    EXPECT_FLOAT_EQ(bend.UpdateTop(400), 400);
    // The middle row (200..300) becomes 130 tall about its centre.
    EXPECT_FLOAT_EQ(bend.UpdateTop(200), 185);
    EXPECT_FLOAT_EQ(bend.UpdateTop(300), 315);
    EXPECT_FLOAT_EQ(bend.UpdateTop(250), 250);
    // With a squeezed middle row, points beyond the edges are pushed further out.
    bend.bendFactor = 0.7f;
    EXPECT_FLOAT_EQ(bend.UpdateTop(50), -17.5f);
    EXPECT_FLOAT_EQ(bend.UpdateTop(450), 517.5f);
    bend.bendFactor = 1;
    for (float y : {0.0f, 150.0f, 250.0f, 380.0f, 500.0f})
        EXPECT_FLOAT_EQ(bend.UpdateTop(y), y);
}

TEST(ReelBend, SidewaysBulge)
{
    ReelBend bend;
    bend.top = 0;
    bend.bottom = 400;
    bend.left = 50;
    bend.right = 750;
    bend.maxBend = 50;
    EXPECT_FLOAT_EQ(bend.UpdateXPosition(50, 200), 0);     // the edge moves out by maxBend
    EXPECT_FLOAT_EQ(bend.UpdateXPosition(750, 200), 800);
    EXPECT_FLOAT_EQ(bend.UpdateXPosition(400, 200), 400);  // the middle line stays
    EXPECT_FLOAT_EQ(bend.UpdateXPosition(50, 0), 50);      // nothing at top and bottom
    EXPECT_FLOAT_EQ(bend.UpdateXPosition(50, 400), 50);
}

}  // namespace
