// The renderer drawing into the frame: fills, viewports, clipping, blend modes, projections, the frame rate.
#include "glfixture.h"

#include "platform/platform.h"

namespace {

// Pixel comparisons include alpha, so an untouched frame pixel must read 255 there.
const TRgba kBlack{0, 0, 0, 255};
const TRgba kRed{255, 0, 0, 255};

using RendererTest = GLTest;

TEST_F(RendererTest, FillIsRelativeToTheViewportAndCutByIt)
{
    // The right and bottom edges of a fill are exclusive: a fill of 0 to 10 in a viewport at (100,
    // 50) ends at (109, 59). The second viewport starts at -5, so only its local columns 5 to 9
    // reach the frame, as 0 to 4. The third fill has left beyond right and must draw nothing.
    struct {
        TRect viewport;
        TURect fill;
        int in[2][2], out[2][2];  // pixels that must turn red, pixels that must stay black
    } cases[] = {
        {TRect(100, 50, 200, 150), TURect(0, 0, 10, 10), {{100, 50}, {109, 59}}, {{110, 55}, {105, 60}}},
        {TRect(-5, 0, 5, 10), TURect(0, 0, 10, 10), {{0, 0}, {4, 9}}, {{5, 5}, {2, 10}}},
        {TRect(0, 0, 800, 600), TURect(30, 30, 20, 40), {{-1, -1}, {-1, -1}}, {{25, 35}, {20, 30}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fill.left);
        renderer->PushViewport(c.viewport);
        renderer->FillRect(c.fill, TColor(1, 0, 0, 1), nullptr);
        renderer->PopViewport();
        for (auto& p : c.in) {
            // A negative coordinate marks an unused entry, for the case that has no pixel to turn
            // red.
            if (p[0] < 0)
                continue;
            EXPECT_EQ(Pixel(p[0], p[1]), kRed) << p[0] << "," << p[1];
        }
        for (auto& p : c.out)
            EXPECT_EQ(Pixel(p[0], p[1]), kBlack) << p[0] << "," << p[1];
        // Puts the frame back to black, so the red of one case cannot satisfy or spoil the next.
        renderer->FillRect(TURect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    }
}

TEST_F(RendererTest, ClippingRectangleCutsFillsAndDraws)
{
    // Like fills, the clip rectangle excludes its right and bottom edges: columns 10 to 29 and
    // rows 20 to 39 remain.
    renderer->PushClippingRectangle(TURect(10, 20, 30, 40));
    renderer->FillRect(TURect(0, 0, 100, 100), TColor(1, 0, 0, 1), nullptr);
    EXPECT_EQ(Pixel(10, 20), kRed);
    EXPECT_EQ(Pixel(29, 39), kRed);
    EXPECT_EQ(Pixel(30, 39), kBlack);
    EXPECT_EQ(Pixel(29, 40), kBlack);
    EXPECT_EQ(Pixel(9, 25), kBlack);
    renderer->PopClippingRectangle();
    // FillRect works without a 2D section, but DrawQuad's draws are refused outside one.
    renderer->Begin2d();
    DrawQuad(0, 0, 100, 100, TColor32(0, 255, 0, 255));
    EXPECT_EQ(Pixel(50, 50), (TRgba{0, 255, 0, 255}));
    // An inverted clip rectangle clips everything away instead of keeping the old scissor.
    renderer->PushClippingRectangle(TURect(60, 60, 50, 50));
    DrawQuad(0, 0, 100, 100, TColor32(0, 0, 255, 255));
    // (55, 55) lies between the inverted edges 50 and 60, so it would turn blue if they were
    // swapped into order instead of clipping everything.
    EXPECT_EQ(Pixel(55, 55), (TRgba{0, 255, 0, 255}));
    renderer->PopClippingRectangle();
}

TEST_F(RendererTest, ClippingStackKeepsItsBottom)
{
    // Starts from a new instance, whose clip rectangle is still empty. The fixture's pointer has
    // to be replaced along with it, since it refers to the instance just shut down.
    TRenderer::ShutDown();
    renderer = TRenderer::GetInstance();
    EXPECT_EQ(renderer->GetClippingRectangle(), TURect(0, 0, 0, 0));
    renderer->SetClippingRectangle(TURect(1, 2, 3, 4));
    EXPECT_EQ(renderer->GetClippingRectangle(), TURect(1, 2, 3, 4));
    // Popping the only entry leaves it in place, so the rectangle is unchanged.
    renderer->PopClippingRectangle();
    EXPECT_EQ(renderer->GetClippingRectangle(), TURect(1, 2, 3, 4));
    renderer->PushClippingRectangle(TURect(5, 6, 7, 8));
    // Setting replaces only the top entry, so the pop that follows uncovers (1, 2, 3, 4) again.
    renderer->SetClippingRectangle(TURect(9, 9, 9, 9));
    renderer->PopClippingRectangle();
    EXPECT_EQ(renderer->GetClippingRectangle(), TURect(1, 2, 3, 4));
}

// Follows the same rules as the clipping stack: a pop at the bottom does nothing, and SetViewport
// changes the top entry, so one pop discards both the pushed and the replaced viewport.
TEST_F(RendererTest, ViewportStackNeverLosesItsBottom)
{
    TRect v;
    renderer->GetViewport(&v);
    EXPECT_EQ(v, TRect(0, 0, 800, 600));
    renderer->PopViewport();
    renderer->GetViewport(&v);
    EXPECT_EQ(v, TRect(0, 0, 800, 600));
    renderer->PushViewport(TRect(10, 20, 110, 70));
    renderer->SetViewport(TRect(1, 2, 3, 4));
    renderer->GetViewport(&v);
    EXPECT_EQ(v, TRect(1, 2, 3, 4));
    renderer->PopViewport();
    renderer->GetViewport(&v);
    EXPECT_EQ(v, TRect(0, 0, 800, 600));
}

// Draws red at alpha 128 over grey 128 in each mode. Normal gives red 128 + 64, about 191, and 64
// elsewhere; additive adds 128 to 128 and saturates; subtractive removes the red and leaves the
// rest; multiplicative keeps only the red of the grey.
TEST_F(RendererTest, BlendModesCombineSourceAndDestination)
{
    struct {
        TRenderer::EBlendMode mode;
        TRgba expected;
    } cases[] = {
        {TRenderer::kBlendNormal, {191, 64, 64, 255}},
        {TRenderer::kBlendOpaque, {255, 0, 0, 128}},
        {TRenderer::kBlendAdditive, {255, 128, 128, 255}},
        {TRenderer::kBlendSubtractive, {0, 128, 128, 255}},
        {TRenderer::kBlendMultiplicative, {128, 0, 0, 255}},
    };
    renderer->Begin2d();
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        renderer->FillRect(TURect(0, 0, 20, 20), TColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1), nullptr);
        renderer->SetBlendMode(c.mode);
        DrawQuad(0, 0, 20, 20, TColor32(255, 0, 0, 128));
        TRgba actual = Pixel(10, 10);
        // Frame alpha is compared only for the opaque mode, which must store the source alpha of
        // 128 unchanged. For the others it is overwritten before the comparison.
        if (c.mode != TRenderer::kBlendOpaque)
            actual.a = 255;
        EXPECT_TRUE(Near(actual, c.expected, 2));
    }
}

TEST_F(RendererTest, TransformedVerticesAreViewportRelative)
{
    renderer->Begin2d();
    // The viewport starts left of the frame: local x 50 is frame column 0.
    renderer->SetViewport(TRect(-50, 10, 150, 110));
    // Local columns 50 to 60 less 50 give frame columns 0 to 9, and local row 0 lands on row 10.
    DrawQuad(50, 0, 60, 10, TColor32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(0, 10), kRed);
    EXPECT_EQ(Pixel(9, 19), kRed);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(0, 9), kBlack);
}

