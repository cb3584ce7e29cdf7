// Particle emitters: a pool of particles respawned, moved and faded, on a straight, wandering,
// swinging or path trajectory, releasing further emitters and a sound when the emitter dies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Torvane/runtime/particle.h"
#include "core/color.h"
#include "core/vec.h"

class CTVShape;
class CTVTexture;
class CTVFireworks;

// How an emitter moves.
enum TrajectoryType : unsigned { kTrajectoryStraight = 0, kTrajectoryWander = 1, kTrajectorySwing = 2, kTrajectoryPath = 3 };

// How a new particle's velocity is chosen (mEmitType).
enum : unsigned { kEmitRandomSpeed = 0, kEmitFixedSpeed = 1, kEmitVelocityShape = 2 };

// The death sound of an emitter that has none: an id never handed out.
constexpr unsigned kNoDeathSound = ~0u;

// Its fields are written directly by the fireworks generators and the game.
class CTVEmitter {
public:
    CTVEmitter();
    ~CTVEmitter();
    CTVEmitter(CTVEmitter const&) = delete;
    CTVEmitter& operator=(CTVEmitter const&) = delete;

    // Velocity, speed and angle; a zero vector keeps the angle and gives speed 0.
    void SetDirection(TVec2 const& v);
    void SetTrajectoryType(TrajectoryType t);
    // The emitter owns the shape; a different previous one is deleted.
    void SetTrajectoryShape(CTVShape* shape);
    void SetMaxParticles(unsigned n);
    // The emitter owns e; -1 for null.
    int AddDeathEmitter(CTVEmitter* e);
    void SetParticleSize(float s) { mParticleSize = TVec2(s, s); }
    void SetParticleSizeIncrease(float s) { mParticleSizeIncrease = TVec2(s, s); }
    // In percent.
    void SetParticleColorVariation(float red, float green, float blue, float alpha);
    // Stops where it is, emits no more and dies once its particles have faded.
    void KillSlowly();
    // One tick. With an owner the emitter may be deleted by it before this returns.
    void Update();
    // Into batch, or through the emitter's own batch when null.
    void Draw(CTVBatch* batch);

    TVec2 mPosition;
    TVec2 mDirection = TVec2(0, -1);
    TVec2 mOffset;
    float mDirectionAngle = -1.5707964f;
    float mSpeed = 1;
    float mEmitInterval = 0;
    float mParticleSpeed = 0;
    TColor mColor = TColor(1, 1, 1, 1);
    float mParticleLife = 500;
    TVec2 mParticleSize = TVec2(5, 5);
    TVec2 mParticleSizeIncrease;
    float mParticleSpin = 0.25f;
    TVec2 mSizeShift;
    float mParticleFadeIn = 0;
    float mColorVariation[4] = {0, 0, 0, 0};
    float mLifeVariation = 0;
    float mSpinVariation = 0;
    TVec2 mSizeVariation;
    float mLife = 2000;
    float mLifeLeft = 2000;
    bool mPulse = false;
    bool mRandomAngle = true;
    CTVShape* mVelocityShape = nullptr;
    CTVShape* mTrajectoryShape = nullptr;
    CTVShape* mSpawnShape = nullptr;
    unsigned mEmitType = kEmitRandomSpeed;
    std::vector<CTVEmitter*> mDeathEmitters;
    std::vector<std::unique_ptr<CTVParticle>> mParticles;
    unsigned mMaxParticles = 0;
    unsigned mLiveCount = 0;
    unsigned mFirstLive = 0, mLiveEnd = 0;
    float mSwingMax = 30, mSwingMin = -30, mSwingStep = 3, mSwingAngle = -30;
    int32_t mSwingSign = 1;
    TrajectoryType mTrajectoryType = kTrajectoryStraight;
    std::shared_ptr<CTVTexture> mTexture;
    std::unique_ptr<CTVBatch> mBatch;
    uint32_t mEmitTimer = 0;
    uint32_t mEmitCount = 1;
    bool mOneShot = false;
    uint32_t mPathSegment = 0;
    float mPathPosition = 0;
    float mPathStep = 0;
    unsigned mDeathSound = kNoDeathSound;
    void (*mOnStep)(CTVEmitter*) = nullptr;
    CTVFireworks* mOwner = nullptr;
    bool mUpdated = false;

private:
    void RecomputePathStep();
    // false when the pass of a one-shot path ended the tick.
    bool FollowPath();
    void Swing();
    void UpdateParticles(unsigned& budget);
    void Grow(unsigned budget);
    void InitializeParticle(unsigned slot);
    void AgeParticle(CTVParticle& p);
    // Hands the death emitters and the sound to the owner, which deletes this emitter.
    void Die();
};
