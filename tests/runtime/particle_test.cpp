// Particles age and fade by their life, pulse and fade-in; the batch hands turned, inset quads
// to the engine's quad batch.
#include "Torvane/runtime/particle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "support/glscreen.h"

namespace {

// Alpha after each tick of a particle born now with the given life, pulse and fade-in.
std::vector<float> Alphas(float life, bool pulse, float fadeIn, int ticks)
{
    CTVParticle p;
    // A particle counts down from mRemaining and fades by its share of mLife, so a newborn has
    // both equal.
    p.mLife = p.mRemaining = life;
    p.mFadeIn = fadeIn;
    std::vector<float> alphas;
    for (int i = 0; i < ticks; ++i) {
        p.Update(pulse, true);
        alphas.push_back(p.mAlpha);
    }
    return alphas;
}

TEST(Particle, FadesByItsLife)
{
    // A tick is 16 ms: after 62 ticks 992 ms have passed and a little alpha is left, while the
    // 63rd passes 1000 ms and gives exactly 0.
    std::vector<float> const linear = Alphas(1000, false, 0, 63);
    for (int k = 1; k <= 62; ++k)
        EXPECT_NEAR(linear[k - 1], 1 - 16.0f * k / 1000, 1e-5) << k;
    EXPECT_EQ(linear.back(), 0);

    std::vector<float> const pulse = Alphas(1000, true, 0, 63);
    auto const peak = std::max_element(pulse.begin(), pulse.end());
    // The pulse rises to full at half the life and falls again. Tick 31 is at 496 ms, giving 2 *
    // 0.496 = 0.992; tick 32 is at 512 ms and already back at 0.976. The 1 is added because index
    // 0 holds tick 1.
    EXPECT_EQ(peak - pulse.begin() + 1, 31);  // 496 ms of 1000
    EXPECT_NEAR(*peak, 0.992f, 1e-4);
    EXPECT_NEAR(pulse[0], 2 * 0.016f, 1e-5);
    EXPECT_EQ(pulse.back(), 0);

    // Rises from 0 to where the linear fade stands at 200 ms, then follows it.
    std::vector<float> const fade = Alphas(1000, false, 200, 30);
    // At 200 ms the linear fade stands at 0.8, so the rise gains 16 * 0.8 / 200 = 0.064 per tick.
    EXPECT_NEAR(fade[0], 16 * 0.8f / 200, 1e-5);
    for (int k = 2; k <= 12; ++k)
        EXPECT_GT(fade[k - 1], fade[k - 2]) << k;
    // Index 12 is tick 13, at 208 ms, the first one past the fade-in.
    EXPECT_NEAR(fade[12], 1 - 16.0f * 13 / 1000, 1e-5);

    // Without a life a particle never shows.
    for (float a : Alphas(0, false, 0, 3))
        EXPECT_EQ(a, 0);
    for (float a : Alphas(0, true, 0, 3))
        EXPECT_EQ(a, 0);
}

TEST(Particle, TurnsMovesAndClampsItsColour)
{
    CTVParticle p;
    p.mSpin = 100;
    p.mAngle = 300;
    p.SetDirection(TVec2(2, -1));
    // The arguments are alpha, red, green and blue, each clamped to 0..1: 1.5 becomes a peak alpha
    // of 1, -0.5 a red of 0, and 2 a blue of 1.
    p.SetColor(1.5f, -0.5f, 0.5f, 2);
    EXPECT_EQ(p.mPeakAlpha, 1);
    EXPECT_EQ(p.mRed, 0);
    EXPECT_EQ(p.mGreen, 0.5f);
    EXPECT_EQ(p.mBlue, 1);
    p.Update(false, false);
    // 300 + 100 passes the full circle and wraps to 40. Turning and moving go on even though the
    // particle has no life and is not live.
    EXPECT_FLOAT_EQ(p.mAngle, 40);
    EXPECT_EQ(p.mPosition.x, 2);
    EXPECT_EQ(p.mPosition.y, -1);
    EXPECT_FALSE(p.IsLive());
}

class ParticleBatchTest : public GLScreenTest {
protected:
    static TTransformedLitVert const& Vertex(unsigned quad, int corner)
    {
        // A quad takes four consecutive vertices in the engine's batch.
        return GetBatchVertices()[4 * quad + corner];
    }
};

TEST_F(ParticleBatchTest, RecordsBecomeTurnedQuadsWithInsetTexels)
{
    std::shared_ptr<CTVTexture> texture = CTVTexture::Create(64, 32, false);
    ASSERT_TRUE(texture);
    unsigned iw = 0, ih = 0;
    texture->GetInternalSize(iw, ih);
    // Empties the queue so that the batch's first record becomes quad 0.
    Flush();
    SetDrawingOffset(10, 20);
    CTVBatch batch;
    batch.BeginBatch(texture);
    batch.Draw(TVec2(100, 100), TColor(1, 0.5f, 0, 0.5f), TVec2(20, 10), 0);
    batch.Draw(TVec2(200, 200), TColor(1, 1, 1, 1), TVec2(20, 10), 3.14159265f / 2);
    batch.EndBatch();
    // The offset is put back only after EndBatch, so the quads carry (10, 20) whether it is
    // applied per record or at the end.
    SetDrawingOffset(0, 0);
    ASSERT_EQ(GetBatchTriangleCount(), 4u);

    // The inset is half a texel of the internal size, which need not be the 64 x 32 asked for.
    float const s0 = texture->left + 0.5f / iw, s1 = texture->right - 0.5f / iw;
    float const t0 = texture->top + 0.5f / ih, t1 = texture->bottom - 0.5f / ih;
    struct Corner {
        float x, y, u, v;
    };
    // The centre (100, 100) moves to (110, 120) by the offset, and half sizes of 10 and 5 give x
    // 100 to 120 and y 115 to 125. The corners run top right, top left, bottom left, bottom right.
    // The texture lies on its side: u grows down the screen and v grows to the left.
    Corner const straight[4] = {{120, 115, s0, t0}, {100, 115, s0, t1}, {100, 125, s1, t1}, {120, 125, s1, t0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Vertex(0, i).position.x, straight[i].x, 1e-4);
        EXPECT_NEAR(Vertex(0, i).position.y, straight[i].y, 1e-4);
        EXPECT_FLOAT_EQ(Vertex(0, i).uv.x, straight[i].u);
        EXPECT_FLOAT_EQ(Vertex(0, i).uv.y, straight[i].v);
        // 0.5 * 255 = 127.5 is cut to 127, not rounded.
        EXPECT_EQ(Vertex(0, i).diffuse.Word(), TColor32(255, 127, 0, 127).Word());
    }
    // A quarter turn: (+hx, -hy) lands at (centre x + hy, centre y + hx).
    Corner const turned[4] = {{215, 230, 0, 0}, {215, 210, 0, 0}, {205, 210, 0, 0}, {205, 230, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Vertex(1, i).position.x, turned[i].x, 1e-3);
        EXPECT_NEAR(Vertex(1, i).position.y, turned[i].y, 1e-3);
    }
}

TEST_F(ParticleBatchTest, AFullBatchGrowsAndAnEmptyOneDrawsNothing)
{
    std::shared_ptr<CTVTexture> texture = CTVTexture::Create(16, 16, false);
    Flush();
    CTVBatch batch;
    batch.AllocateBuffer(2);
    batch.AllocateBuffer(1);
    // A smaller request does not shrink the buffer.
    EXPECT_EQ(batch.GetCapacity(), 2u);
    batch.BeginBatch(texture);
    batch.EndBatch();
    EXPECT_EQ(GetBatchTriangleCount(), 0u);
    batch.BeginBatch(texture);
    for (int i = 0; i < 5; ++i)
        batch.Draw(TVec2(float(i), 0), TColor(1, 1, 1, 1), TVec2(4, 4), 0);
    batch.EndBatch();
    EXPECT_EQ(batch.GetCount(), 5u);
    // Five records outgrow the room for two and none is lost: 5 quads make 10 triangles.
    EXPECT_EQ(GetBatchTriangleCount(), 10u);
}

} // namespace
