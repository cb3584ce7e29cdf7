// Sliding dialogs on the engine screen: slides with their callbacks, auto-expiry, fades and the
// darkening behind them.
#include "Torvane/runtime/ctvdialog.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/identity.h"
#include "enginescreen.h"

namespace {

using CTVDialogTest = EngineScreenTest;

// The dialog's callbacks take no arguments, so they report through these counters. Dialog() zeroes
// them, so a test can follow one dialog at a time.
int sTransitions, sFades, sExpiries;
CTVDialog* sRearmed;
void Transitioned() { ++sTransitions; }
void Faded() { ++sFades; }
void Expired() { ++sExpiries; }
void ExpiredAndRearmed()
{
    ++sExpiries;
    sRearmed->SetAutoExpireInterval(1000);
}

// Ticks by hand; false once the dialog has ended its ticks.
bool Tick(CTVDialog* d, int n)
{
    for (int i = 0; i < n; ++i)
        if (!d->OnTaskAnimate())
            return false;
    return true;
}

CTVDialog* Dialog(bool bounce, int x, int y, unsigned w, unsigned h)
{
    sTransitions = sFades = sExpiries = 0;
    CTVDialog* d = new CTVDialog(bounce);
    AdoptChild(d, false, nullptr);
    d->SetBounds(x, y, w, h);
    d->SetOnTransitionEnd(Transitioned);
    d->SetOnFadeEnd(Faded);
    d->SetOnTimerExpire(Expired);
    return d;
}

TEST_F(CTVDialogTest, SlidesInAndSettles)
{
    CTVDialog* d = Dialog(true, 800, 0, 400, 300);
    d->Disable();
    d->SetMovingDirection(kDialogLeft);
    d->SetTargetCoordinate(200);
    d->PopIn();
    EXPECT_TRUE(d->IsEnabled());
    // The slide starts at 800 with 200 as its target; the bounce carries it on to 160, 40 too far,
    // before it turns back.
    Tick(d, 54);
    EXPECT_EQ(d->GetWindowPos().x, 160);
    EXPECT_TRUE(d->GetSlide().IsReturning());
    Tick(d, 14);
    EXPECT_EQ(d->GetWindowPos().x, 200);
    EXPECT_EQ(sTransitions, 1);
    EXPECT_TRUE(Tick(d, 10));
    EXPECT_EQ(d->GetWindowPos().x, 200);
    EXPECT_EQ(sTransitions, 1);
}

TEST_F(CTVDialogTest, SlidesOutDisablesThenCallsBack)
{
    CTVDialog* d = Dialog(false, 200, 0, 400, 300);
    d->SetAutoDelete(true);
    d->SetMovingDirection(kDialogLeft);
    d->PopOut();
    // The right edge has 200 + 400 = 600 to travel before it reaches 0, which is 50 ticks of 12.
    // The 50th tick calls back and then ends the ticks.
    EXPECT_TRUE(Tick(d, 49));
    EXPECT_EQ(sTransitions, 0);
    EXPECT_FALSE(Tick(d, 1));
    EXPECT_EQ(sTransitions, 1);
    Idle();
    EXPECT_FALSE(IsChild(d));
}

TEST_F(CTVDialogTest, AutoExpiryClosesARestingDialog)
{
    CTVDialog* d = Dialog(false, 200, 100, 400, 300);
    d->SetMovingDirection(kDialogDown);
    d->FadeBackground(0.5f, 0.5f, 0.05f);
    d->SetAutoExpireInterval(3000);
    Tick(d, 1);
    EXPECT_EQ(d->GetCountdown(), 3000 - 16);
    // A tick takes 16 off. After 188 ticks 3008 have gone, more than the 3000 set, yet the
    // callback comes on the 189th.
    Tick(d, 187);
    EXPECT_EQ(sExpiries, 0);
    Tick(d, 1);
    EXPECT_EQ(sExpiries, 1);
    EXPECT_TRUE(d->GetSlide().IsPoppingOut());
    // Closing moves on the tick after the expiry: the level rises from 0.5 back towards 1 by the
    // background's own step, while the dialog fades and slides by 12.
    Tick(d, 1);
    EXPECT_FLOAT_EQ(d->GetBackgroundLevel(), 0.55f);
    EXPECT_FLOAT_EQ(d->GetAlpha(), 0.92f);
    EXPECT_EQ(d->GetWindowPos().y, 112);
    EXPECT_FALSE(Tick(d, 40));
    EXPECT_FALSE(d->IsEnabled());
    EXPECT_EQ(sExpiries, 1);
}

TEST_F(CTVDialogTest, AnExpiryThatRearmsKeepsTheDialog)
{
    CTVDialog* d = Dialog(false, 200, 100, 400, 300);
    sRearmed = d;
    d->SetOnTimerExpire(ExpiredAndRearmed);
    // 160 runs out after about ten ticks, while the 1000 set by the callback needs over sixty, so
    // 30 ticks see one expiry. A countdown above 0 after the callback keeps the dialog from
    // closing.
    d->SetAutoExpireInterval(160);
    EXPECT_TRUE(Tick(d, 30));
    EXPECT_EQ(sExpiries, 1);
    EXPECT_GT(d->GetCountdown(), 0);
    EXPECT_FALSE(d->GetSlide().IsMoving());
    EXPECT_EQ(d->GetWindowPos().y, 100);
    EXPECT_EQ(d->GetAlpha(), 1);
}

TEST_F(CTVDialogTest, FadesEndOnTheirTarget)
{
    CTVDialog* d = Dialog(false, 0, 0, 100, 100);
    d->FadeIn(1);
    EXPECT_FLOAT_EQ(d->GetAlpha(), 0.01f);
    Tick(d, 24);
    EXPECT_EQ(sFades, 0);
    Tick(d, 1);
    // The comparison is exact: the last step has to land on the target itself, not near it.
    EXPECT_EQ(d->GetAlpha(), 1);
    EXPECT_EQ(sFades, 1);
    Tick(d, 1);
    EXPECT_EQ(sFades, 2);  // called again while the alpha stays on the target

    d->SetAutoDelete(true);
    d->FadeOut(0);
    sFades = 0;
    int ticks = 0;
    // The loop ends because auto-delete makes the finished fade end the ticks; that last tick is
    // not counted.
    while (Tick(d, 1))
        ++ticks;
    EXPECT_NEAR(ticks, 25, 1);
    EXPECT_EQ(sFades, 1);
    Idle();
    EXPECT_FALSE(IsChild(d));
}

TEST_F(CTVDialogTest, TheBackgroundDarkensTheScreenBehind)
{
    CTVDialog* d = Dialog(false, 0, 0, 100, 100);
    d->FadeBackground(1, 0.5f, 0.05f);
    Tick(d, 10);
    EXPECT_FLOAT_EQ(d->GetBackgroundLevel(), 0.5f);
    DrawSprite(TRect(0, 0, 800, 600), TColor(1, 1, 1, 1));
    d->Draw();
    Flush();
    // The point lies outside the 100 x 100 dialog, so it shows the white sprite at half
    // brightness: 255 * 0.5 is about 128.
    uint32_t const pixel = Pixel(400, 300);
    EXPECT_NEAR(int(pixel & 0xff), 128, 2);
}

} // namespace
