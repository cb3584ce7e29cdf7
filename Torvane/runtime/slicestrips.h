// The strips of a sliced transition: their offsets along the motion, the overshoot and bounce
// back on entry, and where each strip of the two pictures lies in a frame.
#pragma once

#include <vector>

enum SliceDirection : unsigned {
    kSlicesRightTopFirst = 0,
    kSlicesRightBottomFirst = 1,
    kSlicesLeftTopFirst = 2,
    kSlicesLeftBottomFirst = 3,
    kSlicesDownLeftFirst = 4,
    kSlicesDownRightFirst = 5,
    kSlicesUpLeftFirst = 6,
    kSlicesUpRightFirst = 7,
};

// Where one strip of each picture lies along the motion, relative to the dialog.
struct CTVStripSpans {
    bool dialog = false;
    float dialogFrom = 0, dialogTo = 0, dialogAlpha = 1;
    bool background = false;
    float backgroundFrom = 0, backgroundTo = 0;
};

class CTVSliceStrips {
public:
    CTVSliceStrips() { SetCount(5); }

    void SetCount(unsigned n);
    unsigned GetCount() const { return unsigned(mOffsets.size()); }
    // Horizontal strips moving along x for directions 0 to 3, vertical ones along y for 4 to 7.
    static bool Horizontal(SliceDirection d) { return d < kSlicesDownLeftFirst; }
    // Motion towards growing coordinates.
    static bool Rising(SliceDirection d) { return d <= kSlicesRightBottomFirst || d == 4 || d == 5; }

    // Strip i waits i x delay screens of screen units behind the first; false for a direction above 7.
    bool Start(float delay, float screen);
    // One tick; true while the transition runs.
    bool Step(bool entering);
    // The picture's pattern that strip i shows: odd directions count from the far end.
    unsigned Pattern(unsigned i) const;
    // dialogSize and screen along the motion.
    CTVStripSpans Spans(unsigned i, bool entering, float dialogSize, float screen) const;

    float GetOffset(unsigned i) const { return mOffsets[i]; }
    bool IsLanded(unsigned i) const { return mLanded[i]; }

    SliceDirection mDirection = kSlicesRightTopFirst;
    unsigned mSpeed = 20;
    unsigned mBounceBackSpeed = 8;
    float mOvershoot = 100;
    bool mPush = false;
    bool mFade = false;
    void (*mOnSliceLand)(unsigned) = nullptr;
    void (*mOnSliceBouncedBack)(unsigned) = nullptr;

private:
    std::vector<float> mOffsets;
    std::vector<bool> mLanded;
};
