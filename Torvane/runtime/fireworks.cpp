// Fireworks windows: own particle emitters, step each once a tick, draw them grouped by texture,
// and build ready-made stars, fires, path followers, explosions and whole fireworks.
#include "fireworks.h"

#include <algorithm>
#include <initializer_list>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/enginerandom.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "platform/platform.h"
#include "windows/windowmanager.h"

namespace {

// Owns a list of particle emitters, steps them once per animation tick and draws those with a
// texture through one shared batch. The emitters sit in order of arrival, while a second list of
// indices into them keeps equal textures together for drawing, and adding or removing has to
// change both. An emitter may die or release others inside its own update, so both operations also
// raise a flag that makes the tick start its scan again. The generators set an emitter's texture
// before adding it, since its place in the drawing order is chosen at that moment.
bool SameTexture(CTVEmitter const* a, CTVEmitter const* b)
{
    return a->mTexture && b->mTexture && a->mTexture->texture == b->mTexture->texture;
}

CTVShape* Segments(std::initializer_list<fSegment> segments)
{
    CTVShape* shape = new CTVShape;
    for (fSegment const& s : segments)
        shape->AddSegment(s);
    return shape;
}

// A straight line cut into equal steps.
CTVShape* StraightPath(TVec2 from, TVec2 to, unsigned steps)
{
    CTVShape* shape = new CTVShape;
    for (unsigned i = 0; i < steps; ++i) {
        // Four steps from (0, 0) to (100, 0) give pieces 0 to 25, 25 to 50, 50 to 75 and 75 to
        // 100. Zero steps skip the loop and yield an empty shape.
        float const a = float(i) / float(steps), b = float(i + 1) / float(steps);
        shape->AddSegment(fSegment(TVec2(from.x + (to.x - from.x) * a, from.y + (to.y - from.y) * a),
                                   TVec2(from.x + (to.x - from.x) * b, from.y + (to.y - from.y) * b)));
    }
    return shape;
}

// mLifeLeft is the countdown and mLife the mode: a negative value runs without a time limit, and 0
// for both makes the first Update end the emitter.
void SetLife(CTVEmitter* e, float life) { e->mLife = e->mLifeLeft = life; }

TColor RandomGrey() { return TColor(EngineRandom(), EngineRandom(), EngineRandom(), 1); }

void SetFlames(CTVEmitter* e, TVec2 const& a, TVec2 const& b, float size, std::shared_ptr<CTVTexture> t)
{
    e->mTexture = std::move(t);
    e->mSpawnShape = Segments({fSegment(a, b), fSegment(b, a)});
    e->mEmitType = kEmitVelocityShape;
    e->SetDirection(TVec2(0, 0));
    SetLife(e, -1);
    e->SetMaxParticles(100);
    e->mColor = TColor(1, 0.5f, 0.25f, 1);
    e->SetParticleColorVariation(15, 15, 15, 0);
    e->mParticleLife = 1000;
    e->SetParticleSize(size);
    e->mSizeVariation = TVec2(0.25f, 0.25f);
    e->SetParticleSizeIncrease(-0.5f);
}

} // namespace

void* CTVFireworksDynamicCreate() { return static_cast<TWindow*>(new CTVFireworks); }

intptr_t CTVFireworks::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVFireworksDynamicCreate);
    return id;
}

bool CTVFireworks::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVFireworks::CTVFireworks() = default;

CTVFireworks::~CTVFireworks()
{
    for (CTVEmitter* e : mEmitters)
        delete e;
}

int CTVFireworks::AddEmitter(CTVEmitter* e)
{
    if (!e)
        return -1;
    e->mOwner = this;
    unsigned const index = unsigned(mEmitters.size());
    auto place = mDrawOrder.end();
    if (e->mTexture) {
        // The search runs from the back and base() points one past its hit, so the new index goes
        // just before the last emitter of the same texture: with A0, A1, B2 in order, a new A3
        // gives A0, A3, A1, B2. Without a match it goes to the end.
        auto const same = std::find_if(mDrawOrder.rbegin(), mDrawOrder.rend(),
                                       [&](unsigned i) { return SameTexture(mEmitters[i], e); });
        if (same != mDrawOrder.rend())
            place = std::prev(same.base());
    }
    mDrawOrder.insert(place, index);
    mEmitters.push_back(e);
    mListChanged = true;
    return int(index);
}

void CTVFireworks::RemoveEmitter(unsigned index)
{
    if (index >= mEmitters.size())
        return;
    delete mEmitters[index];
    mEmitters.erase(mEmitters.begin() + index);
    mDrawOrder.erase(std::remove(mDrawOrder.begin(), mDrawOrder.end(), index), mDrawOrder.end());
    // Emitters above the erased one have moved down. Removing 1 from the order 0, 2, 1 leaves 0,
    // 2, which becomes 0, 1. An index returned by AddEmitter is stale after such a shift.
    for (unsigned& i : mDrawOrder)
        if (i > index)
            --i;
    mListChanged = true;
}

