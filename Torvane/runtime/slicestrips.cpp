// The strips of a sliced transition: their offsets along the motion, the overshoot and bounce
// back on entry, and where each strip of the two pictures lies in a frame.
#include "slicestrips.h"

#include <algorithm>

namespace {

// Tracks a signed offset per strip and turns it into the spans to paint. Start sets the strips out
// on the side they come from, Step moves them by fixed amounts, and Spans only reads their state.
// Entering strips run past 0 to the overshoot, land and come back; leaving strips end at 0
// directly. The direction has to be set before Start and kept until the strips are done.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

} // namespace

void CTVSliceStrips::SetCount(unsigned n)
{
    mOffsets.assign(n, 0);
    mLanded.assign(n, false);
}

bool CTVSliceStrips::Start(float delay, float screen)
{
    std::fill(mLanded.begin(), mLanded.end(), false);
    if (mDirection > kSlicesUpRightFirst)
        return false;
    float const sign = Rising(mDirection) ? -1 : 1;
    // For a screen of 800 and a delay of 0.333, rising offsets begin at about -800, -1066 and
    // -1333; falling ones are positive.
    for (size_t i = 0; i < mOffsets.size(); ++i)
        mOffsets[i] = sign * (screen + float(i) * delay * screen);
    return true;
}

bool CTVSliceStrips::Step(bool entering)
{
    bool const rising = Rising(mDirection);
    float const s = float(mSpeed), b = float(mBounceBackSpeed);
    float const stop = entering ? (rising ? mOvershoot : -mOvershoot) : 0;
    bool running = false;
    for (unsigned i = 0; i < mOffsets.size(); ++i) {
        float& o = mOffsets[i];
        if (mLanded[i]) {
            if (o != 0) {
                o = rising ? std::max(o - b, 0.0f) : std::min(o + b, 0.0f);
                // Callbacks run inside the loop while o refers into the vector, so they must not
                // change the strip count.
                if (o == 0 && mOnSliceBouncedBack)
                    mOnSliceBouncedBack(i);
            }
        } else {
            // At the default speeds a strip entering from -800 lands at 100 after 45 steps and is
            // back at 0 after 13 more.
            o = rising ? std::min(o + s, stop) : std::max(o - s, stop);
            if (entering && o == stop) {
                mLanded[i] = true;
                if (mOnSliceLand)
                    mOnSliceLand(i);
            }
        }
        // An entering strip can stand exactly at 0 on its way to the overshoot, so an offset of 0
        // alone does not mean it is done.
        running = running || o != 0 || (entering && !mLanded[i]);
    }
    return running;
}

unsigned CTVSliceStrips::Pattern(unsigned i) const
{
    // With five strips, odd directions map 0 to 4 and 4 to 0.
    return mDirection % 2 == 0 ? i : GetCount() - 1 - i;
}

CTVStripSpans CTVSliceStrips::Spans(unsigned i, bool entering, float L, float S) const
{
    float const o = mOffsets[i];
    CTVStripSpans spans;
    if (Rising(mDirection)) {
        if (entering) {
            spans.dialog = true;
            spans.dialogFrom = o, spans.dialogTo = o + L;
            spans.dialogAlpha = mFade && !mLanded[i] ? Clamp01((L + o) / L) : 1;
            spans.background = mPush && o >= -L;
            spans.backgroundFrom = o + L, spans.backgroundTo = o + L + S;
        } else {
            spans.background = mPush;
            spans.backgroundFrom = o, spans.backgroundTo = o + S;
            spans.dialog = true;
            // The dialog strip stays put until the offset is within L, then slides out: with L =
            // 400 and an offset of -100 it spans 300 to 700, at alpha 0.25 when fading.
            bool const leaving = o >= -L;
            spans.dialogFrom = leaving ? L + o : 0, spans.dialogTo = leaving ? 2 * L + o : L;
            spans.dialogAlpha = mFade && leaving ? Clamp01(-o / L) : 1;
        }
    } else {
        if (entering) {
            spans.dialog = true;
            spans.dialogFrom = o, spans.dialogTo = o + L;
            spans.dialogAlpha = mFade && !mLanded[i] ? Clamp01((L - o) / L) : 1;
            spans.background = mPush && o <= L;
            spans.backgroundFrom = o - S, spans.backgroundTo = o;
        } else {
            spans.background = mPush;
            spans.backgroundFrom = o, spans.backgroundTo = o + S;
            spans.dialog = true;
            bool const leaving = o <= L;
            spans.dialogFrom = leaving ? o - L : 0, spans.dialogTo = leaving ? o : L;
            spans.dialogAlpha = mFade && leaving ? Clamp01(o / L) : 1;
        }
    }
    return spans;
}
