// Particle emitters: a pool of particles respawned, moved and faded, on a straight, wandering,
// swinging or path trajectory, releasing further emitters and a sound when the emitter dies.
#include "emitter.h"

#include <algorithm>
#include <cmath>

#include "Torvane/runtime/enginerandom.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/shape.h"
#include "Torvane/runtime/soundid.h"

namespace {

// Moves one emitter and its particles forward by a fixed tick of 16, whatever the real frame time
// is. Update spends the emitter's life, earns a budget of new particles, moves the emitter,
// refills dead slots and lets the pool in use grow with the rest of the budget. mLiveCount marks
// the slots used so far, and mFirstLive to mLiveEnd the narrower range that a one-shot emitter
// still visits. Death emitters belong to the emitter until Die hands them to the owning window,
// which then deletes the emitter.
constexpr float kTick = 16;

// A random point of a shape with segments, else (0, 0).
TVec2 RandomPoint(CTVShape const* shape)
{
    TVec2 p;
    if (shape && shape->GetSegmentCount() > 0) {
        // Segments are picked by index and not by length, so a short segment gets its points
        // packed more densely than a long one.
        unsigned const segment = EngineRandomIndex(shape->GetSegmentCount());
        shape->GetPosition(segment, EngineRandom(), p);
    }
    return p;
}

} // namespace

CTVEmitter::CTVEmitter() { SetMaxParticles(32); }

CTVEmitter::~CTVEmitter()
{
    delete mVelocityShape;
    delete mTrajectoryShape;
    delete mSpawnShape;
    for (CTVEmitter* e : mDeathEmitters)
        delete e;
}

// Straight flight adds mDirection itself, while wandering and swinging rebuild the step from
// mSpeed and mDirectionAngle, so writing mDirection directly leaves the other two out of step.
void CTVEmitter::SetDirection(TVec2 const& v)
{
    mDirection = v;
    mSpeed = std::hypot(v.x, v.y);
    if (mSpeed > 0)
        mDirectionAngle = std::atan2(v.y / mSpeed, v.x / mSpeed);
}

void CTVEmitter::SetTrajectoryType(TrajectoryType t)
{
    mTrajectoryType = t;
    RecomputePathStep();
}

void CTVEmitter::SetTrajectoryShape(CTVShape* shape)
{
    if (shape != mTrajectoryShape)
        delete mTrajectoryShape;
    mTrajectoryShape = shape;
    RecomputePathStep();
}

void CTVEmitter::SetMaxParticles(unsigned n)
{
    unsigned const old = unsigned(mParticles.size());
    mParticles.resize(n);
    for (unsigned i = old; i < n; ++i)
        mParticles[i].reset(new CTVParticle);
    mMaxParticles = n;
    mLiveCount = std::min(n, mLiveCount);
    mFirstLive = std::min(n, mFirstLive);
    mLiveEnd = std::min(n, mLiveEnd);
    RecomputePathStep();
}

// The whole path in one tick per pool slot.
void CTVEmitter::RecomputePathStep()
{
    if (mTrajectoryType != kTrajectoryPath || !mTrajectoryShape)
        return;
    float const longest = mTrajectoryShape->GetLongestLength();
    if (mMaxParticles == 0 || longest <= 0) {
        mPathStep = 0;
        return;
    }
    // Lengths are taken relative to the longest segment. With segments of 100 and 50 and 10 slots,
    // total is 1.5 and the step 0.15; FollowPath scales it back, giving 0.15 of the first and 0.3
    // of the second per tick, 15 units on both.
    float total = 0;
    for (unsigned i = 0; i < mTrajectoryShape->GetSegmentCount(); ++i)
        total += mTrajectoryShape->GetSegmentLength(i) / longest;
    mPathStep = total / float(mMaxParticles);
}

int CTVEmitter::AddDeathEmitter(CTVEmitter* e)
{
    if (!e)
        return -1;
    mDeathEmitters.push_back(e);
    return int(mDeathEmitters.size()) - 1;
}

void CTVEmitter::SetParticleColorVariation(float red, float green, float blue, float alpha)
{
    mColorVariation[0] = red / 100;
    mColorVariation[1] = green / 100;
    mColorVariation[2] = blue / 100;
    mColorVariation[3] = alpha / 100;
}

// The pool is cut to the slots in use, so that no fresh slot fires either.
void CTVEmitter::KillSlowly()
{
    mOneShot = true;
    mTrajectoryType = kTrajectoryStraight;
    SetDirection(TVec2(0, 0));
    SetMaxParticles(mLiveCount);
}

