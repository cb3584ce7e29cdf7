// Render targets: each mode's start and copy back, the texture's first row holding the picture's top row.
#include "glfixture.h"

#include <GL/gl.h>

namespace {

using RenderTargetTest = GLTest;

const TRgba kGreen{0, 255, 0, 255};

// Draws red into the top half of the target and half-transparent blue into the left of the bottom half.
void DrawIntoTarget(TRenderer* renderer, int w, int h)
{
    renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, w, h / 2), TColor(1, 0, 0, 1), nullptr);
    // The right part of the bottom half stays undrawn, so it shows what the target held at the
    // start.
    renderer->FillRect(TURect(0, h / 2, w / 2, h), TColor(0, 0, 1, 0.5f), nullptr);
    renderer->End2d();
}

TEST_F(RenderTargetTest, ModesStartAndCopyBackAsTheyShould)
{
    // The bottom right tells the modes' starts apart: the merge modes begin with opaque black, the
    // overwrite modes with the texture's own green. The alpha tells the copies apart: the opaque
    // modes return 255, the alpha modes keep what was drawn, 0.5 as 128, or what was there, 0.25
    // as 64.
    struct {
        TRenderer::ERenderTargetMode mode;
        TRgba top, bottomLeft, bottomRight;
    } cases[] = {
        {TRenderer::kMergeOpaque, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}},
        {TRenderer::kMergeAlpha, {255, 0, 0, 255}, {0, 0, 255, 128}, {0, 0, 0, 255}},
        {TRenderer::kOverwriteOpaque, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}},
        {TRenderer::kOverwriteAlpha, {255, 0, 0, 255}, {0, 0, 255, 128}, {0, 255, 0, 64}},
    };
    const int w = 64, h = 32;
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Clears the frame so that pixels left by the previous case cannot pass for this mode's
        // starting picture.
        renderer->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
        std::shared_ptr<TTexture> target = TTexture::Create(w, h, true);
        renderer->FillRect(TURect(0, 0, w, h), TColor(0, 1, 0, 0.25f), target);
        ASSERT_TRUE(renderer->BeginRenderTarget(target, c.mode));
        // An open render target counts as a draw in progress until EndRenderTarget.
        EXPECT_TRUE(renderer->InDraw());
        DrawIntoTarget(renderer, w, h);
        renderer->EndRenderTarget();
        EXPECT_FALSE(renderer->InDraw());
        EXPECT_TRUE(Near(TexturePixel(*target, 0, 0), c.top));
        // The last row of the top half must still be red, which together with row 0 fixes both the
        // orientation and the height of the copy.
        EXPECT_TRUE(Near(TexturePixel(*target, w - 1, h / 2 - 1), c.top));
        EXPECT_TRUE(Near(TexturePixel(*target, 0, h - 1), c.bottomLeft));
        EXPECT_TRUE(Near(TexturePixel(*target, w - 1, h - 1), c.bottomRight));
    }
}

// Coverage starts at zero, whatever alpha the texture had, and only alpha is written back, so
// every texel stays green.
TEST_F(RenderTargetTest, CoverageModeTurnsDrawnGreyIntoAlphaAndKeepsColours)
{
    const int w = 32, h = 16;
    std::shared_ptr<TTexture> target = TTexture::Create(w, h, true);
    renderer->FillRect(TURect(0, 0, w, h), TColor(0, 1, 0, 1), target);
    ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kCoverage));
    renderer->Begin2d();
    renderer->FillRect(TURect(0, 0, w, h / 2), TColor(1, 1, 1, 0.5f), nullptr);
    // Overlapping coverage adds up: 0.5 + 0.25 = 0.75, which is 191 of 255. Ordinary blending
    // would give 0.625, or 159.
    renderer->FillRect(TURect(0, 0, w / 2, h / 2), TColor(1, 1, 1, 0.25f), nullptr);
    DrawQuad(0, float(h / 2), float(w / 2), float(h), TColor32(255, 0, 0, 255));
    renderer->End2d();
    renderer->EndRenderTarget();
    EXPECT_TRUE(Near(TexturePixel(*target, 0, 0), TRgba{0, 255, 0, 191}, 2));
    EXPECT_TRUE(Near(TexturePixel(*target, w - 1, 0), TRgba{0, 255, 0, 128}, 2));
    EXPECT_TRUE(Near(TexturePixel(*target, 0, h - 1), TRgba{0, 255, 0, 255}, 2));
    // Nothing was drawn here, so the alpha falls from the texture's 255 to 0.
    EXPECT_TRUE(Near(TexturePixel(*target, w - 1, h - 1), TRgba{0, 255, 0, 0}, 2));
}

