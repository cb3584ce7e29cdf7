// The machine windows over their state: layout, mouse points in design units, pays shown.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/machine/ctvdouble.h"
#include "Torvane/machine/ctvpaytable.h"
#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/ctvroulette.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/screen.h"

namespace {

// Builds machine windows without drawing them, then checks the layout they compute, the state they
// reach and the events they raise. Design and actual screen sizes are both set to 800 x 600, so
// mouse points need no scaling and expected sizes can be worked out by hand. Tests that need fixed
// draws install their own random source, which is shared state and is removed after each test.
class MachineWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenDesignSize(800, 600);
        SetScreenActualSize(800, 600);
    }
    void TearDown() override { SetMachineRandSource(nullptr); }
};

// Below three symbols the pay is set to 0 and the result is false; 3, 4 and 5 symbols give 7.50,
// 10.00 and 12.50.
bool PaysThreeToFive(unsigned n, float& pay)
{
    pay = n >= 3 ? 2.5f * float(n) : 0;
    return pay > 0;
}

TEST_F(MachineWindows, ReelSetLaysOutCellsFromItsSize)
{
    CTVReelSet reels;
    EXPECT_STREQ(reels.GetTypeName(), "CTVReelSet");
    EXPECT_TRUE(reels.IsKindOf(CTVReelSet::ClassId()));
    EXPECT_TRUE(reels.IsKindOf(CTVWindow::ClassId()));
    EXPECT_FLOAT_EQ(reels.GetSymbolWidth(), 140);  // (800 - 2 x 50) / 5
    EXPECT_FLOAT_EQ(reels.GetSymbolHeight(), 200);
    // Without a bend no side margin is kept, so the width becomes 800 / 5 = 160. The border comes
    // off top and bottom: (600 - 2 * 30) / 3 = 180.
    reels.SetMaxBend(0);
    reels.SetBorderSize(30);
    EXPECT_FLOAT_EQ(reels.GetSymbolWidth(), 160);
    EXPECT_FLOAT_EQ(reels.GetSymbolHeight(), 180);
    reels.SetReelCount(6);
    EXPECT_FLOAT_EQ(reels.GetSymbolWidth(), 800.0f / 6);
    reels.SetMinSize(1);
    EXPECT_FLOAT_EQ(reels.GetBendFactor(), 1);

    reels.AddSymbol(nullptr, 0, 0, 5, PaysThreeToFive, nullptr, false, false, 1, nullptr, 1);
    reels.AddSymbol(nullptr, 0, 0, 5, nullptr, nullptr, false, false, 2, nullptr, 1);
    ASSERT_NE(reels.GetSymbolAnimation(1), nullptr);
    EXPECT_EQ(reels.GetSymbolAnimation(2), nullptr);
    EXPECT_EQ(reels.GetSymbolCallback(0), &PaysThreeToFive);
    EXPECT_EQ(reels.GetMaxSymbolHeight(), 2u);
    // Removing the first symbol moves the second to index 0. Its null callback must move with it,
    // and index 1 must then have no animation.
    reels.RemoveSymbol(0);
    EXPECT_EQ(reels.GetSymbolCount(), 1u);
    EXPECT_EQ(reels.GetSymbolAnimation(1), nullptr);
    EXPECT_EQ(reels.GetSymbolCallback(0), nullptr);
}

// Whether a symbol can join T's table without a picture.
template <class T, class = void>
struct AppendsWithoutPicture : std::false_type {};
// This specialization is chosen only if the AppendSymbol call compiles for T from outside the
// class. Otherwise substitution fails quietly and the primary template answers false, so the rule
// is tested without a compile error.
template <class T>
struct AppendsWithoutPicture<T, std::void_t<decltype(std::declval<T&>().AppendSymbol(
                                    0u, nullptr, nullptr, false, false, 1u, nullptr, 0.0f))>> : std::true_type {};