void CTVEmitter::Die()
{
    if (!mOwner)
        return;
    CTVFireworks* owner = mOwner;
    // The death emitters are moved to a local list first, so that the destructor run by
    // RemoveEmitter does not delete what the owner now holds. That call deletes this object, so it
    // has to stay last.
    std::vector<CTVEmitter*> released;
    released.swap(mDeathEmitters);
    for (CTVEmitter* e : released) {
        e->mPosition = mPosition;
        owner->AddEmitter(e);
    }
    PlaySoundFX(mDeathSound, 0, true, true, false, nullptr);
    owner->RemoveEmitter(this);
}

void CTVEmitter::Swing()
{
    if (mSwingSign > 0) {
        mSwingAngle = std::min(mSwingAngle + mSwingStep, mSwingMax);
        if (mSwingAngle >= mSwingMax)
            mSwingSign = -1;
    } else {
        mSwingAngle = std::max(mSwingAngle - mSwingStep, mSwingMin);
        if (mSwingAngle <= mSwingMin)
            mSwingSign = 1;
    }
    float const a = mDirectionAngle + 3.14f * mSwingAngle / 180;
    mPosition += TVec2(std::cos(a) * mSpeed, std::sin(a) * mSpeed);
}

bool CTVEmitter::FollowPath()
{
    CTVShape const* shape = mTrajectoryShape;
    unsigned const count = shape ? shape->GetSegmentCount() : 0;
    if (count == 0)
        return true;
    mPathSegment %= count;
    shape->GetPosition(mPathSegment, mPathPosition, mPosition);
    float const length = shape->GetSegmentLength(mPathSegment);
    // A segment without length is passed at once.
    mPathPosition = length > 0 ? mPathPosition + mPathStep * shape->GetLongestLength() / length : 1;
    if (mPathPosition < 1)
        return true;
    // The callback runs before the segment index advances, so it still sees the segment just
    // finished and a position of 1 or more.
    if (mOnStep)
        mOnStep(this);
    float const whole = std::trunc(mPathPosition);
    mPathSegment = unsigned((uint64_t(mPathSegment) + uint64_t(whole)) % count);
    mPathPosition -= whole;
    // Back at segment 0, a one-shot emitter has finished its pass. Life 0 marks this so that the
    // branch below is not taken twice, and the pool is cut to the used slots so that Grow adds
    // none; the particles left then age until Update sees an empty range.
    if (mPathSegment != 0 || !mOneShot || mLife == 0)
        return true;
    mLife = 0;
    SetMaxParticles(mLiveCount);
    return false;
}

void CTVEmitter::Update()
{
    mLifeLeft = std::max(0.0f, mLifeLeft - kTick);
    mEmitTimer += uint32_t(kTick);
    // A negative mLife means no time limit. From the default 2000 the countdown reaches 0 on the
    // 125th tick.
    if (mLifeLeft <= 0 && mLife >= 0) {
        Die();
        return;
    }
    unsigned budget = 0;
    if (float(mEmitTimer) >= mEmitInterval) {
        // The surplus is carried over: with an interval of 20 the timer fires at 32, 28, 24 and
        // 20, then skips a tick, which makes four firings in five ticks.
        mEmitTimer = uint32_t(std::max(0.0f, float(mEmitTimer) - mEmitInterval));
        budget = mEmitCount;
    }
    switch (mTrajectoryType) {
    case kTrajectoryStraight: mPosition += mDirection; break;
    case kTrajectoryWander: {
        float const a = mDirectionAngle + EngineRandom() * 3.14f;
        mPosition += TVec2(std::cos(a) * mSpeed, std::sin(a) * mSpeed);
        break;
    }
    case kTrajectorySwing:
        Swing();
        if (!FollowPath())
            return;
        break;
    case kTrajectoryPath:
        if (!FollowPath())
            return;
        break;
    }
    UpdateParticles(budget);
    Grow(budget);
    // The life test at the top ends a timed emitter on the next tick; an untimed one would pass
    // it, so it dies here. Die may delete this object, so nothing may follow it.
    if (mOneShot && mFirstLive == mLiveEnd) {
        mLifeLeft = 0;
        if (mLife < 0)
            Die();
    }
}

void CTVEmitter::AgeParticle(CTVParticle& p)
{
    p.Update(mPulse, true);
    p.mSize.x = std::max(0.0f, p.mSize.x + mParticleSizeIncrease.x);
    p.mSize.y = std::max(0.0f, p.mSize.y + mParticleSizeIncrease.y);
}

