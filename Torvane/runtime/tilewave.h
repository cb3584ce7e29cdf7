// The tiles of a tile transition: a grid of pieces that a wave sets drifting and fading, row by
// row, column by column, diagonally from a corner or in a circle about a random tile.
#pragma once

#include <vector>

#include "core/vec.h"

enum TileDirection : unsigned {
    kTilesFromTop = 0,
    kTilesFromBottom = 1,
    kTilesFromLeft = 2,
    kTilesFromRight = 3,
    kTilesFromTopLeft = 4,
    kTilesFromBottomRight = 5,
    kTilesFromTopRight = 6,
    kTilesFromBottomLeft = 7,
    kTilesFromRandomTile = 8,
};

// One tile, in design units relative to the dialog.
struct CTVTile {
    float top = 0, left = 0, right = 0, bottom = 0;
    float alpha = 0;
    float vx = 0, vy = 0;
    float angle = 0, spin = 0;
    bool moving = false;
};

class CTVTileWave {
public:
    CTVTileWave();

    void SetNumberOfTiles(unsigned columns, unsigned rows);
    // Places the wave's start; a direction above 8 leaves the wave as it was.
    void SetDirection(TileDirection d);
    // Tiles of tileSize start a fade's travel away from their places and drift onto them.
    void PopIn(float scatter, TVec2 const& tileSize);
    // Tiles in place fly apart with a random spin of up to the spin range.
    void PopOut(float scatter, TVec2 const& tileSize);
    // One tick; true while a tile is still moving.
    bool Step();

    unsigned GetColumns() const { return mColumns; }
    unsigned GetRows() const { return mRows; }
    std::vector<CTVTile> const& GetTiles() const { return mTiles; }
    CTVTile const& GetTile(unsigned column, unsigned row) const { return mTiles[row * mColumns + column]; }
    TileDirection GetDirection() const { return mDirection; }
    TVec2 GetFront() const { return mFront; }

    float mWaveSpeed = 0.5f;
    float mFadeSpeed = 0.03f;
    float mSpinRange = 0;

private:
    bool InGrid(int column, int row) const;
    void MarkLine();
    void MarkCircle();
    // The circle grows from one tile until it covers the whole grid.
    void StartWave(float alphaSign);

    TileDirection mDirection = kTilesFromBottomRight;
    float mAlphaSign = 0;
    TVec2 mFront;
    TVec2 mFrontVelocity;
    TVec2 mLineStep;
    float mRadius = 1, mRadiusTarget = 1;
    unsigned mColumns = 10, mRows = 10;
    std::vector<CTVTile> mTiles;
};