TEST_F(MachineWindows, ReelSetSymbolsAlwaysComeWithTheirPicture)
{
    EXPECT_TRUE(AppendsWithoutPicture<ReelSetModel>::value);
    EXPECT_FALSE(AppendsWithoutPicture<CTVReelSet>::value);

    CTVReelSet reels;
    for (unsigned id = 0; id < 14; ++id)
        reels.AddSymbol(nullptr, 135, 384, id < 13 ? 3 : 0, nullptr, nullptr, false, id == 13, 1, nullptr, 1);
    // The last index is removed, so a lookup at 13 is now one past the end and has to give null.
    reels.RemoveSymbol(13);
    EXPECT_EQ(reels.GetSymbolCount(), 13u);
    EXPECT_EQ(reels.GetSymbolAnimation(13), nullptr);
}

TEST_F(MachineWindows, ReelSetDeletesItsOverlays)
{
    CTVReelSet reels;
    // The windows are handed over as bare pointers and not deleted here. Having several shows that
    // removal during the walk over the children skips none.
    for (int i = 0; i < 3; ++i)
        reels.AdoptChild(new CTVWindow, false);
    reels.DeleteAllOverlays();
    EXPECT_TRUE(reels.GetChildren().empty());
}

TEST_F(MachineWindows, PaytableShowsPaysLongestFirst)
{
    EXPECT_EQ(PaytableLines(PaysThreeToFive, 5),
              (std::vector<std::string>{"5x = $12.50", "4x = $10.00", "3x = $7.50"}));
    EXPECT_TRUE(PaytableLines(nullptr, 5).empty());

    static std::vector<TPoint> seen;
    static int clicks = 0;
    seen.clear();
    CTVPaytable paytable;
    // The numbers are corners, not a size: left and top belong to the hotspot, right and bottom
    // don't. So (199, 149) counts, but (200, 120) and (150, 150) do not.
    paytable.SetHotspot(100, 100, 200, 150);
    paytable.SetOnMouseOverEvent([](TPoint const& p) { seen.push_back(p); });
    for (TPoint p : {TPoint(100, 100), TPoint(199, 149), TPoint(200, 120), TPoint(150, 150), TPoint(99, 120)})
        EXPECT_TRUE(paytable.OnMouseMove(p));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], TPoint(199, 149));
    paytable.SetOnClickEvent([] { ++clicks; });
    // The click event is not tied to the hotspot, as (5, 5) lies outside it.
    EXPECT_TRUE(paytable.OnMouseDown(TPoint(5, 5)));
    EXPECT_EQ(clicks, 1);
}

TEST_F(MachineWindows, CounterStepsOnItsAnimation)
{
    CTVCounter meter(true);
    EXPECT_STREQ(meter.GetTypeName(), "CTVCounter");
    meter.SetTargetValue(2.5f, 1);
    EXPECT_TRUE(meter.OnTaskAnimate());
    EXPECT_EQ(meter.GetCurrentCents(), 22u);
    EXPECT_EQ(meter.GetCaption(), "$0.22");
}

TEST_F(MachineWindows, GambleWindowsTakeDesignPoints)
{
    SetMachineRandSource([] { return 0u; });  // hearts; pocket 0; eight turns
    float stake = 10;
    CTVDouble gamble;
    gamble.Gamble(&stake);
    gamble.OnMouseDown(TPoint(100, 200));
    gamble.OnMouseUp(TPoint(100, 200));
    EXPECT_EQ(gamble.GetCard(), unsigned(kHearts));
    // The win is still pending because the card has not been turned yet.
    EXPECT_EQ(gamble.GetPendingResult(), unsigned(kColourWon));

    CTVRoulette roulette;
    std::vector<uint8_t> mask(8 * 6 * 3, 0);
    // The mask has three bytes per cell, and the first holds the option. Its 8 x 6 cells cover 800
    // x 600, so column 5, row 3 is the 100 x 100 square whose centre is clicked below.
    mask[(3 * 8 + 5) * 3] = kRouletteOdd;
    roulette.SetMask(mask, 8, 6);
    roulette.Gamble(&stake, kRouletteNone);
    roulette.OnMouseDown(TPoint(10, 10));
    EXPECT_EQ(roulette.GetOption(), 0u);
    roulette.OnMouseDown(TPoint(5 * 100 + 50, 3 * 100 + 50));
    EXPECT_EQ(roulette.GetOption(), unsigned(kRouletteOdd));
    EXPECT_EQ(roulette.GetMaxTurns(), 8u);
}

}  // namespace
