// Drawing the reel set on the GL frame: flat cells at their places, unlit symbols dimmed.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/screen.h"
#include "core/file.h"
#include "gl/gldisplayhandler.h"
#include "gl/glframe.h"
#include "linux/syswindow.h"
#include "support/imagefiles.h"

namespace {

// Draws reel sets into a real GL frame and reads single pixels back to check places and
// brightness. The fixture opens the window if needed, prepares a black frame and starts 2D
// drawing; a test then draws, flushes and samples. The symbol picture is plain red, so the green
// and blue parts of a drawn pixel must stay zero.
constexpr int kWidth = 800, kHeight = 600;

uint32_t Pixel(int x, int y)
{
    uint32_t word = 0;
    glFinish();
    // GL counts rows from the bottom, so y = 0 from the top reads row 599. The format packs a
    // pixel as alpha, red, green, blue from the high byte down, which is why callers mask with
    // 0xFFFFFF.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &word);
    return word;
}

TBytes const& RedPicture()
{
    // Built once and kept until the program ends, so the data pointer registered by the fixture
    // stays valid.
    static const TBytes png = [] {
        TPngSpec spec;
        spec.width = spec.height = 4;
        for (int i = 0; i < 16; ++i)
            spec.rows.insert(spec.rows.end(), {0xFF, 0, 0});
        return WritePng(spec);
    }();
    return png;
}

class ReelDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SysWindowExists() || SysWindowOpen(kWidth, kHeight, "machine tests", false));
        renderer = TRenderer::GetInstance();
        renderer->GetDisplayHandler()->SetDisplay(kWidth, kHeight, false, false, false, false);
        ASSERT_TRUE(GLFrameExists());
        renderer->SetClippingRectangle(TURect(0, 0, kWidth, kHeight));
        glClearColor(0, 0, 0, 1);
        // The scissor rectangle also limits glClear, so it is switched off to clear the whole
        // frame.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        SetScreenActualSize(kWidth, kHeight);
        SetScreenDesignSize(kWidth, kHeight);
        SetDrawingOffset(0, 0);
        renderer->Begin2d();
        TFile::AddMemoryFile("test/red.png", RedPicture().data(), unsigned(RedPicture().size()));
    }
    void TearDown() override
    {
        // Pending drawing and the bound texture are dealt with while the renderer still exists.
        Flush();
        ChangeTexture(nullptr);
        if (renderer->In2d())
            renderer->End2d();
        TRenderer::ShutDown();
    }

    TRenderer* renderer = nullptr;
};

TEST_F(ReelDraw, FlatCellsAtTheirPlacesAndUnlitDimmed)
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
    // This is the centre of the top cell on reel 0. The later sample at (400, 100) shares its reel
    // with the lit cell, which shows that dimming goes by cell.
    const uint32_t dim = Pixel(80, 100) & 0xFFFFFF;
    EXPECT_NEAR(double(dim >> 16), 0.7 * 255, 2);
    EXPECT_EQ(dim & 0xFFFF, 0u);
    EXPECT_EQ(Pixel(400, 100) & 0xFFFFFF, dim);
}

TEST_F(ReelDraw, BentReelsWithMaskFlasherAndTallSymbols)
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
    // Set after the random fill, which would otherwise overwrite the symbol three rows tall.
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
    // At half height the bulge reaches past the flat edge at x = 50, so x = 30 is covered. Dimming
    // is allowed, so red need only be nonzero.
    EXPECT_EQ(Pixel(30, 300) & 0xFFFF, 0u);
    EXPECT_NE(Pixel(30, 300) & 0xFF0000, 0u);
}

}  // namespace
