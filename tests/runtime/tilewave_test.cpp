// Tile waves stepped tick by tick: which tiles start when, how far they drift, when the wave ends.
#include "Torvane/runtime/tilewave.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/soundplatform.h"

namespace {

// Runs CTVTileWave on small and large grids and checks when tiles start and where they end up. A
// test sets the grid and direction, calls PopOut or PopIn, then lets StartTicks call Step until it
// returns false. StartTicks notes for each tile the tick on which it first moves or is no longer
// opaque, and reports the final tick through endTick. Tiles are stored row by row, so the tests
// find one at row * columns + column.
class TileWaveTest : public ::testing::Test {
protected:
    SoundPlatform platform;  // the random generator

    // The tick on which each tile first moves, row by row; 0 for never within the limit.
    static std::vector<int> StartTicks(CTVTileWave& wave, int limit, int* endTick)
    {
        // The start ticks have meaning for leaving tiles, which begin opaque. Entering tiles begin
        // with alpha 0 and would all seem to start on tick 1.
        std::vector<int> started(wave.GetTiles().size(), 0);
        *endTick = 0;
        for (int tick = 1; tick <= limit && *endTick == 0; ++tick) {
            // The tiles are examined even when Step returns false, so a change on the last tick is
            // not lost.
            bool const running = wave.Step();
            for (size_t i = 0; i < started.size(); ++i)
                if (started[i] == 0 && (wave.GetTiles()[i].moving || wave.GetTiles()[i].alpha < 1))
                    started[i] = tick;
            if (!running)
                *endTick = tick;
        }
        return started;
    }
};

TEST_F(TileWaveTest, LeavingColumnByColumnFromTheLeft)
{
    CTVTileWave wave;
    wave.SetNumberOfTiles(20, 15);
    wave.SetDirection(kTilesFromLeft);
    wave.PopOut(1, TVec2(40, 40));
    int end = 0;
    std::vector<int> const started = StartTicks(wave, 500, &end);
    // The front moves half a tile per tick, so column 0 starts on tick 1, column 1 on tick 3 and
    // column 19 on tick 39.
    for (unsigned row = 0; row < 15; ++row)
        for (unsigned col = 0; col < 20; ++col)
            EXPECT_EQ(started[row * 20 + col], int(2 * col + 1)) << col << "," << row;
    // The last column starts on tick 39 and has faded 33 ticks later, so the wave ends on tick 72.
    EXPECT_EQ(end, 39 + 33);
    for (unsigned row = 0; row < 15; ++row)
        for (unsigned col = 0; col < 20; ++col) {
            CTVTile const& t = wave.GetTile(col, row);
            EXPECT_EQ(t.alpha, 0);
            EXPECT_FALSE(t.moving);
            // A tile moves on 34 ticks, the first and last included, by at most 1 on each axis.
            // The extra 0.001 allows for summed rounding.
            EXPECT_LE(std::fabs(t.left - float(col) * 40), 34.001f);
            EXPECT_LE(std::fabs(t.vx), 1);
            EXPECT_LE(std::fabs(t.vy), 1);
            // Both edges have to drift together, or the tile would be stretched.
            EXPECT_NEAR(t.right - t.left, 40, 0.01);
        }
}

TEST_F(TileWaveTest, EachDirectionStartsWhereItSays)
{
    struct Case {
        TileDirection direction;
        std::vector<std::pair<unsigned, unsigned>> first, second;
        int secondTick;  // a falling front passes its next whole tile half a tick sooner
    };
    // A front rising from 0 by halves reaches 1 on its third tick. One falling from 3 is at 2.5 on
    // its second, which is already inside tile 2. From a corner, the two neighbours of the corner
    // tile start together.
    Case const cases[] = {
        {kTilesFromTop, {{0, 0}, {3, 0}}, {{0, 1}}, 3},
        {kTilesFromBottom, {{0, 2}, {3, 2}}, {{0, 1}}, 2},
        {kTilesFromRight, {{3, 0}, {3, 2}}, {{2, 0}}, 2},
        {kTilesFromTopLeft, {{0, 0}}, {{1, 0}, {0, 1}}, 3},
        {kTilesFromBottomRight, {{3, 2}}, {{2, 2}, {3, 1}}, 2},
        {kTilesFromTopRight, {{3, 0}}, {{2, 0}, {3, 1}}, 2},
        {kTilesFromBottomLeft, {{0, 2}}, {{1, 2}, {0, 1}}, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        CTVTileWave wave;
        wave.SetNumberOfTiles(4, 3);
        wave.SetDirection(c.direction);
        wave.PopOut(0, TVec2(10, 10));
        int end = 0;
        std::vector<int> const started = StartTicks(wave, 500, &end);
        EXPECT_GT(end, 0);
        for (auto const& [col, row] : c.first)
            EXPECT_EQ(started[row * 4 + col], 1) << col << "," << row;
        for (auto const& [col, row] : c.second)
            EXPECT_EQ(started[row * 4 + col], c.secondTick) << col << "," << row;
    }
}

TEST_F(TileWaveTest, EnteringTilesSettleOpaqueNearTheirPlaces)
{
    CTVTileWave wave;
    wave.SetNumberOfTiles(8, 6);
    wave.SetDirection(kTilesFromTop);
    wave.PopIn(1, TVec2(25, 20));
    for (CTVTile const& t : wave.GetTiles())
        EXPECT_EQ(t.alpha, 0);
    int end = 0;
    // Called just to run the wave to its end; the start ticks are not used.
    StartTicks(wave, 500, &end);
    EXPECT_GT(end, 0);
    for (unsigned row = 0; row < 6; ++row)
        for (unsigned col = 0; col < 8; ++col) {
            CTVTile const& t = wave.GetTile(col, row);
            EXPECT_EQ(t.alpha, 1);
            // Entering tiles may stop slightly off their places, by no more than 1 on either axis.
            EXPECT_LE(std::fabs(t.left - float(col) * 25), 1.0f);
            EXPECT_LE(std::fabs(t.top - float(row) * 20), 1.0f);
        }
}

// The circle grows until every tile has gone, so the transition ends on any grid.
TEST_F(TileWaveTest, TheCircleAboutARandomTileCoversTheGrid)
{
    CTVTileWave wave;
    wave.SetNumberOfTiles(20, 15);
    wave.SetDirection(kTilesFromRandomTile);
    wave.PopOut(1, TVec2(40, 40));
    int end = 0;
    // The centre is random, so no exact start ticks can be expected, only that no tile keeps the 0
    // of one never reached.
    std::vector<int> const started = StartTicks(wave, 2000, &end);
    EXPECT_GT(end, 0);
    for (int t : started)
        EXPECT_GT(t, 0);
    for (CTVTile const& t : wave.GetTiles())
        EXPECT_EQ(t.alpha, 0);
}

TEST_F(TileWaveTest, AnUnknownDirectionKeepsTheWave)
{
    CTVTileWave wave;
    wave.SetNumberOfTiles(4, 4);
    wave.SetDirection(kTilesFromRight);
    wave.SetDirection(TileDirection(9));
    EXPECT_EQ(wave.GetDirection(), kTilesFromRight);
    // The front still stands at 3, the last of four columns, where the accepted direction put it.
    EXPECT_EQ(wave.GetFront().x, 3);
}

} // namespace
