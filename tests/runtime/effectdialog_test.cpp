// Sliced and tile dialogs on the engine screen: the capture frame hides the children, the
// transition runs on the pictures, the children come back after an entry and the dialog ends
// itself after an exit or its auto-expiry.
#include "Torvane/runtime/sliceddialog.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/tiledialog.h"
#include "randomscreen.h"

namespace {

using EffectDialogTest = RandomScreenTest;

int sLanded, sBounced, sEnded, sExpired;
void Landed(unsigned) { ++sLanded; }
void Bounced(unsigned) { ++sBounced; }
void Ended() { ++sEnded; }
void Expired() { ++sExpired; }

// A child the effect shows only as a picture while the transition runs.
CTVWindow* AddChild(CTVWindow* dialog)
{
    CTVWindow* child = new CTVWindow;
    child->SetAutoDelete(true);
    dialog->AdoptChild(child, false);
    child->SetBounds(100, 100, 200, 100);
    return child;
}

TEST_F(EffectDialogTest, ASlicedEntryHidesTheChildrenUntilTheLastStripIsBack)
{
    sLanded = sBounced = 0;
    CTVSlicedDialog* d = new CTVSlicedDialog;
    AdoptChild(d, true, nullptr);
    CTVWindow* child = AddChild(d);
    d->SetOnSliceLand(Landed);
    d->SetOnSliceBouncedBack(Bounced);
    d->PopIn(0.333f, true, true);
    EXPECT_EQ(d->GetState(), CTVEffectDialog::kEntering);
    Run(16);
    EXPECT_FALSE(d->IsCapturePending());
    EXPECT_FALSE(child->IsEnabled());
    Run(100 * 16);
    EXPECT_EQ(sLanded, 5);
    EXPECT_LT(sBounced, 5);
    Run(20 * 16);
    EXPECT_EQ(sBounced, 5);
    EXPECT_EQ(d->GetState(), CTVEffectDialog::kResting);
    EXPECT_TRUE(child->IsEnabled());
    EXPECT_TRUE(IsChild(child));
}

TEST_F(EffectDialogTest, ASlicedDialogExpiresLeavesAndEndsItself)
{
    sExpired = 0;
    CTVSlicedDialog* d = new CTVSlicedDialog;
    AdoptChild(d, true, nullptr);
    AddChild(d);
    d->SetOnTimerExpire(Expired);
    d->SetAutoExpireInterval(3000);
    Run(187 * 16);
    EXPECT_EQ(sExpired, 0);
    Run(16);
    EXPECT_EQ(sExpired, 1);
    EXPECT_EQ(d->GetState(), CTVEffectDialog::kLeaving);
    // Geometry stays as it is during a transition.
    d->SetNumberOfSlices(3);
    EXPECT_EQ(d->GetStrips().GetCount(), 5u);
    Run(200 * 16);
    EXPECT_FALSE(IsChild(d));
}

TEST_F(EffectDialogTest, TileDialogsLeaveTileByTileAndEndOnce)
{
    sEnded = 0;
    CTVTileDialog* d = new CTVTileDialog;
    AdoptChild(d, true, nullptr);
    AddChild(d);
    d->SetNumberOfTiles(20, 15);
    d->SetTileDirection(kTilesFromLeft);
    d->SetOnTransitionEnd(Ended);
    d->PopOut(1);
    d->SetNumberOfTiles(4, 4);
    EXPECT_EQ(d->GetWave().GetColumns(), 20u);
    Run(16);  // the capture frame
    Run(71 * 16);
    EXPECT_EQ(sEnded, 0);
    EXPECT_TRUE(IsChild(d));
    Run(16);
    EXPECT_EQ(sEnded, 1);
    Run(32);
    EXPECT_FALSE(IsChild(d));
    EXPECT_EQ(sEnded, 1);
}

TEST_F(EffectDialogTest, TileDialogsEnterAndShowTheirChildrenAgain)
{
    sEnded = 0;
    CTVTileDialog* d = new CTVTileDialog;
    AdoptChild(d, true, nullptr);
    CTVWindow* child = AddChild(d);
    d->SetTileDirection(kTilesFromTopLeft);
    d->SetOnTransitionEnd(Ended);
    d->PopIn(1);
    Run(16);
    EXPECT_FALSE(child->IsEnabled());
    Run(120 * 16);
    EXPECT_EQ(sEnded, 1);
    EXPECT_EQ(d->GetState(), CTVEffectDialog::kResting);
    EXPECT_TRUE(child->IsEnabled());
}

// Strip i is painted as one quad across its band of rows at its offset.
TEST_F(EffectDialogTest, StripsArePaintedAtTheirOffsets)
{
    CTVSlicedDialog* d = new CTVSlicedDialog;
    AdoptChild(d, true, nullptr);
    d->PopIn(0.1f, false, false);
    Run(16);
    ASSERT_FALSE(d->IsCapturePending());
    for (int i = 0; i < 10; ++i)
        d->OnTaskAnimate();
    Flush();
    d->Draw();
    ASSERT_EQ(GetBatchTriangleCount(), 10u);
    TTransformedLitVert const* v = GetBatchVertices();
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[4 * i].position.x, float(int(d->GetStrips().GetOffset(i))));
        EXPECT_FLOAT_EQ(v[4 * i].position.y, float(120 * i));
        EXPECT_FLOAT_EQ(v[4 * i + 2].position.y, float(120 * (i + 1)));
    }
    EXPECT_LT(d->GetStrips().GetOffset(1), d->GetStrips().GetOffset(0));
    SetDrawingOffset(0, 0);
}