TEST_F(RenderTargetTest, RefusedInsideFramesTwiceOrWithoutATexture)
{
    std::shared_ptr<TTexture> target = TTexture::Create(16, 16, true);
    EXPECT_FALSE(renderer->BeginRenderTarget(nullptr, TRenderer::kMergeOpaque));
    ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kMergeOpaque));
    // Targets do not nest: a second begin is refused while the first is open.
    EXPECT_FALSE(renderer->BeginRenderTarget(target, TRenderer::kMergeOpaque));
    renderer->EndRenderTarget();
    // Setting kSimple on the texture's data makes the same texture unacceptable as a target. The
    // earlier target was ended first, so this refusal has no other cause.
    target->GetTextureData()->Set(TTextureData::kSimple, true);
    EXPECT_FALSE(renderer->BeginRenderTarget(target, TRenderer::kMergeOpaque));
}

TEST_F(RenderTargetTest, TargetViewportAndScissorSitAtTheTopOfTheFrame)
{
    std::shared_ptr<TTexture> target = TTexture::Create(256, 128, true);
    ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kMergeAlpha));
    handler->SetViewport(0, 0, 256, 128);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // OpenGL counts rows from the bottom, so a target 128 high at the top of the 600-row frame
    // starts at 600 - 128 = 472.
    EXPECT_EQ(viewport[1], 472);
    EXPECT_EQ(viewport[3], 128);
    handler->SetClipRectangle(TURect(10, 20, 30, 40));
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[0], 10);
    // Inside a target, rows run upwards from 472, so a clip top of 20 becomes 472 + 20 = 492. This
    // matches the texture's first row holding the top of the picture.
    EXPECT_EQ(scissor[1], 492);
    EXPECT_EQ(scissor[2], 20);
    EXPECT_EQ(scissor[3], 20);
    // Opens the clip rectangle to the whole frame again before the target is copied back.
    handler->SetClipRectangle(TURect(0, 0, 800, 600));
    renderer->EndRenderTarget();
}

TEST_F(RenderTargetTest, TargetDrawnAsSpriteShowsUpright)
{
    std::shared_ptr<TTexture> target = TTexture::Create(16, 16, true);
    ASSERT_TRUE(renderer->BeginRenderTarget(target, TRenderer::kMergeOpaque));
    renderer->Begin2d();
    // Only the top four rows are green, so a sprite drawn upside down would show them at rows 22
    // to 25 instead of 10 to 13.
    renderer->FillRect(TURect(0, 0, 16, 4), TColor(0, 1, 0, 1), nullptr);
    renderer->End2d();
    renderer->EndRenderTarget();
    renderer->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    renderer->Begin2d();
    // Point filtering keeps the edge between rows 13 and 14 sharp enough for exact comparison.
    renderer->SetFilteringMode(TRenderer::kFilterPoint);
    TDrawSpec spec;
    spec.flags = TDrawSpec::kUseCenter;
    spec.matrix.m[2][0] = 10;
    spec.matrix.m[2][1] = 10;
    target->DrawSprite(spec);
    EXPECT_EQ(Pixel(10, 10), kGreen);
    EXPECT_EQ(Pixel(10, 13), kGreen);
    EXPECT_EQ(Pixel(10, 14), (TRgba{0, 0, 0, 255}));
}

}  // namespace