TEST_F(RendererTest, IndexedTransformedDrawIsProjectedOverTheClipRectangle)
{
    renderer->Begin2d();
    renderer->SetClippingRectangle(TURect(0, 0, 400, 300));
    // The last argument selects the indexed draw. A 400 by 300 clip rectangle is stretched over
    // the 800 by 600 viewport, so the 10 by 10 quad covers 20 by 20 pixels.
    DrawQuad(0, 0, 10, 10, TColor32(255, 0, 0, 255), true);
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    renderer->FillRect(TURect(0, 0, 100, 100), TColor(0, 0, 0, 1), nullptr);
    // The same quad drawn without indices is not stretched and ends at pixel 9.
    DrawQuad(0, 0, 10, 10, TColor32(255, 0, 0, 255), false);
    EXPECT_EQ(Pixel(9, 9), kRed);
    EXPECT_EQ(Pixel(10, 10), kBlack);
}

TEST_F(RendererTest, PreScaledVerticesIgnoreTheViewportAndLeaveItAlone)
{
    renderer->Begin2d();
    renderer->PushViewport(TRect(100, 100, 200, 200));
    TPreScaledTransformedLitVert v[4];
    // These are frame pixels. Were they taken relative to the viewport at (100, 100), the quad
    // would start at (210, 210).
    float corners[4][2] = {{110, 110}, {120, 110}, {120, 120}, {110, 120}};
    for (int i = 0; i < 4; ++i) {
        v[i].position = TVec3(corners[i][0], corners[i][1], 0.1f);
        v[i].diffuse = TColor32(255, 0, 0, 255);
    }
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(v, 4));
    EXPECT_EQ(Pixel(110, 110), kRed);
    EXPECT_EQ(Pixel(120, 120), kBlack);
    TRect after;
    renderer->GetViewport(&after);
    EXPECT_EQ(after, TRect(100, 100, 200, 200));
    // An ordinary quad afterwards must land at the viewport's corner, which shows that the
    // viewport in effect, and not only the stored one, is still (100, 100).
    DrawQuad(0, 0, 5, 5, TColor32(0, 255, 0, 255));
    EXPECT_EQ(Pixel(100, 100), (TRgba{0, 255, 0, 255}));
}