// Narrows or sets the live range to the slots live after the visit.
void CTVEmitter::UpdateParticles(unsigned& budget)
{
    // A one-shot emitter visits the live range alone and refills nothing. Others scan all used
    // slots, and a particle that dies in this visit has its slot refilled on the next tick at the
    // earliest.
    unsigned const from = mOneShot ? mFirstLive : 0;
    unsigned const to = mOneShot ? mLiveEnd : mLiveCount;
    unsigned first = to, end = from;
    for (unsigned i = from; i < to; ++i) {
        CTVParticle& p = *mParticles[i];
        if (p.IsLive()) {
            AgeParticle(p);
        } else if (!mOneShot && budget > 0) {
            InitializeParticle(i);
            --budget;
        }
        if (p.IsLive()) {
            first = std::min(first, i);
            end = i + 1;
        }
    }
    if (first >= end)
        first = end = mLiveCount;
    mFirstLive = first;
    mLiveEnd = end;
}

// New slots at the end of the pool in use, while the budget lasts.
void CTVEmitter::Grow(unsigned budget)
{
    unsigned const target = unsigned(std::min<uint64_t>(mMaxParticles, uint64_t(mLiveCount) + budget));
    if (target <= mLiveCount)
        return;
    if (mFirstLive == mLiveEnd)
        mFirstLive = mLiveCount;
    for (unsigned i = mLiveCount; i < target; ++i)
        InitializeParticle(i);
    mLiveCount = target;
    mLiveEnd = target;
}

void CTVEmitter::InitializeParticle(unsigned slot)
{
    CTVParticle& p = *mParticles[slot];
    p.mOwner = mOwner;
    TVec2 start = mPosition + mOffset;
    if (mSpawnShape && mSpawnShape->GetSegmentCount() > 0)
        start += RandomPoint(mSpawnShape);

    float const red = mColor.r * EngineVariation(mColorVariation[0]);
    float const green = mColor.g * EngineVariation(mColorVariation[1]);
    float const blue = mColor.b * EngineVariation(mColorVariation[2]);
    float const alpha = mColor.a * EngineVariation(mColorVariation[3]);
    p.SetColor(alpha, red, green, blue);
    p.mSpin = mParticleSpin * EngineVariation(mSpinVariation);

    float const width = EngineVariation(mSizeVariation.x);
    // A square particle with equal variations uses one factor for both sides and so stays square;
    // otherwise each side draws its own.
    bool const square = mParticleSize.x == mParticleSize.y && mSizeVariation.x == mSizeVariation.y;
    float const height = square ? width : EngineVariation(mSizeVariation.y);
    p.mSize = TVec2(std::max(0.0f, mParticleSize.x * width), std::max(0.0f, mParticleSize.y * height));
    start += TVec2(p.mSize.x * mSizeShift.x, p.mSize.y * mSizeShift.y);
    p.mPosition = start;

    p.mFadeIn = mParticleFadeIn;
    p.mLife = p.mRemaining = mParticleLife * EngineVariation(mLifeVariation);

    TVec2 velocity;
    if (mEmitType == kEmitRandomSpeed || mEmitType == kEmitFixedSpeed) {
        float const angle = EngineRandom() * 6.28f;
        float const speed = mEmitType == kEmitRandomSpeed ? EngineRandom() * mParticleSpeed : mParticleSpeed;
        velocity = TVec2(std::cos(angle) * speed, std::sin(angle) * speed);
    } else if (mEmitType == kEmitVelocityShape) {
        TVec2 const v = RandomPoint(mVelocityShape);
        velocity = TVec2(v.x * width * mParticleSpeed, v.y * height * mParticleSpeed);
    }
    p.SetDirection(velocity);
    if (mParticleLife != 0 && mRandomAngle)
        p.mAngle = EngineRandom() * 360;
    p.Update(mPulse, false);
}

void CTVEmitter::Draw(CTVBatch* batch)
{
    if (!batch) {
        if (!mBatch) {
            mBatch.reset(new CTVBatch);
            mBatch->AllocateBuffer(mMaxParticles);
        }
        mBatch->BeginBatch(mTexture);
        Draw(mBatch.get());
        mBatch->EndBatch();
        return;
    }
    for (unsigned i = 0; i < mLiveCount; ++i)
        mParticles[i]->Draw(batch);
}
