// The tiles of a tile transition: a grid of pieces that a wave sets drifting and fading, row by
// row, column by column, diagonally from a corner or in a circle about a random tile.
#include "tilewave.h"

#include <algorithm>
#include <cmath>

#include "Torvane/runtime/enginerandom.h"

namespace {

float Spread(float scatter) { return (2 * EngineRandom() - 1) * scatter; }

} // namespace

CTVTileWave::CTVTileWave() { SetNumberOfTiles(mColumns, mRows); }

void CTVTileWave::SetNumberOfTiles(unsigned columns, unsigned rows)
{
    mColumns = columns;
    mRows = rows;
    mTiles.assign(size_t(columns) * rows, CTVTile());
}

// A line wave is a front tile, its velocity, and the step that walks from it along one line of
// tiles. For the diagonals the front slides along an edge row while the line cuts across the grid:
// from the top left, a front at (3, 0) with step (-1, 1) takes (3, 0), (2, 1), (1, 2) and (0, 3).
void CTVTileWave::SetDirection(TileDirection d)
{
    float const c = float(mColumns), r = float(mRows);
    switch (d) {
    case kTilesFromTop: mFront = TVec2(0, 0), mFrontVelocity = TVec2(0, 1), mLineStep = TVec2(1, 0); break;
    case kTilesFromBottom: mFront = TVec2(0, r - 1), mFrontVelocity = TVec2(0, -1), mLineStep = TVec2(1, 0); break;
    case kTilesFromLeft: mFront = TVec2(0, 0), mFrontVelocity = TVec2(1, 0), mLineStep = TVec2(0, 1); break;
    case kTilesFromRight: mFront = TVec2(c - 1, 0), mFrontVelocity = TVec2(-1, 0), mLineStep = TVec2(0, 1); break;
    case kTilesFromTopLeft: mFront = TVec2(0, 0), mFrontVelocity = TVec2(1, 0), mLineStep = TVec2(-1, 1); break;
    case kTilesFromBottomRight:
        mFront = TVec2(c - 1, r - 1), mFrontVelocity = TVec2(-1, 0), mLineStep = TVec2(1, -1);
        break;
    case kTilesFromTopRight: mFront = TVec2(c - 1, 0), mFrontVelocity = TVec2(-1, 0), mLineStep = TVec2(1, 1); break;
    case kTilesFromBottomLeft: mFront = TVec2(0, r - 1), mFrontVelocity = TVec2(1, 0), mLineStep = TVec2(-1, -1); break;
    case kTilesFromRandomTile: {
        // The front stays on this tile as the circle's centre; the growing radius does the moving.
        float const column = float(EngineRandomIndex(mColumns));
        float const row = float(EngineRandomIndex(mRows));
        mFront = TVec2(column, row), mFrontVelocity = TVec2(0, 0), mLineStep = TVec2(c - column, r - row);
        break;
    }
    default: return;
    }
    mDirection = d;
}

void CTVTileWave::StartWave(float alphaSign)
{
    // Puts the front back at its start for the present grid size, since the last wave moved it;
    // the random direction draws a new tile.
    SetDirection(mDirection);
    mRadius = 1;
    // The grid's diagonal exceeds the distance between its farthest tiles: 10 x 10 gives 14.1,
    // while opposite corners are 12.7 apart.
    mRadiusTarget = std::hypot(float(mColumns), float(mRows));
    mAlphaSign = alphaSign;
}

void CTVTileWave::PopIn(float scatter, TVec2 const& tileSize)
{
    for (unsigned row = 0; row < mRows; ++row)
        for (unsigned col = 0; col < mColumns; ++col) {
            CTVTile& t = mTiles[row * mColumns + col];
            t = CTVTile();
            t.vx = Spread(scatter);
            t.vy = Spread(scatter);
            // A fade ends on the first tick past alpha 1, so at speed 0.03 a tile moves 34 times,
            // though 1 / 0.03 is 33.3. With vx 1 it starts 33.3 left of its place and stops 0.67
            // right of it; with vx -1 the extra term starts it 34.3 right and it stops 0.33 right.
            // The leftover is thus positive for both signs, and the cast to int when drawing drops
            // it if the place is a whole number.
            t.left = float(col) * tileSize.x - t.vx / mFadeSpeed - (t.vx < 0 ? t.vx : 0);
            t.top = float(row) * tileSize.y - t.vy / mFadeSpeed - (t.vy < 0 ? t.vy : 0);
            t.right = t.left + tileSize.x;
            t.bottom = t.top + tileSize.y;
        }
    StartWave(1);
}