// Both the plain and the indexed draw must leave the frame alone before Begin2d.
TEST_F(RendererTest, DrawsOutside2dAreRefused)
{
    DrawQuad(0, 0, 10, 10, TColor32(255, 0, 0, 255));
    DrawQuad(0, 0, 10, 10, TColor32(255, 0, 0, 255), true);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_TRUE(renderer->Begin2d());
    // A refused second Begin2d does not nest, so a single End2d closes the section.
    EXPECT_FALSE(renderer->Begin2d());
    renderer->End2d();
    EXPECT_FALSE(renderer->In2d());
}

TEST_F(RendererTest, FrameRateComesFromFifteenFrameTimes)
{
    uint32_t now = 0;
    // The source reads a local variable by reference, so it must be removed before the test
    // returns.
    TPlatform::SetTimeSource([&] { return now; });
    for (int i = 0; i < 15; ++i, now += 100)
        renderer->EndDraw(false);
    // Fifteen frames at 0 to 1400 ms span fourteen intervals, giving 15000 / 1400, about 10.7
    // frames per second.
    EXPECT_NEAR(renderer->GetFrameRate(), 15000.0 / 1400.0, 0.01);
    for (int i = 0; i < 14; ++i, now += 10)
        renderer->EndDraw(false);
    // The rate is renewed only when a batch of fifteen is complete, so fourteen faster frames
    // leave the old value standing.
    EXPECT_NEAR(renderer->GetFrameRate(), 15000.0 / 1400.0, 0.01);
    renderer->EndDraw(false);
    // The second batch runs from 1500 to 1640 ms. Its span of 140 ms does not include the gap
    // after the first batch.
    EXPECT_NEAR(renderer->GetFrameRate(), 15000.0 / 140.0, 0.01);
    TPlatform::SetTimeSource(nullptr);
}

TEST_F(RendererTest, HudDrawsItsBox)
{
    renderer->FillRect(TURect(0, 0, 800, 600), TColor(1, 1, 1, 1), nullptr);
    // The call that turns the box on returns false, and the next one returns true. The box itself
    // appears during EndDraw, over a white frame so that its edge after column 299 can be seen.
    EXPECT_FALSE(renderer->ToggleHUD());
    renderer->EndDraw(false);
    EXPECT_EQ(Pixel(299, 59), (TRgba{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(300, 59), (TRgba{255, 255, 255, 255}));
    EXPECT_TRUE(renderer->ToggleHUD());
}

// The alpha argument replaces the colour's own alpha. All channels are limited to 0 to 1 and then
// truncated: 0.5 gives 127, 0.25 gives 63, and 1.01 gives 255.
TEST(CreateVertsFromRect, ColourAlphaAndCorners)
{
    struct {
        float alpha;
        TColor color;
        TColor32 expected;
    } cases[] = {
        {1.5f, TColor(1, 0.5f, 0, 0.3f), TColor32(255, 127, 0, 255)},
        {-0.2f, TColor(1, 0.5f, 0, 1), TColor32(255, 127, 0, 0)},
        {0.5f, TColor(1.01f, -1, 0.25f, 0), TColor32(255, 0, 63, 127)},
    };
    for (auto& c : cases) {
        TVec2 corners[4] = {TVec2(0, 0), TVec2(4, 0), TVec2(4, 2), TVec2(0, 2)};
        TVec2 uv[2] = {TVec2(0.1f, 0.2f), TVec2(0.3f, 0.4f)};
        TMat3 m;
        // The matrix moves points by (10, 20), and the first argument of the call adds (1, 2):
        // corner (4, 2) ends at (15, 24).
        m.m[2][0] = 10;
        m.m[2][1] = 20;
        TTransformedLitVert v[4];
        CreateVertsFromRect(TVec2(1, 2), v, corners, uv, m, c.alpha, c.color);
        EXPECT_EQ(v[0].diffuse, c.expected);
        EXPECT_EQ(v[3].specular, TColor32(0, 0, 0, 255));
        EXPECT_FLOAT_EQ(v[2].position.x, 15);
        EXPECT_FLOAT_EQ(v[2].position.y, 24);
        EXPECT_FLOAT_EQ(v[2].position.z, 0.1f);
        EXPECT_FLOAT_EQ(v[1].rhw, 0.5f);
        // The two uv points are opposite corners, so vertex 1 takes u from the second and v from
        // the first, and vertex 3 the reverse.
        EXPECT_FLOAT_EQ(v[1].uv.x, 0.3f);
        EXPECT_FLOAT_EQ(v[1].uv.y, 0.2f);
        EXPECT_FLOAT_EQ(v[3].uv.x, 0.1f);
        EXPECT_FLOAT_EQ(v[3].uv.y, 0.4f);
        // The corners array is transformed in place, but without the added offset: 4 + 10 = 14.
        // Callers cannot reuse their original corners after the call.
        EXPECT_FLOAT_EQ(corners[2].x, 14);
    }
}

}  // namespace
