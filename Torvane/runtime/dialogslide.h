// How a sliding dialog moves: one step of its slide in or out along a direction, with the bounce.
#pragma once

#include "core/vec.h"

// The direction of motion, for sliding in and out alike.
enum DialogDirection : unsigned { kDialogRight = 0, kDialogLeft = 1, kDialogDown = 2, kDialogUp = 3 };

class CTVDialogSlide {
public:
    enum EStep { kResting, kSliding, kArrived, kGone };

    explicit CTVDialogSlide(bool bounce) : mBounce(bounce) {}

    // The resting values; a slide under way keeps the ones it started with.
    void SetDirection(DialogDirection d) { mDirection = d; }
    void SetSpeed(unsigned speed) { mSpeed = speed; }
    // Kept whole: a slide in stops only on its target exactly.
    void SetTarget(float target);

    // size is the dialog's width and height in design units.
    void PopIn(TVec2 const& size);
    void PopOut();
    bool IsPoppingIn() const { return mPoppingIn; }
    bool IsPoppingOut() const { return mPoppingOut; }
    bool IsReturning() const { return mReturning; }
    bool IsMoving() const { return mPoppingIn || mPoppingOut; }

    // One tick: moves pos, a corner in design units, within a screen of screen design units.
    // kArrived ends a slide in, kGone a slide out.
    EStep Step(TVec2& pos, TVec2 const& size, TVec2 const& screen);

    DialogDirection GetDirection() const { return mLegDirection; }
    unsigned GetSpeed() const { return mLegSpeed; }
    float GetTarget() const { return mLegTarget; }

private:
    float Overshoot(DialogDirection d) const;

    bool mBounce;
    DialogDirection mDirection = kDialogRight;
    unsigned mSpeed = 12;
    float mTarget = 0;

    // The leg under way: a bounce turns round at a quarter of the speed.
    DialogDirection mLegDirection = kDialogRight;
    unsigned mLegSpeed = 12;
    float mLegTarget = 0;
    TVec2 mSize;
    bool mPoppingIn = false;
    bool mPoppingOut = false;
    bool mReturning = false;
};