// Every tile that shows is painted once; tiles gone or not yet come are not.
TEST_F(EffectDialogTest, TilesArePaintedWhileTheyShow)
{
    CTVTileDialog* d = new CTVTileDialog;
    AdoptChild(d, true, nullptr);
    d->SetNumberOfTiles(4, 4);
    d->SetTileDirection(kTilesFromLeft);
    d->PopIn(0);
    Run(16);
    for (int i = 0; i < 3; ++i)
        d->OnTaskAnimate();
    unsigned showing = 0;
    for (CTVTile const& t : d->GetWave().GetTiles())
        showing += t.alpha != 0;
    EXPECT_EQ(showing, 8u);
    Flush();
    d->Draw();
    EXPECT_EQ(GetBatchTriangleCount(), 2 * showing);
    SetDrawingOffset(0, 0);
}

// The level steps only while the dialog rests; the capture frame fills the screen at 1 - level.
TEST_F(EffectDialogTest, TileDialogsDarkenTheScreenBehindAtTheirBackgroundLevel)
{
    CTVTileDialog* d = new CTVTileDialog;
    AdoptChild(d, true, nullptr);
    EXPECT_FLOAT_EQ(d->GetBackgroundLevel(), 1);
    Flush();
    d->OnDrawInit();
    EXPECT_EQ(GetBatchTriangleCount(), 0u);

    d->FadeBackground(1, 0.5f, 0.1f);
    Run(3 * 16);
    EXPECT_FLOAT_EQ(d->GetBackgroundLevel(), 0.7f);
    d->SetNumberOfTiles(2, 2);
    d->PopOut(0);
    Run(16);  // the capture frame
    Run(5 * 16);
    EXPECT_NE(d->GetState(), CTVEffectDialog::kResting);
    EXPECT_FLOAT_EQ(d->GetBackgroundLevel(), 0.7f);

    Flush();
    d->OnDrawInit();
    ASSERT_EQ(GetBatchTriangleCount(), 2u);
    TTransformedLitVert const* v = GetBatchVertices();
    EXPECT_FLOAT_EQ(v[0].position.x, 0);
    EXPECT_FLOAT_EQ(v[0].position.y, 0);
    EXPECT_FLOAT_EQ(v[2].position.x, 800);
    EXPECT_FLOAT_EQ(v[2].position.y, 600);
    EXPECT_EQ(v[0].diffuse.Red(), 0);
    EXPECT_NEAR(v[0].diffuse.Alpha(), 0.3 * 255, 1);
    SetDrawingOffset(0, 0);
}

} // namespace
