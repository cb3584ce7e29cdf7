// Particles: one pool slot that moves, turns, ages and fades, and the records and batch that draw them.
#pragma once

#include <memory>
#include <vector>

#include "core/color.h"
#include "core/vec.h"
#include "graphics/renderer.h"

class CTVFireworks;
class CTVTexture;
class CTVBatch;

class CTVParticle {
public:
    // Alpha first; every channel is clamped to 0 ... 1 and the alpha is both peak and current.
    void SetColor(float alpha, float red, float green, float blue);
    void SetDirection(TVec2 const& v) { mVelocity = v; }
    // One tick: turn, move and, with age, grow 16 ms older; then the alpha for the new age.
    void Update(bool pulse, bool age);
    void Draw(CTVBatch* batch) const;
    bool IsLive() const { return mRemaining > 0; }

    TVec2 mPosition;
    TVec2 mVelocity;
    TVec2 mSize = TVec2(5, 5);
    float mLife = 0;
    float mAngle = 0;
    float mSpin = 0.25f;
    float mFadeIn = 0;
    float mRed = 1, mGreen = 1, mBlue = 1;
    float mPeakAlpha = 1;
    float mRemaining = 0;
    float mAlpha = 1;
    CTVFireworks* mOwner = nullptr;
};

// One particle as the renderer takes it.
struct CTV2dParticle {
    TVec2 position;
    float cosine = 0, sine = 0;
    TVec2 size;
    float red = 0, green = 0, blue = 0, alpha = 0;
};

// Turns particle records into textured, turned quads of the engine's quad batch.
class CTVParticleRenderer {
public:
    virtual ~CTVParticleRenderer() = default;

    void SetTexture(std::shared_ptr<CTVTexture> t) { mTexture = std::move(t); }
    void SetBlendMode(TRenderer::EBlendMode m) { mBlendMode = m; }
    void Draw(CTV2dParticle const* records, unsigned count, TVec2 const& offset, float alpha);

private:
    std::shared_ptr<CTVTexture> mTexture;
    TRenderer::EBlendMode mBlendMode = TRenderer::kBlendAdditive;
};

// Gathers the particles of one texture between begin and end and hands them to its renderer.
class CTVBatch {
public:
    CTVBatch();

    // Grows the records to n; never shrinks.
    void AllocateBuffer(unsigned n);
    void BeginBatch(std::shared_ptr<CTVTexture> t);
    // Angle in radians. A full batch hands its records over first, so nothing is lost.
    void Draw(TVec2 position, TColor colour, TVec2 size, float angle);
    void EndBatch();

    unsigned GetCapacity() const { return unsigned(mRecords.size()); }
    unsigned GetCount() const { return mCount; }

private:
    std::unique_ptr<CTVParticleRenderer> mRenderer;
    std::vector<CTV2dParticle> mRecords;
    unsigned mCount = 0;
};
