// Drawing the machine windows on the GL frame: reel cells at their places, unlit symbols dimmed,
// the gamble windows' pictures where their state puts them.
#include <gtest/gtest.h>

#include "Torvane/machine/ctvdouble.h"
#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/ctvroulette.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvtexture.h"
#include "files/file.h"
#include "support/glscreen.h"
#include "support/imagefiles.h"

namespace {

TBytes const& RedPicture()
{
    static const TBytes png = [] {
        TPngSpec spec;
        spec.width = spec.height = 4;
        for (int i = 0; i < 16; ++i)
            spec.rows.insert(spec.rows.end(), {0xFF, 0, 0});
        return WritePng(spec);
    }();
    return png;
}

class MachineDraw : public GLScreenTest {
protected:
    void SetUp() override
    {
        GLScreenTest::SetUp();
        TFile::AddMemoryFile("test/red.png", RedPicture().data(), unsigned(RedPicture().size()));
    }
};

TEST_F(MachineDraw, FlatCellsAtTheirPlacesAndUnlitDimmed)
{
    std::shared_ptr<CTVTexture> red = CTVTexture::Get("test/red.png");
    ASSERT_TRUE(red);
    CTVReelSet reels;
    reels.SetMaxBend(0);
    reels.SetMinSize(1);
    reels.AddSymbol(red, 0, 0, 20, nullptr, nullptr, false, false, 1, nullptr, 1);
    for (unsigned reel = 0; reel < 5; ++reel)
        for (unsigned row = 0; row < 3; ++row)
            reels.SetReelItem(reel, row, 0);
    reels.FullHighlight();
    reels.NoHighlights();
    reels.HighlightSymbol(2, 1);
    reels.Draw();
    Flush();
    // Cells are 160 x 200; reel 2, row 1 from the bottom is lit, the rest at 70 %.
    EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, 0xFF0000u);
    const uint32_t dim = Pixel(80, 100) & 0xFFFFFF;
    EXPECT_NEAR(double(dim >> 16), 0.7 * 255, 2);
    EXPECT_EQ(dim & 0xFFFF, 0u);
    EXPECT_EQ(Pixel(400, 100) & 0xFFFFFF, dim);
}

TEST_F(MachineDraw, BentReelsWithMaskFlasherAndTallSymbols)
{
    std::shared_ptr<CTVTexture> red = CTVTexture::Get("test/red.png");
    CTVReelSet reels;
    reels.SetSymbolDetail(4);
    reels.SetMinSize(0.8f);
    reels.AddSymbol(red, 0, 0, 20, nullptr, nullptr, false, false, 1, nullptr, 1);
    reels.AddSymbol(red, 0, 0, 4, nullptr, nullptr, false, false, 3, nullptr, 1);
    reels.SetFlasher(red, 0, 0, 0, 0);
    reels.SetReelMask(red);
    reels.RandomizeReels();
    reels.SetReelItem(1, 0, 1);
    reels.SetReelItemAnimation(3, 1, true, false);
    for (unsigned reel = 0; reel < 5; ++reel)
        reels.Spin(reel, 3);
    for (int step = 0; step < 5; ++step) {
        reels.StepSpin();
        reels.Draw();
    }
    Flush();
    // Everything drawn is red: the middle of the machine, and the bulge beyond the flat edge.
    EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(30, 300) & 0xFFFF, 0u);
    EXPECT_NE(Pixel(30, 300) & 0xFF0000, 0u);
}

TEST_F(MachineDraw, GambleWindowsDrawTheirState)
{
    SetMachineRandSource([] { return 0u; });
    std::shared_ptr<CTVTexture> red = CTVTexture::Get("test/red.png");
    float stake = 10;

    CTVDouble gamble;
    gamble.SetTurnHeartsImage(red, 0, 0);
    gamble.SetHistoryImage(red, 0, 0);
    gamble.SetNoHistoryImage(red, 0, 0);
    gamble.Gamble(&stake);
    gamble.Press();
    gamble.Release(100, 200);
    for (int i = 0; i < 3; ++i)
        gamble.Draw();
    Flush();
    EXPECT_EQ(stake, 20);
    EXPECT_EQ(Pixel(400, 300) & 0xFFFFFF, 0xFF0000u);  // the turned card
    EXPECT_EQ(Pixel(40, 568) & 0xFFFFFF, 0xFF0000u);   // the first history cell

    CTVRoulette roulette;
    std::vector<uint8_t> mask(8 * 6 * 3, 0);
    mask[0] = 15;  // number 1, a red pocket like the result drawn below
    SetMachineRandSource([] { return uint32_t(2.5 / 38 * 4294967296.0); });
    roulette.SetMask(mask, 8, 6);
    roulette.SetChipImage(red);
    roulette.SetMarker(red);
    roulette.SetRouletteAnimation(red, 0, 0);
    roulette.SetWinningNumberBackground(red, 0, 0);
    roulette.SetSelectionBackground(red, 0, 0);
    roulette.SetRoulettePosition(150, 150);
    roulette.SetRouletteSize(100, 100);
    roulette.Gamble(&stake, kRouletteNone);
    roulette.OnMouseDown(TPoint(5, 5));
    while (roulette.GetResult() == 0)
        ASSERT_TRUE(roulette.StepWheel(1));
    roulette.Draw();
    Flush();
    SetMachineRandSource(nullptr);
    EXPECT_EQ(roulette.GetHistoryCount(), 1u);
    EXPECT_EQ(Pixel(150, 150) & 0xFFFFFF, 0xFF0000u);  // the result's background over the wheel
    EXPECT_EQ(Pixel(190, 540) & 0xFFFFFF, 0xFF0000u);  // the newest result in its row
    EXPECT_EQ(Pixel(190, 585) & 0xFFFFFF, 0xFF0000u);  // a bet on a number in the choices row
}

}  // namespace
