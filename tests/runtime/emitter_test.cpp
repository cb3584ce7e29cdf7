// Emitters stepped tick by tick: pool growth and respawning, lives, paths and their step callback,
// killing slowly, pool resizing and directions.
#include "Torvane/runtime/emitter.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/shape.h"
#include "support/soundplatform.h"

namespace {

// Steps emitters by hand through Update, where one call is a tick of 16 ms, and reads their fields
// between ticks. Nothing is drawn and no window is involved. Expected tick counts follow from
// lives in milliseconds divided by 16, and path steps from the number of segments divided by the
// pool size. The platform member has to exist before an emitter is stepped, because it supplies
// the random generator. Loops that wait for a state carry a tick limit, so a broken emitter fails
// the test instead of hanging it.
class EmitterTest : public ::testing::Test {
protected:
    SoundPlatform platform;  // the random generator
};

// mLiveCount counts the pool slots in use, and a slot stays in use while its particle is dead and
// waits to be born again. The two numbers therefore differ: after tick 33 of a default emitter, 32
// slots are in use and 31 particles live.
unsigned LiveParticles(CTVEmitter const& e)
{
    unsigned live = 0;
    for (unsigned i = 0; i < e.mLiveCount; ++i)
        live += e.mParticles[i]->IsLive();
    return live;
}

// A straight path of equal steps along x.
CTVShape* Steps(unsigned n, float length)
{
    // Each segment starts where the one before it ended, so Steps(15, 10) runs from x = 0 to x =
    // 150 without a gap.
    CTVShape* shape = new CTVShape;
    for (unsigned i = 0; i < n; ++i)
        shape->AddSegment(fSegment(TVec2(float(i) * length, 0), TVec2(float(i + 1) * length, 0)));
    return shape;
}

TEST_F(EmitterTest, ADefaultEmitterFillsItsPoolRespawnsAndRunsOut)
{
    CTVEmitter e;
    EXPECT_EQ(e.mMaxParticles, 32u);
    for (unsigned tick = 1; tick <= 32; ++tick) {
        e.Update();
        EXPECT_EQ(e.mLiveCount, tick);
    }
    EXPECT_EQ(LiveParticles(e), 32u);
    // The first particle was born on tick 1 and has now aged 32 ticks, 512 ms. One tick earlier it
    // had aged 496 ms and was still alive.
    e.Update();
    EXPECT_EQ(LiveParticles(e), 31u);  // the first one's 500 ms are over; it is born again next tick
    for (unsigned tick = 34; tick <= 124; ++tick) {
        e.Update();
        EXPECT_GE(LiveParticles(e), 31u) << tick;
    }
    EXPECT_EQ(e.mLiveCount, 32u);
    EXPECT_GT(e.mLifeLeft, 0);
    // The emitter's own life ends on this tick, the 125th: 125 * 16 = 2000 ms, while the 124 ticks
    // before it made only 1984.
    e.Update();
    EXPECT_EQ(e.mLifeLeft, 0);
}

TEST_F(EmitterTest, ParticlesTakeTheEmittersSettings)
{
    CTVEmitter e;
    e.mPosition = TVec2(100, 50);
    e.mOffset = TVec2(10, 0);
    e.SetDirection(TVec2(0, 0));
    e.mParticleSpeed = 0;
    e.SetParticleSize(8);
    e.mSizeShift = TVec2(-0.5f, -0.5f);
    e.mColor = TColor(0.5f, 0.25f, 1, 1);
    e.mParticleLife = 1000;
    e.mRandomAngle = false;
    e.Update();
    CTVParticle const& p = *e.mParticles[0];
    // Position plus offset is (110, 50), and the shift of -0.5 times the size 8 moves it by -4 on
    // both axes, giving (106, 46). Speed and direction are zero so that no movement blurs the sum.
    EXPECT_EQ(p.mPosition.x, 106);
    EXPECT_EQ(p.mPosition.y, 46);
    EXPECT_EQ(p.mSize.x, 8);
    EXPECT_EQ(p.mRed, 0.5f);
    EXPECT_EQ(p.mGreen, 0.25f);
    EXPECT_EQ(p.mLife, 1000);
    EXPECT_EQ(p.mAlpha, 1);

    // Variations of the size keep square particles square.
    e.mSizeVariation = TVec2(0.5f, 0.5f);
    for (int i = 0; i < 20; ++i)
        e.Update();
    // A variation of 0.5 allows 8 - 4 to 8 + 4. Equal x and y show that one random factor serves
    // both axes.
    for (unsigned i = 0; i < e.mLiveCount; ++i) {
        EXPECT_EQ(e.mParticles[i]->mSize.x, e.mParticles[i]->mSize.y);
        EXPECT_GE(e.mParticles[i]->mSize.x, 4);
        EXPECT_LE(e.mParticles[i]->mSize.x, 12);
    }
}

std::vector<unsigned> sSegments;
void RecordSegment(CTVEmitter* e) { sSegments.push_back(e->mPathSegment); }

TEST_F(EmitterTest, APathOfEqualStepsCallsItsStepOncePerSegmentAndPass)
{
    CTVEmitter e;
    e.mLife = e.mLifeLeft = -1;
    e.SetTrajectoryShape(Steps(15, 10));
    e.SetTrajectoryType(kTrajectoryPath);
    // Changing the pool size recomputes the step: 15 segments over 30 particles is half a segment
    // a tick. The 60 ticks below then cover 30 segments, two full passes, and end back on segment
    // 0.
    e.SetMaxParticles(30);
    EXPECT_FLOAT_EQ(e.mPathStep, 0.5f);
    e.mOnStep = RecordSegment;
    // The vector is global because the callback is a plain function, so it has to be emptied
    // before the run.
    sSegments.clear();
    for (int tick = 0; tick < 60; ++tick)
        e.Update();
    ASSERT_EQ(sSegments.size(), 30u);
    for (unsigned i = 0; i < 30; ++i)
        EXPECT_EQ(sSegments[i], i % 15);
    EXPECT_EQ(e.mPathSegment, 0u);
}

TEST_F(EmitterTest, AOneShotPathLaysOneParticleATickOverOnePass)
{
    CTVEmitter e;
    // A life of 500000 ms is far longer than the test runs, so when mLife turns 0 below it is the
    // finished pass that did it, not the countdown.
    e.mLife = e.mLifeLeft = 500000;
    e.SetDirection(TVec2(0, 0));
    e.mParticleLife = 1000;
    CTVShape* shape = new CTVShape;
    shape->AddSegment(fSegment(TVec2(0, 0), TVec2(100, 0)));
    shape->AddSegment(fSegment(TVec2(100, 0), TVec2(100, 100)));
    shape->AddSegment(fSegment(TVec2(100, 100), TVec2(0, 100)));
    e.SetTrajectoryShape(shape);
    e.SetTrajectoryType(kTrajectoryPath);
    e.SetMaxParticles(75);
    e.mOneShot = true;
    // Three segments over 75 particles: a segment takes 25 ticks and the pass 75.
    EXPECT_FLOAT_EQ(e.mPathStep, 0.04f);
    int tick = 0;
    while (e.mLife != 0 && tick < 200) {
        e.Update();
        ++tick;
    }
    EXPECT_NEAR(tick, 75, 1);
    EXPECT_EQ(e.mMaxParticles, e.mLiveCount);
    // After the pass the emitter lasts only as long as its last particles, 1000 ms. The tolerance
    // of 48 ms is three ticks.
    int fading = 0;
    while (e.mLifeLeft > 0 && fading < 200) {
        e.Update();
        ++fading;
    }
    EXPECT_NEAR(fading * 16, 1000, 48);
    EXPECT_EQ(LiveParticles(e), 0u);
}

TEST_F(EmitterTest, KillSlowlyStopsTheEmitterAndLetsItsParticlesFade)
{
    CTVEmitter e;
    e.mLife = e.mLifeLeft = -1;
    e.SetDirection(TVec2(1, 0));
    e.mParticleLife = 300;
    for (int i = 0; i < 40; ++i)
        e.Update();
    ASSERT_GT(LiveParticles(e), 0u);
    e.KillSlowly();
    TVec2 const stopped = e.mPosition;
    // The lives are noted before the next tick. A particle born again after the kill would start
    // over with a longer life than its note and fail the comparison. Particles already dead have
    // nothing left to lose and are skipped.
    std::vector<float> remaining;
    for (unsigned i = 0; i < e.mLiveCount; ++i)
        remaining.push_back(e.mParticles[i]->mRemaining);
    e.Update();
    for (unsigned i = 0; i < e.mLiveCount; ++i) {
        if (remaining[i] > 0) {
            EXPECT_LT(e.mParticles[i]->mRemaining, remaining[i]) << i;
        }
    }
    int ticks = 1;
    while (LiveParticles(e) > 0 && ticks < 100) {
        e.Update();
        ++ticks;
    }
    // The youngest particle has at most 300 ms left, which takes 19 ticks.
    EXPECT_LE(ticks, 300 / 16 + 1);
    EXPECT_EQ(e.mPosition.x, stopped.x);
    EXPECT_EQ(e.mLifeLeft, 0);
}

TEST_F(EmitterTest, PoolsDirectionsAndDeathEmittersAtTheirEdges)
{
    CTVEmitter e;
    for (int i = 0; i < 10; ++i)
        e.Update();
    // Ten particles are in use when the pool shrinks to four, so the live count and live end have
    // to come down with it, or the next Update would index past the pool.
    e.SetMaxParticles(4);
    EXPECT_EQ(e.mParticles.size(), 4u);
    EXPECT_EQ(e.mLiveCount, 4u);
    EXPECT_LE(e.mLiveEnd, 4u);
    e.SetMaxParticles(0);
    e.Update();
    EXPECT_EQ(e.mLiveCount, 0u);

    // An empty pool on a path has no step rather than an infinite one.
    e.SetTrajectoryShape(Steps(3, 10));
    e.SetTrajectoryType(kTrajectoryPath);
    EXPECT_EQ(e.mPathStep, 0);
    e.SetTrajectoryShape(e.mTrajectoryShape);  // the same shape again is kept

    // A zero direction keeps the angle.
    e.SetDirection(TVec2(3, 4));
    EXPECT_EQ(e.mSpeed, 5);
    float const angle = e.mDirectionAngle;
    e.SetDirection(TVec2(0, 0));
    EXPECT_EQ(e.mSpeed, 0);
    EXPECT_EQ(e.mDirectionAngle, angle);

    EXPECT_EQ(e.AddDeathEmitter(nullptr), -1);
    EXPECT_EQ(e.AddDeathEmitter(new CTVEmitter), 0);
    EXPECT_EQ(e.AddDeathEmitter(new CTVEmitter), 1);

    // The variations are given in percent and stored as fractions, so 50 becomes 0.5 and 100
    // becomes 1.
    e.SetParticleColorVariation(50, 25, 100, 0);
    EXPECT_EQ(e.mColorVariation[0], 0.5f);
    EXPECT_EQ(e.mColorVariation[2], 1);
}

TEST_F(EmitterTest, ZeroLengthSegmentsArePassedAtOnce)
{
    CTVEmitter e;
    e.mLife = e.mLifeLeft = -1;
    CTVShape* shape = new CTVShape;
    shape->AddSegment(fSegment(TVec2(0, 0), TVec2(0, 0)));
    shape->AddSegment(fSegment(TVec2(0, 0), TVec2(10, 0)));
    e.SetTrajectoryShape(shape);
    e.SetTrajectoryType(kTrajectoryPath);
    // The first segment has no length to travel, so a single tick must already leave the emitter
    // on the second.
    e.Update();
    EXPECT_EQ(e.mPathSegment, 1u);
    for (int i = 0; i < 10; ++i)
        e.Update();
    EXPECT_LE(e.mPosition.x, 10);
}

} // namespace
