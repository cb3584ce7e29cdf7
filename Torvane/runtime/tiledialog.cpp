// Tile dialogs: effect dialogs whose picture breaks into a grid of tiles that a wave sets
// drifting and fading onto their places on entry, and apart on exit.
#include "tiledialog.h"

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"

// Cast to TWindow first: a void pointer must be turned back into the type it came from, and a base
// class may sit at another address than the whole object.
void* CTVTileDialogDynamicCreate() { return static_cast<TWindow*>(new CTVTileDialog); }

intptr_t CTVTileDialog::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVTileDialogDynamicCreate);
    return id;
}

bool CTVTileDialog::IsKindOf(intptr_t id) const { return id == ClassId() || CTVEffectDialog::IsKindOf(id); }

// Resizing replaces the tiles with blank ones, so a call during a transition is ignored rather
// than wiping out pieces in flight.
void CTVTileDialog::SetNumberOfTiles(unsigned columns, unsigned rows)
{
    if (mState == kResting)
        mWave.SetNumberOfTiles(columns, rows);
}

void CTVTileDialog::SetTileDirection(TileDirection d)
{
    if (mState == kResting)
        mWave.SetDirection(d);
}

// Fractions are kept so that the tiles span the window: 605 units in 10 columns give 60.5 each.
// Columns and rows must not be zero.
TVec2 CTVTileDialog::TileSize()
{
    return TVec2(float(GetWindowWidth()) / float(mWave.GetColumns()),
                 float(GetWindowHeight()) / float(mWave.GetRows()));
}

void CTVTileDialog::PopIn(float scatter)
{
    mWave.PopIn(scatter, TileSize());
    StartTransition(kEntering);
}

void CTVTileDialog::PopOut(float scatter)
{
    mWave.PopOut(scatter, TileSize());
    StartTransition(kLeaving);
}

bool CTVTileDialog::UpdateEffect()
{
    bool const running = mWave.Step();
    // The callback runs inside the tick that finds no tile moving, before false reaches the
    // caller.
    if (!running && mOnTransitionEnd)
        mOnTransitionEnd();
    return running;
}

void CTVTileDialog::UpdateStatic() { mBackground.Step(); }

void CTVTileDialog::TimerExpired() { PopOut(1); }

void CTVTileDialog::OnDrawInit()
{
    if (mBackground.level >= 1)
        return;
    TColor fill = mBackgroundColour;
    fill.a = 1 - mBackground.level;
    // DrawSprite adds the current offset, so it is zeroed first to make the fill start at the
    // screen's corner and not the dialog's. A level of 0.4 gives the fill an opacity of 0.6.
    SetDrawingOffset(0, 0);
    DrawSprite(TRect(0, 0, int32_t(GetScreenWidth()), int32_t(GetScreenHeight())), fill);
    SetDrawPosition();
}

// Pattern row x columns + column is tile (column, row).
void CTVTileDialog::OnPostDrawInit()
{
    UpdateBounds();
    TRect const& r = GetBounds();
    TVec2 const tile = TileSize();
    mDialogPicture->SetUsedArea(unsigned(r.left), unsigned(r.top), unsigned(r.right - r.left),
                                unsigned(r.bottom - r.top));
    mDialogPicture->SetPatternWidth(tile.x);
    mDialogPicture->SetPatternHeight(tile.y);
}

void CTVTileDialog::OnDraw()
{
    if (mState == kResting)
        return;
    SetDrawPosition();
    std::vector<CTVTile> const& tiles = mWave.GetTiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        CTVTile const& t = tiles[i];
        // Alpha 0 means not yet reached on entry, or fully faded on exit. Tiles that the exit wave
        // has yet to reach have alpha 1 and are still drawn in place.
        if (t.alpha != 0)
            mDialogPicture->PaintAlpha(t.alpha, int(t.left), int(t.top), int(t.right), int(t.bottom), int(i), 0,
                                       0, t.angle, false, false);
    }
}
