// The picture widget's animation tick: frames, the path or the scaling and rotation, then alpha.
#include <algorithm>
#include <cmath>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/shape.h"
#include "windows/windowmanager.h"

namespace {

// Advances a picture by one tick of its window animation. After the base class refreshes the
// bounds, the frame moves, then either the path or the scaling and rotation run, then the alpha,
// and the screen is marked for redraw. A path shuts out the transformations for as long as it is
// set. The callbacks run in the middle of the tick, once the state they report is stored, and the
// later steps still follow them.
constexpr float kFlashStep = 0.075f;

// Window coordinates from motion maths; a runaway value must not reach an integer conversion.
int Whole(float v)
{
    // The negated test also catches NaN, which becomes 0, while anything at or below -1e9 becomes
    // -1000000000.
    if (!(v > -1e9f))
        return v != v ? 0 : -1000000000;
    return int(std::min(v, 1e9f));
}

// Moves value one signed step toward target, never past it; true when it moved.
bool StepToward(float& value, float target, float step)
{
    const float before = value;
    if (target > value)
        value = std::min(value + step, target);
    // The step must carry the sign of its direction: from 10 to 4 with -4 the value goes to 6,
    // then 4, then stays.
    if (value > target)
        value = std::max(value + step, target);
    return value != before;
}

// Around the circle, in degrees.
float AngleDistance(float a, float b)
{
    // The shorter way round counts: 350 and 10 differ by 340, so the result is 20.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace

bool CTVImage::OnTaskAnimate()
{
    CTVWindow::OnTaskAnimate();
    if (!mSheet->GetImage())
        return true;
    StepFrames();
    if (mTrajectory)
        FollowTrajectory();
    else
        StepTransformations();
    StepAlpha();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void CTVImage::StepFrames()
{
    if (mSheet->GetPatternCount() < 2 || !mAnimating)
        return;
    const float count = float(mSheet->GetPatternCount());
    if (mLooping) {
        // floor, not trunc: a backward loop wraps from frame 0 to the last frame.
        mFrame += mSpeed;
        // With 8 frames, a step of -0.25 from frame 0 gives -0.25 + 8 = 7.75.
        mFrame -= count * std::floor(mFrame / count);
        // A tiny negative frame can round to exactly count after the wrap, and NaN fails this test
        // too; both restart at 0.
        if (!(mFrame < count))
            mFrame = 0;
        return;
    }
    // The step is taken inside the condition, so a frame already at its end neither moves nor
    // reports the end again. With 8 frames and a speed of 0.5, frame 6.5 becomes 7 and ends.
    const bool ended = mSpeed > 0 ? mFrame < count - 1 && (mFrame += mSpeed) >= count - 1
                                  : mFrame > 0 && (mFrame += mSpeed) <= 0;
    if (!ended)
        return;
    // Cleared before the callback, so that a callback which starts the animation again is not
    // undone.
    mAnimating = false;
    if (mOnAnimationEnd)
        mOnAnimationEnd();
}

float CTVImage::LimitHeading(float heading) const
{
    const float lo = mAngleMinimum, hi = mAngleMaximum;
    // When the minimum is not below the maximum the range runs through 0: 300 to 60 allows 350 and
    // 20. A heading of 100 is then 160 from 300 and 40 from 60, so it becomes 60.
    const bool allowed = lo < hi ? heading >= lo && heading <= hi : heading >= lo || heading <= hi;
    if (allowed)
        return heading;
    return AngleDistance(heading, lo) < AngleDistance(heading, hi) ? lo : hi;
}

void CTVImage::FollowTrajectory()
{
    const unsigned segments = mTrajectory->GetSegmentCount();
    if (segments == 0)
        return;
    TVec2 p;
    mTrajectory->GetPosition(mTrajectoryStep, mTrajectoryPosition, p);
    const float halfHeight = float(GetWindowHeight()) * 0.5f;
    if (mOriented) {
        const fSegment s = mTrajectory->GetSegment(mTrajectoryStep);
        // Screen y grows downward, so dy is turned round to make angles run counterclockwise. A
        // segment going right gives a quarter turn for a, which lifts the centre straight up by d,
        // at right angles to the path.
        const float dx = s.end.x - s.start.x, dy = s.start.y - s.end.y;
        float a = std::atan2(dy, dx) + 1.5707963705062866f;
        if (a > 3.1415927f)
            a -= 6.2831855f;
        const float d = halfHeight - mTrajectoryOffset;
        p.x += std::cos(a) * d;
        p.y -= std::sin(a) * d;
        float heading = std::atan2(dy, dx) * 57.2957763671875f;
        if (heading < 0)
            heading += 360;
        mRotation = 90 - LimitHeading(heading);
    } else {
        p.y -= halfHeight - mTrajectoryOffset;
    }
    SetWindowPos(Whole(p.x - float(GetWindowWidth()) * 0.5f), Whole(p.y - halfHeight));

    // A segment of no length is passed at once.
    const float length = mTrajectory->GetSegmentLength(mTrajectoryStep);
    float passed = 1;
    if (length > 0) {
        // Scaling by the longest segment keeps the speed even along the path: at 0.01 with a
        // longest length of 400, a segment of 200 advances 0.02 a tick.
        mTrajectoryPosition += mTrajectorySpeed * mTrajectory->GetLongestLength() / length;
        if (!std::isfinite(mTrajectoryPosition))
            mTrajectoryPosition = 0;
        if (!(mTrajectoryPosition > 1))
            return;
        passed = std::trunc(mTrajectoryPosition);
        mTrajectoryPosition -= passed;
    } else {
        mTrajectoryPosition = 0;
    }
    // The fmod bounds the count before the integer conversion: step 4 of 5 with 7 passed gives 4 +
    // 2 = 6, so step 1.
    mTrajectoryStep = unsigned((float(mTrajectoryStep) + std::fmod(passed, float(segments)))) % segments;
    const unsigned serial = mTrajectorySerial;
    if (mOnTrajectoryStep)
        mOnTrajectoryStep();
    // A callback that set a new path keeps it.
    if (serial == mTrajectorySerial && mTrajectoryStep == 0 && mOneShot) {
        // The image owns its path; with the pointer cleared, the next tick goes to
        // StepTransformations.
        delete mTrajectory;
        mTrajectory = nullptr;
    }
}

void CTVImage::StepTransformations()
{
    const bool wasTransforming = mTransforming;
    mTransforming = false;
    // Unlike the steps given to StepToward, mRotationStep is a plain amount, added on the way up
    // and subtracted on the way down.
    if (mRotationTarget > mRotation) {
        mRotation = std::min(mRotation + mRotationStep, mRotationTarget);
        mTransforming = true;
    }
    if (mRotation > mRotationTarget) {
        mRotation = std::max(mRotation - mRotationStep, mRotationTarget);
        mTransforming = true;
    }
    bool scaled = StepToward(mCentre.x, mCentreTarget.x, mCentreStep.x);
    // The call stands before the "or", so each value still moves when an earlier one already has.
    scaled = StepToward(mCentre.y, mCentreTarget.y, mCentreStep.y) || scaled;
    scaled = StepToward(mHalfSize.x, mHalfSizeTarget.x, mHalfSizeStep.x) || scaled;
    scaled = StepToward(mHalfSize.y, mHalfSizeTarget.y, mHalfSizeStep.y) || scaled;
    if (scaled) {
        SetWindowPos(Whole(mCentre.x - mHalfSize.x), Whole(mCentre.y - mHalfSize.y));
        SetWindowSize(unsigned(Whole(std::max(2 * mHalfSize.x, 0.0f))), unsigned(Whole(std::max(2 * mHalfSize.y, 0.0f))));
        mTransforming = true;
    }
    // The end is reported on the first tick in which nothing moved, one after the last step.
    if (wasTransforming && !mTransforming && mOnTransformationEnd)
        mOnTransformationEnd();
}

void CTVImage::StepAlpha()
{
    if (mFadeDirection == 0)
        return;
    float a = alpha;
    if (mFlashing) {
        a += float(mFadeDirection) * kFlashStep;
        if (a <= 0) {
            a = 0;
            mFadeDirection = -mFadeDirection;
        }
        if (a >= 1) {
            a = 1;
            mFadeDirection = -mFadeDirection;
        }
    } else {
        a += float(mFadeDirection) * mFadeSpeed;
        if (a >= 1) {
            a = 1;
            mFadeDirection = 0;
        }
        if (a <= 0) {
            a = 0;
            mFadeDirection = 0;
        }
    }
    SetAlpha(a);
}