void CTVTileWave::PopOut(float scatter, TVec2 const& tileSize)
{
    for (unsigned row = 0; row < mRows; ++row)
        for (unsigned col = 0; col < mColumns; ++col) {
            CTVTile& t = mTiles[row * mColumns + col];
            t = CTVTile();
            t.left = float(col) * tileSize.x;
            t.top = float(row) * tileSize.y;
            t.right = t.left + tileSize.x;
            t.bottom = t.top + tileSize.y;
            // Opaque from the start, so a tile shows in place until the wave marks it; its
            // velocity and spin have no effect before that.
            t.alpha = 1;
            t.vx = Spread(scatter);
            t.vy = Spread(scatter);
            t.spin = Spread(mSpinRange);
        }
    StartWave(-1);
}

bool CTVTileWave::InGrid(int column, int row) const
{
    return column >= 0 && row >= 0 && column < int(mColumns) && row < int(mRows);
}

// From the front tile along the line step to the grid, then every tile of the line inside it.
void CTVTileWave::MarkLine()
{
    int const columns = int(mColumns), rows = int(mRows);
    bool inside = mFront.x >= 0 && mFront.x < float(columns) && mFront.y >= 0 && mFront.y < float(rows);
    // A diagonal can cross the grid while its front tile lies outside: in a 10 x 10 grid from the
    // top left, the front runs on to (18, 0), whose line meets only (9, 9).
    if (mLineStep.x != 0 && mLineStep.y != 0)
        inside = mFront.x >= float(1 - rows) && mFront.x < float(columns + rows - 1)
                 && mFront.y >= float(1 - columns) && mFront.y < float(columns + rows - 1);
    if (!inside)
        return;
    int const dx = int(mLineStep.x), dy = int(mLineStep.y);
    int column = int(mFront.x), row = int(mFront.y);
    // The count ends the search for a line that misses the grid.
    for (int n = columns + rows; n > 0 && !InGrid(column, row); --n) {
        column += dx;
        row += dy;
    }
    while (InGrid(column, row)) {
        mTiles[row * columns + column].moving = true;
        if (dx == 0 && dy == 0)
            break;
        column += dx;
        row += dy;
    }
}

void CTVTileWave::MarkCircle()
{
    for (unsigned row = 0; row < mRows; ++row)
        for (unsigned col = 0; col < mColumns; ++col) {
            CTVTile& t = mTiles[row * mColumns + col];
            if (t.moving || std::hypot(float(col) - mFront.x, float(row) - mFront.y) > mRadius)
                continue;
            t.moving = true;
            // Replaces the velocity that PopIn or PopOut chose: a random value of 0 gives -1
            // across and 2 down, a value of 1 gives -0.5 and 4.5, so the pieces drift left and
            // down.
            t.vx = EngineRandom() * 0.5f - 1;
            t.vy = EngineRandom() * 2.5f + 2;
        }
}

bool CTVTileWave::Step()
{
    if (mDirection == kTilesFromRandomTile)
        MarkCircle();
    else
        MarkLine();
    mFront.x += mFrontVelocity.x * mWaveSpeed;
    mFront.y += mFrontVelocity.y * mWaveSpeed;
    mRadius = mRadius < mRadiusTarget ? std::min(mRadius + mWaveSpeed, mRadiusTarget)
                                      : std::max(mRadius - mWaveSpeed, mRadiusTarget);
    bool running = false;
    for (CTVTile& t : mTiles) {
        if (!t.moving)
            continue;
        t.left += t.vx;
        t.right += t.vx;
        t.top += t.vy;
        t.bottom += t.vy;
        t.alpha += mFadeSpeed * mAlphaSign;
        t.angle += t.spin;
        if (t.alpha <= 0) {
            t.alpha = 0;
            t.moving = false;
        } else if (t.alpha > 1) {
            t.alpha = 1;
            t.moving = false;
        } else {
            running = true;
        }
    }
    return running;
}
