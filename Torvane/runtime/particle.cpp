// Particles: one pool slot that moves, turns, ages and fades, and the records and batch that draw them.
#include "particle.h"

#include <algorithm>
#include <cmath>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "graphics/texture.h"

namespace {

// Moves and fades particles and turns a run of them into quads. Update changes a particle's angle,
// position, age and alpha; Draw then passes the result to a batch, which stores it as a record
// with sine and cosine worked out. EndBatch sends the records through the renderer, which writes
// four corners for each into the shared quad batch. BeginBatch has to come first, as it sets the
// texture and empties the count.
constexpr float kTick = 16;
constexpr float kDegreesToRadians = 0.01745329f;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

void SetCorner(TTransformedLitVert* v, float x, float y, TColor32 colour, float u, float t)
{
    v->position = TVec3(x, y, 0.5f);
    v->rhw = 0.5f;
    v->diffuse = colour;
    v->uv = TVec2(u, t);
}

// Clamping first keeps the cast in range; the fraction is dropped, so 0.5 gives 127.
unsigned char Channel(float v) { return static_cast<unsigned char>(Clamp01(v) * 255); }

} // namespace

void CTVParticle::SetColor(float alpha, float red, float green, float blue)
{
    mPeakAlpha = mAlpha = Clamp01(alpha);
    mRed = Clamp01(red);
    mGreen = Clamp01(green);
    mBlue = Clamp01(blue);
}

void CTVParticle::Update(bool pulse, bool age)
{
    mAngle = std::fmod(mAngle + mSpin, 360.0f);
    mPosition += mVelocity;
    if (age)
        mRemaining = std::max(0.0f, mRemaining - kTick);
    // A particle without a life has none left to show.
    float const t = mLife > 0 ? mRemaining / mLife : 0;
    float const elapsed = mLife - mRemaining;
    // The pulse peaks at half life: with a peak of 1, t = 0.75 and t = 0.25 both give 0.5.
    // Otherwise a fade-in climbs to where the straight fade-out takes over: with a life of 1000, a
    // fade-in of 200 and a peak of 1, age 100 gives 0.4, and both formulas give 0.8 at age 200, so
    // there is no jump.
    if (pulse)
        mAlpha = t > 0.5f ? 2 * mPeakAlpha * (1 - t) : 2 * mPeakAlpha * t;
    else if (mFadeIn > 0 && elapsed < mFadeIn)
        mAlpha = elapsed * ((mLife - mFadeIn) / mLife * mPeakAlpha) / mFadeIn;
    else
        mAlpha = t * mPeakAlpha;
}

void CTVParticle::Draw(CTVBatch* batch) const
{
    batch->Draw(mPosition, TColor(mRed, mGreen, mBlue, mAlpha), mSize, mAngle * kDegreesToRadians);
}

void CTVParticleRenderer::Draw(CTV2dParticle const* records, unsigned count, TVec2 const& offset, float alpha)
{
    ChangeTexture(mTexture);
    ChangeBlendMode(mBlendMode);
    ChangeFiltering(TRenderer::kFilterLinear);
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1, w = 1, h = 1;
    if (mTexture) {
        s0 = mTexture->left;
        t0 = mTexture->top;
        s1 = mTexture->right;
        t1 = mTexture->bottom;
        if (mTexture->texture) {
            TPoint const size = mTexture->texture->GetInternalSize();
            w = float(std::max(1, size.x));
            h = float(std::max(1, size.y));
        }
    }
    // Half a texel comes off each side so that linear filtering does not blend in texels beyond
    // the edge; at a width of 64 that is 0.0078125.
    s0 += 0.5f / w;
    t0 += 0.5f / h;
    s1 -= 0.5f / w;
    t1 -= 0.5f / h;
    for (unsigned i = 0; i < count; ++i) {
        CTV2dParticle const& r = records[i];
        TColor32 const colour(Channel(r.red), Channel(r.green), Channel(r.blue), Channel(r.alpha * alpha));
        float const cx = GetXOffset() + offset.x + r.position.x;
        float const cy = GetYOffset() + offset.y + r.position.y;
        float const hx = r.size.x / 2, hy = r.size.y / 2;
        auto x = [&](float dx, float dy) { return cx + dx * r.cosine - dy * r.sine; };
        auto y = [&](float dx, float dy) { return cy + dx * r.sine + dy * r.cosine; };
        CTVQuad q;
        // The corners must be filled before the next GetNextQuad, which may move the vertex
        // storage.
        GetNextQuad(q);
        SetCorner(q.v[0], x(hx, -hy), y(hx, -hy), colour, s0, t0);
        SetCorner(q.v[1], x(-hx, -hy), y(-hx, -hy), colour, s0, t1);
        SetCorner(q.v[2], x(-hx, hy), y(-hx, hy), colour, s1, t1);
        SetCorner(q.v[3], x(hx, hy), y(hx, hy), colour, s1, t0);
    }
}

CTVBatch::CTVBatch() : mRenderer(new CTVParticleRenderer) {}

void CTVBatch::AllocateBuffer(unsigned n)
{
    if (n > mRecords.size())
        mRecords.resize(n);
}

void CTVBatch::BeginBatch(std::shared_ptr<CTVTexture> t)
{
    mRenderer->SetTexture(std::move(t));
    mCount = 0;
}

void CTVBatch::Draw(TVec2 position, TColor colour, TVec2 size, float angle)
{
    // The records double when full, from 0 to 16 to 32, and keep that size for later batches.
    if (mCount == mRecords.size())
        AllocateBuffer(std::max(16u, 2 * mCount));
    CTV2dParticle& r = mRecords[mCount++];
    r.position = position;
    r.cosine = std::cos(angle);
    r.sine = std::sin(angle);
    r.size = size;
    r.red = colour.r;
    r.green = colour.g;
    r.blue = colour.b;
    r.alpha = colour.a;
}

void CTVBatch::EndBatch()
{
    if (mCount > 0)
        mRenderer->Draw(mRecords.data(), mCount, TVec2(0, 0), 1);
}
