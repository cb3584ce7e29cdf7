// Fireworks windows on the engine screen: stepping and ending emitters, released death emitters,
// drawing order by texture, the generators' schedules and self-destruction.
#include "Torvane/runtime/fireworks.h"

#include <gtest/gtest.h>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "Torvane/runtime/soundid.h"
#include "randomscreen.h"
#include "sound/soundmanager.h"
#include "support/oggwriter.h"

namespace {

using FireworksTest = RandomScreenTest;

// Ticks by hand; false once the window has ended itself.
bool Tick(CTVFireworks* fw, int n)
{
    // Stops at the first false, so a window that has ended itself is not stepped again and n is
    // only an upper limit.
    for (int i = 0; i < n; ++i)
        if (!fw->OnTaskAnimate())
            return false;
    return true;
}

CTVFireworks* Adopted()
{
    // The adopted window is not deleted by the tests. Once it has ended itself, an Idle lets it
    // go, and from then on the pointer serves only as the argument of IsChild.
    CTVFireworks* fw = new CTVFireworks;
    AdoptChild(fw, true, nullptr);
    return fw;
}

TEST_F(FireworksTest, AWindowWithoutEmittersEndsOnItsFirstTick)
{
    CTVFireworks* fw = Adopted();
    EXPECT_TRUE(IsChild(fw));
    EXPECT_FALSE(Tick(fw, 1));
    Idle();
    EXPECT_FALSE(IsChild(fw));
}

TEST_F(FireworksTest, EmittersSharingATextureAreDrawnTogether)
{
    std::shared_ptr<CTVTexture> a = CTVTexture::Create(8, 8, false);
    std::shared_ptr<CTVTexture> b = CTVTexture::Create(8, 8, false);
    CTVFireworks fw;
    auto make = [](std::shared_ptr<CTVTexture> t) {
        CTVEmitter* e = new CTVEmitter;
        e->mTexture = t;
        return e;
    };
    EXPECT_EQ(fw.AddEmitter(make(a)), 0);
    EXPECT_EQ(fw.AddEmitter(make(b)), 1);
    EXPECT_EQ(fw.AddEmitter(make(a)), 2);
    EXPECT_EQ(fw.AddEmitter(make(nullptr)), 3);
    EXPECT_EQ(fw.AddEmitter(nullptr), -1);
    // Emitter 2 shares its texture with emitter 0 and is placed right before it, and the emitter
    // without a texture comes last here. Removing emitter 0 moves the later indices down by one,
    // so {2, 0, 1, 3} becomes {1, 0, 2}.
    EXPECT_EQ(fw.GetDrawOrder(), (std::vector<unsigned>{2, 0, 1, 3}));
    fw.RemoveEmitter(0u);
    EXPECT_EQ(fw.GetDrawOrder(), (std::vector<unsigned>{1, 0, 2}));
    // An index past the end and an emitter that was not added are both ignored, and the count
    // stays at 3. The stranger lives on the stack, so deleting it would be fatal.
    fw.RemoveEmitter(7u);
    CTVEmitter stranger;
    fw.RemoveEmitter(&stranger);
    EXPECT_EQ(fw.GetEmitterCount(), 3u);

}

TEST_F(FireworksTest, EachEmitterWithATextureDrawsItsParticles)
{
    std::shared_ptr<CTVTexture> t = CTVTexture::Create(8, 8, false);
    CTVFireworks fw;
    CTVEmitter* drawn = new CTVEmitter;
    drawn->mTexture = t;
    fw.AddEmitter(drawn);
    fw.AddEmitter(new CTVEmitter);
    // Both emitters are stepped alike and hold three particles each, so only the texture can make
    // the difference. Three particles of two triangles give the 6 below, and the untextured
    // emitter adds none.
    for (unsigned i = 0; i < fw.GetEmitterCount(); ++i)
        for (int k = 0; k < 3; ++k)
            fw.GetEmitter(i)->Update();
    Flush();
    fw.Draw();
    EXPECT_EQ(GetBatchTriangleCount(), 6u);
    SetDrawingOffset(0, 0);
}

TEST_F(FireworksTest, DyingEmittersReleaseTheirDeathEmittersInTheSamePass)
{
    CTVFireworks* fw = Adopted();
    CTVEmitter* parent = new CTVEmitter;
    // The parent lives two ticks and the child three. On the second tick the parent dies, and the
    // child takes its place in the list at the position the parent had reached.
    parent->mLife = parent->mLifeLeft = 32;
    parent->SetDirection(TVec2(5, 0));
    CTVEmitter* child = new CTVEmitter;
    child->mLife = child->mLifeLeft = 48;
    parent->AddDeathEmitter(child);
    fw->AddEmitter(parent);
    Tick(fw, 1);
    EXPECT_EQ(fw->GetEmitterCount(), 1u);
    Tick(fw, 1);
    ASSERT_EQ(fw->GetEmitterCount(), 1u);
    EXPECT_EQ(fw->GetEmitter(0), child);
    EXPECT_EQ(child->mPosition.x, 5);
    EXPECT_EQ(child->mLifeLeft, 32);  // stepped in the pass that released it
    EXPECT_TRUE(Tick(fw, 1));
    // The child has 16 ms left, so the window runs out of emitters within these two ticks.
    EXPECT_FALSE(Tick(fw, 2));
    Idle();
    EXPECT_FALSE(IsChild(fw));
}

TEST_F(FireworksTest, AFireworkRisesThenFlashesAndBursts)
{
    std::shared_ptr<CTVTexture> t = CTVTexture::Create(8, 8, false);
    CTVFireworks* fw = Adopted();
    CTVEmitter* rocket = fw->GenerateFireworks(TVec2(400, 550), t, t, t, t, 0);
    ASSERT_EQ(fw->GetEmitterCount(), 2u);
    // The flight time is copied because the rocket is gone after the loop below. That loop only
    // compares the pointer and does not follow it.
    float const flight = rocket->mLife;
    EXPECT_GE(flight, 2000);
    EXPECT_LE(flight, 3500);
    // Screen y grows downwards, so a negative direction rises.
    EXPECT_LT(rocket->mDirection.y, 0);
    int ticks = 0;
    // The limit of 300 ticks is 4800 ms, well beyond the longest flight of 3500.
    while (fw->GetEmitter(0) == rocket && ticks < 300) {
        Tick(fw, 1);
        ++ticks;
    }
    EXPECT_NEAR(ticks * 16, flight, 16);
    // The trail ends with the rocket; the flash and the burst are released where it died.
    ASSERT_EQ(fw->GetEmitterCount(), 2u);
    CTVEmitter* flash = fw->GetEmitter(0);
    CTVEmitter* burst = fw->GetEmitter(1);
    EXPECT_EQ(flash->mParticleSize.x, 600);
    EXPECT_EQ(flash->mLife, 100);
    // All 50 particles are out as soon as the burst is released, not one a tick as with a default
    // emitter.
    EXPECT_EQ(burst->mLiveCount, 50u);
    EXPECT_EQ(burst->mEmitType, kEmitFixedSpeed);
    EXPECT_LT(burst->mPosition.y, 550);
    EXPECT_EQ(burst->mPosition.x, flash->mPosition.x);
    EXPECT_EQ(burst->mPosition.y, flash->mPosition.y);
    // 1100 / 16 is cut to 68 ticks, or 1088 ms, by which time the flash and the last particles of
    // the burst must be over.
    EXPECT_FALSE(Tick(fw, 1100 / 16));
    Idle();
    EXPECT_FALSE(IsChild(fw));
}

TEST_F(FireworksTest, TheRocketsDeathPlaysItsSound)
{
    // Sound ids are shared by the whole program, so they are released before the test and again
    // after it to keep the tests apart.
    ReleaseSoundIds();
    std::string const path = platform.folder.Path() + "/bang.ogg";
    ASSERT_TRUE(WriteBytes(path, EncodeOgg(22050, 1, 22050)));
    unsigned const sound = GetSound(str(("::" + path).c_str()));
    ASSERT_NE(sound, 0u);
    CTVFireworks* fw = Adopted();
    CTVEmitter* rocket = fw->GenerateFireworks(TVec2(400, 550), nullptr, nullptr, nullptr, nullptr, sound);
    // Stops just short of the rocket's death, whatever life it was given. A life of 2000 ms makes
    // 124 ticks, 1984 ms, with no stream yet; the two ticks that follow reach 2016 ms and must
    // start the sound.
    Tick(fw, int(rocket->mLife / 16) - 1);
    EXPECT_EQ(platform.manager->StreamCount(), 0u);
    Tick(fw, 2);
    EXPECT_EQ(platform.manager->StreamCount(), 1u);
    ReleaseSoundIds();
}

TEST_F(FireworksTest, APathFollowerLaysOnePassAndFades)
{
    CTVShape* shape = new CTVShape;
    shape->AddSegment(fSegment(TVec2(0, 0), TVec2(200, 0)));
    shape->AddSegment(fSegment(TVec2(200, 0), TVec2(200, 200)));
    shape->AddSegment(fSegment(TVec2(200, 200), TVec2(0, 200)));
    CTVFireworks* fw = Adopted();
    CTVEmitter* e = fw->GeneratePathFollower(TVec2(5, 5), 10, CTVTexture::Create(8, 8, false), shape,
                                             TColor(1, 1, 0, 1));
    // Three segments at 0.04 a tick mean a pass of 75 particles. Cutting the pool to 50 raises the
    // step to 0.06, so the path is still covered exactly once, in 50 ticks.
    EXPECT_FLOAT_EQ(e->mPathStep, 0.04f);
    e->SetMaxParticles(50);
    EXPECT_FLOAT_EQ(e->mPathStep, 0.06f);
    int ticks = 0;
    // mLife turns 0 when the pass is complete, while the particles already laid are still fading.
    // The emitter is therefore still in the window and can be read here.
    while (e->mLife != 0 && ticks < 200) {
        Tick(fw, 1);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 50, 1);
    EXPECT_FALSE(Tick(fw, 1100 / 16));
    Idle();
    EXPECT_FALSE(IsChild(fw));
}

TEST_F(FireworksTest, GeneratorsBuildWhatTheySay)
{
    CTVFireworks fw;
    CTVEmitter* star = fw.GenerateStar(10, 20, 16, nullptr);
    // A negative life marks an emitter that does not run out by itself, which suits a star that
    // stays and pulses with its single particle.
    EXPECT_LT(star->mLife, 0);
    EXPECT_EQ(star->mMaxParticles, 1u);
    EXPECT_TRUE(star->mPulse);
    CTVEmitter* explosion = fw.GenerateExplosion(TVec2(5, 5), 8, nullptr);
    EXPECT_TRUE(explosion->mOneShot);
    EXPECT_EQ(explosion->mMaxParticles, 30u);
    CTVEmitter* fire = fw.GenerateFire(TVec2(100, 100), TVec2(-20, 0), TVec2(20, 0), 50, nullptr);
    EXPECT_EQ(fire->mSpawnShape->GetSegmentCount(), 2u);
    EXPECT_FLOAT_EQ(fire->mParticleSpeed, 2);
    // With a start, an end and a step count the fire also travels: the way from (0, 0) to (300, 0)
    // is cut into 15 segments.
    CTVEmitter* moving = fw.GenerateFire(TVec2(0, -10), TVec2(-5, 0), TVec2(5, 0), 20, nullptr, TVec2(0, 0),
                                         TVec2(300, 0), 15);
    EXPECT_EQ(moving->mTrajectoryType, kTrajectoryPath);
    EXPECT_EQ(moving->mTrajectoryShape->GetSegmentCount(), 15u);
    // Without a shape there is no path to follow, so the emitter comes back with no life. It is
    // still added to the window, which is why the count below is 5 and the result can be used
    // without a null check.
    CTVEmitter* none = fw.GeneratePathFollower(TVec2(0, 0), 5, nullptr, nullptr, TColor(1, 1, 1, 1));
    EXPECT_EQ(none->mLife, 0);
    EXPECT_EQ(fw.GetEmitterCount(), 5u);

    // Particles of a fire rise from its line.
    for (int i = 0; i < 10; ++i)
        fire->Update();
    // The fire was stepped directly, not through the window, so the other emitters stay as they
    // were built. Upward is negative y again.
    for (unsigned i = 0; i < fire->mLiveCount; ++i)
        EXPECT_LT(fire->mParticles[i]->mVelocity.y, 0);
}

} // namespace