void CTVFireworks::RemoveEmitter(CTVEmitter* e)
{
    auto const found = std::find(mEmitters.begin(), mEmitters.end(), e);
    if (found != mEmitters.end())
        RemoveEmitter(unsigned(found - mEmitters.begin()));
}

bool CTVFireworks::OnTaskAnimate()
{
    CTVWindow::OnTaskAnimate();
    for (CTVEmitter* e : mEmitters)
        e->mUpdated = false;
    // Emitters may die or release others while updating: start again, skipping those done.
    for (size_t i = 0; i < mEmitters.size();) {
        CTVEmitter* e = mEmitters[i];
        if (e->mUpdated) {
            ++i;
            continue;
        }
        e->mUpdated = true;
        // The emitter may have been deleted when this returns, so e is not used again. Emitters
        // released meanwhile still have mUpdated false and get their first update in this same
        // tick.
        e->Update();
        if (mListChanged) {
            mListChanged = false;
            i = 0;
        }
    }
    if (mEmitters.empty() && mDestroyWhenEmpty) {
        DestroyThisPtr(this);
        return false;
    }
    for (CTVEmitter* e : mEmitters)
        mBatch.AllocateBuffer(e->mMaxParticles);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void CTVFireworks::Draw()
{
    SetDrawPosition();
    for (unsigned i : mDrawOrder) {
        CTVEmitter* e = mEmitters[i];
        if (!e->mTexture)
            continue;
        mBatch.BeginBatch(e->mTexture);
        e->Draw(&mBatch);
        mBatch.EndBatch();
    }
}

CTVEmitter* CTVFireworks::GenerateStar(float x, float y, float size, std::shared_ptr<CTVTexture> t)
{
    CTVEmitter* e = new CTVEmitter;
    e->mTexture = std::move(t);
    e->mPosition = TVec2(x, y);
    e->mEmitType = kEmitRandomSpeed;
    e->mParticleSpeed = 0;
    e->SetDirection(TVec2(0, 0));
    SetLife(e, -1);
    e->SetMaxParticles(1);
    e->mColor = TColor(0.6f, 0.6f, 0.6f, 1);
    e->SetParticleColorVariation(50, 50, 50, 0);
    e->mParticleLife = 10000;
    // A variation of 1 gives a factor from 0 to 2, so a new particle lasts from 0 to 20000. The
    // single slot is refilled when its particle dies, with a newly drawn colour and size.
    e->mLifeVariation = 1;
    e->SetParticleSize(size);
    e->mSizeVariation = TVec2(0.25f, 0.25f);
    e->SetParticleSizeIncrease(0);
    e->mPulse = true;
    AddEmitter(e);
    return e;
}

CTVEmitter* CTVFireworks::GenerateExplosion(TVec2 const& position, float size, std::shared_ptr<CTVTexture> t)
{
    CTVEmitter* e = new CTVEmitter;
    e->mTexture = std::move(t);
    e->mPosition = position;
    e->mEmitType = kEmitRandomSpeed;
    e->mParticleSpeed = 1;
    SetLife(e, 2000);
    e->SetMaxParticles(30);
    e->mColor = TColor(1, 0.5f, 0, 1);
    e->SetParticleColorVariation(50, 50, 50, 0);
    e->mParticleLife = 1500;
    e->SetParticleSize(size);
    e->mSizeVariation = TVec2(0.25f, 0.25f);
    e->SetDirection(TVec2(0, 0));
    // With the default of one particle per tick the 30 slots fill in 30 ticks and are not
    // refilled.
    e->mOneShot = true;
    AddEmitter(e);
    return e;
}

CTVEmitter* CTVFireworks::GenerateFire(TVec2 const& position, TVec2 const& a, TVec2 const& b, float size,
                                       std::shared_ptr<CTVTexture> t)
{
    CTVEmitter* e = new CTVEmitter;
    SetFlames(e, a, b, size, std::move(t));
    e->mPosition = position;
    e->mVelocityShape = Segments({fSegment(TVec2(-0.5f, -1), TVec2(0.5f, -1))});
    e->mParticleSpeed = size / 25;
    AddEmitter(e);
    return e;
}

CTVEmitter* CTVFireworks::GenerateFire(TVec2 const& offset, TVec2 const& a, TVec2 const& b, float size,
                                       std::shared_ptr<CTVTexture> t, TVec2 from, TVec2 to, unsigned steps)
{
    CTVEmitter* e = new CTVEmitter;
    SetFlames(e, a, b, size, std::move(t));
    e->mOffset = offset;
    e->mPosition = from;
    e->mVelocityShape = Segments({fSegment(TVec2(-1, -1), TVec2(1, -1))});
    e->mParticleSpeed = 1;
    e->SetTrajectoryShape(StraightPath(from, to, steps));
    // With 100 slots the path takes about 100 ticks, however many steps it is cut into. The
    // emitter is not one-shot and has no time limit, so it starts again at from until it is
    // removed.
    e->SetTrajectoryType(kTrajectoryPath);
    AddEmitter(e);
    return e;
}

CTVEmitter* CTVFireworks::GeneratePathFollower(TVec2 const& offset, float size, std::shared_ptr<CTVTexture> t,
                                               CTVShape* shape, TColor const& colour)
{
    CTVEmitter* e = new CTVEmitter;
    e->mTexture = std::move(t);
    e->SetTrajectoryShape(shape);
    // The shape already belongs to the emitter here. Without a path to follow, the emitter gets
    // life 0 and is deleted on its first update, so the returned pointer is good only until then.
    if (!shape || shape->GetSegmentCount() == 0) {
        SetLife(e, 0);
        AddEmitter(e);
        return e;
    }
    e->SetTrajectoryType(kTrajectoryPath);
    e->mOffset = offset;
    SetLife(e, 500000);
    e->mEmitType = kEmitRandomSpeed;
    e->mParticleSpeed = 0.5f;
    // Setting the pool size also recomputes the path step: 75 slots give a pass of about 75 ticks,
    // and at one particle a tick the trail covers the whole path.
    e->SetMaxParticles(75);
    e->mColor = colour;
    e->SetParticleColorVariation(50, 50, 50, 0);
    e->mParticleLife = 1000;
    e->SetParticleSize(size);
    e->mSizeVariation = TVec2(0.25f, 0.25f);
    e->SetParticleSizeIncrease(0.5f);
    e->SetDirection(TVec2(0, 0));
    e->mOneShot = true;
    AddEmitter(e);
    return e;
}

CTVEmitter* CTVFireworks::GenerateFireworks(TVec2 const& position, std::shared_ptr<CTVTexture> rocketTexture,
                                            std::shared_ptr<CTVTexture> trailTexture,
                                            std::shared_ptr<CTVTexture> flashTexture,
                                            std::shared_ptr<CTVTexture> burstTexture, unsigned sound)
{
    bool const swing = TPlatform::GetInstance()->Rand() & 1;
    float const life = EngineRandom() * 1500 + 2000;
    TVec2 const direction(0, -2 * EngineRandom() - 1);
    // Rocket and trail share start, direction, life and swing, so they stay together. With a draw
    // of 0.5 for both, life is 2750 and the vertical step -2; death comes on the 172nd tick, after
    // 171 moves or 342 units on a straight flight.
    auto fly = [&](CTVEmitter* e) {
        e->SetDirection(direction);
        e->mPosition = position;
        SetLife(e, life);
        if (swing) {
            e->SetTrajectoryType(kTrajectorySwing);
            e->mSwingStep = 2;
        }
    };

    CTVEmitter* rocket = new CTVEmitter;
    rocket->mTexture = std::move(rocketTexture);
    rocket->SetParticleSize(EngineRandom() * 100);
    rocket->mEmitInterval = 0;
    rocket->mColor = RandomGrey();
    rocket->mParticleLife = 0;
    fly(rocket);
    rocket->mDeathSound = sound;

    CTVEmitter* trail = new CTVEmitter;
    trail->mTexture = std::move(trailTexture);
    trail->SetParticleSize(EngineRandom() * 20 + 16);
    trail->mEmitInterval = 20;
    trail->mParticleLife = 1000;
    trail->mColor = RandomGrey();
    trail->mEmitType = kEmitRandomSpeed;
    trail->mParticleSpeed = 0.3f;
    fly(trail);

    CTVEmitter* flash = new CTVEmitter;
    flash->mTexture = std::move(flashTexture);
    flash->SetParticleSize(600);
    flash->SetMaxParticles(1);
    flash->mEmitInterval = 0;
    flash->mParticleLife = 100;
    SetLife(flash, 100);
    flash->SetDirection(TVec2(0, 0));

    CTVEmitter* burst = new CTVEmitter;
    burst->mTexture = std::move(burstTexture);
    burst->SetParticleSize(40);
    burst->mSizeVariation = TVec2(1.5f, 1.5f);
    burst->SetMaxParticles(50);
    burst->mEmitCount = 50;
    burst->mEmitInterval = 0;
    burst->mParticleSpeed = 1.25f;
    burst->mColor = RandomGrey();
    float const v = EngineRandom() * 20;
    burst->SetParticleColorVariation(v, v, v, 0);
    burst->mParticleLife = 1000;
    SetLife(burst, 1000);
    burst->mEmitType = kEmitFixedSpeed;
    burst->SetDirection(TVec2(0, 0));

    // Until the rocket dies it owns both, and its destructor deletes them if the window closes
    // early. Die gives them the rocket's last position, which is why none is set above.
    rocket->AddDeathEmitter(flash);
    rocket->AddDeathEmitter(burst);
    AddEmitter(rocket);
    AddEmitter(trail);
    return rocket;
}
