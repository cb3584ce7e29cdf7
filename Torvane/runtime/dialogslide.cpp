// How a sliding dialog moves: one step of its slide in or out along a direction, with the bounce.
#include "dialogslide.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves a dialog's corner one tick at a time along a single axis, until it rests on its target or
// has left the screen. PopIn and PopOut copy the resting direction, speed and target into the
// current leg, and Step moves the corner by that copy. A bouncing slide in takes two legs, one
// past the target and a slower one back.
bool Horizontal(DialogDirection d) { return d == kDialogRight || d == kDialogLeft; }

DialogDirection Reversed(DialogDirection d)
{
    switch (d) {
    case kDialogRight: return kDialogLeft;
    case kDialogLeft: return kDialogRight;
    case kDialogDown: return kDialogUp;
    default: return kDialogDown;
    }
}

} // namespace

void CTVDialogSlide::SetTarget(float target) { mTarget = std::round(target); }

// A tenth of the size along the motion, in whole design units, signed as the motion.
float CTVDialogSlide::Overshoot(DialogDirection d) const
{
    unsigned const tenth = unsigned(Horizontal(d) ? mSize.x : mSize.y) / 10;
    return d == kDialogRight || d == kDialogDown ? float(tenth) : -float(tenth);
}

void CTVDialogSlide::PopIn(TVec2 const& size)
{
    mSize = size;
    mLegDirection = mDirection;
    mLegSpeed = mSpeed;
    mLegTarget = mTarget;
    // A dialog 205 wide sliding right to 100 aims first at 120, since 205 / 10 is 20 in whole
    // numbers; sliding left it aims at 80.
    if (mBounce)
        mLegTarget += Overshoot(mDirection);
    mPoppingIn = true;
    mPoppingOut = false;
    mReturning = false;
}

void CTVDialogSlide::PopOut()
{
    mLegDirection = mDirection;
    mLegSpeed = mSpeed;
    mLegTarget = mTarget;
    mPoppingOut = true;
    mPoppingIn = false;
    mReturning = false;
}

CTVDialogSlide::EStep CTVDialogSlide::Step(TVec2& pos, TVec2 const& size, TVec2 const& screen)
{
    float const s = float(mLegSpeed);
    if (mPoppingOut) {
        float limit = 0;
        switch (mLegDirection) {
        case kDialogRight: pos.x = std::min(pos.x + s, limit = screen.x); break;
        case kDialogLeft: pos.x = std::max(pos.x - s, limit = -size.x); break;
        case kDialogDown: pos.y = std::min(pos.y + s, limit = screen.y); break;
        case kDialogUp: pos.y = std::max(pos.y - s, limit = -size.y); break;
        }
        // min and max return the limit itself once it is reached, so the exact float comparison
        // holds.
        if ((Horizontal(mLegDirection) ? pos.x : pos.y) != limit)
            return kSliding;
        mPoppingOut = false;
        return kGone;
    }
    if (!mPoppingIn)
        return kResting;
    float& c = Horizontal(mLegDirection) ? pos.x : pos.y;
    if (mLegDirection == kDialogRight || mLegDirection == kDialogDown)
        c = std::trunc(std::min(mLegTarget, c + s));
    else
        c = std::trunc(std::max(mLegTarget, c - s));
    if (c != mLegTarget)
        return kSliding;
    // The first arrival of a bounce is at the overshoot point. From 120 at speed 12 the dialog
    // comes back at 3 a tick, reaching 100 in seven ticks; mReturning makes that arrival the last.
    if (mBounce && !mReturning) {
        // A speed under 4 would never bring the dialog back.
        mLegSpeed = std::max(1u, mLegSpeed / 4);
        mReturning = true;
        mLegDirection = Reversed(mLegDirection);
        mLegTarget = mTarget;
        return kSliding;
    }
    // The return leg changed direction and speed, so the getters need the resting values put back.
    mLegDirection = mDirection;
    mLegSpeed = mSpeed;
    mReturning = false;
    mPoppingIn = false;
    return kArrived;
}
