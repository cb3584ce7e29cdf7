// The reel set's symbols, grid, items and spin cycle.
#include "reelsetmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

// Keeps each reel as a circular strip of items, with a movable index marking the bottom visible
// row and rows counted upward from it. Symbols live in a table addressed by position, and a tall
// symbol fills several strip positions of which only the lowest is its anchor. Spin queues a
// signed pixel distance on a reel; repeated StepSpin calls then advance the item animations, move
// every reel through scroll, overshoot and settle, and evaluate the paylines once all are at rest.
// Stop and Terminate cut that cycle short. Changing the reel count or strip length wipes the
// strips, so the grid must be set before it is filled.
ReelSetModel::ReelSetModel()
{
    SetReelCount(5);
    SetReelHeight(40);
    SetVisibleSymbols(3);
}

unsigned ReelSetModel::AppendSymbol(unsigned maxShows, ReelPayCallback pay, ReelPayCallback featurePay, bool scatter,
                                    bool wild, unsigned height, ReelItemEndCallback onAnimationEnd,
                                    float animationSpeed)
{
    ReelSymbol symbol;
    symbol.maxShows.assign(mReelCount, maxShows);
    symbol.height = height == 0 ? 1 : height;
    symbol.wild = wild;
    symbol.scatter = scatter;
    symbol.animationSpeed = animationSpeed;
    symbol.pay = pay;
    symbol.featurePay = featurePay;
    symbol.onAnimationEnd = onAnimationEnd;
    mSymbols.push_back(symbol);
    mMaxSymbolHeight = std::max(mMaxSymbolHeight, symbol.height);
    return unsigned(mSymbols.size() - 1);
}

// Ids are indices, so erasing one lowers every higher id by one. The strips are not renumbered,
// and pointers obtained from GetSymbol no longer hold.
void ReelSetModel::RemoveSymbol(unsigned id)
{
    if (!IsSymbol(id))
        return;
    mSymbols.erase(mSymbols.begin() + id);
    RecomputeMaxSymbolHeight();
}

// Needs a full rescan, since the removed symbol may have been the tallest. The result sets how far
// below the window the animation loops look.
void ReelSetModel::RecomputeMaxSymbolHeight()
{
    mMaxSymbolHeight = 1;
    for (ReelSymbol const& symbol : mSymbols)
        mMaxSymbolHeight = std::max(mMaxSymbolHeight, symbol.height);
}

void ReelSetModel::SetSymbolMaxShows(unsigned id, unsigned n)
{
    if (IsSymbol(id))
        mSymbols[id].maxShows.assign(mReelCount, n);
}

// The caller must pass exactly count unsigned values after count. Values for reels beyond the reel
// count are read and dropped.
void ReelSetModel::SetSymbolMaxShowsOnReels(unsigned id, unsigned count, ...)
{
    va_list args;
    va_start(args, count);
    for (unsigned reel = 0; reel < count; ++reel) {
        const unsigned n = va_arg(args, unsigned);
        if (IsSymbol(id) && reel < mReelCount)
            mSymbols[id].maxShows[reel] = n;
    }
    va_end(args);
}

ReelPayCallback ReelSetModel::GetSymbolCallback(unsigned id) const
{
    return IsSymbol(id) ? mSymbols[id].pay : nullptr;
}

ReelSymbol const* ReelSetModel::GetSymbol(unsigned id) const
{
    return IsSymbol(id) ? &mSymbols[id] : nullptr;
}

unsigned ReelSetModel::SymbolPatternCount(unsigned id) const
{
    return IsSymbol(id) ? mSymbols[id].patternCount : 0;
}

void ReelSetModel::SetSymbolPatternCount(unsigned id, unsigned frames)
{
    if (IsSymbol(id))
        mSymbols[id].patternCount = frames;
}

// A count of 0 is refused: every strip index is taken modulo these.
void ReelSetModel::SetReelCount(unsigned n)
{
    if (n == 0)
        return;
    // Lists only grow here, so maxShows keeps at least mReelCount entries and can be indexed by
    // any valid reel. New reels copy the last limit: {2, 3} grown to four reels becomes {2, 3, 3,
    // 3}.
    if (n > mReelCount)
        for (ReelSymbol& symbol : mSymbols)
            symbol.maxShows.resize(n, symbol.maxShows.empty() ? 0 : symbol.maxShows.back());
    mReelCount = n;
    mStrips.assign(n, std::vector<ReelItem>(mStripLength));
    // Motion in progress is dropped, but mSpinning is left as it was, so the next StepSpin still
    // closes a running spin.
    mSpin.assign(n, ReelSpinState());
    mSymbolWidth = mAreaWidth / mReelCount;
    CallPaylineUpdater();
}

void ReelSetModel::SetVisibleSymbols(unsigned n)
{
    if (n == 0)
        return;
    mVisible = n;
    mSymbolHeight = mAreaHeight / mVisible;
    CallPaylineUpdater();
}

void ReelSetModel::SetReelHeight(unsigned n)
{
    if (n == 0)
        return;
    mStripLength = n;
    mStrips.assign(mReelCount, std::vector<ReelItem>(n));
    // The strips come back blank, while the spin state survives. The index must be brought into
    // the new length: 37 on a strip cut to 25 becomes 12.
    for (ReelSpinState& spin : mSpin)
        spin.top %= n;
}

void ReelSetModel::LayOutArea(float width, float height)
{
    mAreaWidth = width;
    mAreaHeight = height;
    mSymbolWidth = width / mReelCount;
    mSymbolHeight = height / mVisible;
}

// The old lines are cleared first because the updater adds to the list. Without an updater the
// existing lines stay.
void ReelSetModel::CallPaylineUpdater()
{
    if (!mPaylineUpdater)
        return;
    ClearPaylines();
    mPaylineUpdater();
}

unsigned ReelSetModel::Wrap(unsigned, long long position) const
{
    const long long length = mStripLength;
    // The remainder of a negative number is negative in C++, hence the added length. With 40
    // positions, -3 gives 37 and 41 gives 1.
    return unsigned((position % length + length) % length);
}

ReelItem* ReelSetModel::AnchorAt(unsigned reel, unsigned position)
{
    return const_cast<ReelItem*>(static_cast<ReelSetModel const*>(this)->AnchorAt(reel, position));
}

ReelItem const* ReelSetModel::AnchorAt(unsigned reel, unsigned position) const
{
    // One full lap at most, so a strip without anchors ends in null. The anchor found is simply
    // the nearest at or below the position; its symbol's height is not checked.
    for (unsigned step = 0; step < mStripLength; ++step) {
        ReelItem const& item = Item(reel, (long long)position - step);
        if (item.anchor)
            return &item;
    }
    return nullptr;
}

unsigned ReelSetModel::GetSymbolID(unsigned reel, unsigned row) const
{
    // Rows above the window are accepted up to the strip length, so hidden symbols can be read
    // too.
    if (reel >= mReelCount || row >= mStripLength)
        return kNoSymbol;
    return Item(reel, (long long)mSpin[reel].top + row).symbol;
}

void ReelSetModel::SetReelItem(unsigned reel, unsigned row, unsigned id)
{
    if (reel >= mReelCount || row >= mStripLength)
        return;
    const long long position = (long long)mSpin[reel].top + row;
    ReelItem& item = Item(reel, position);
    item.frame = 0;
    item.anchor = true;
    item.animating = false;
    if (!IsSymbol(id))
        return;
    item.symbol = id;
    // The upper cells repeat the id without being anchors. A symbol of height 3 placed at strip
    // index 39 of 40 covers 39, 0 and 1, and only 39 is animated.
    for (unsigned h = 1; h < mSymbols[id].height; ++h) {
        ReelItem& above = Item(reel, position + h);
        above.symbol = id;
        above.anchor = false;
    }
}

void ReelSetModel::SetReelItemAnimation(unsigned reel, unsigned row, bool on, bool backwards)
{
    if (reel >= mReelCount || row >= mStripLength)
        return;
    // The flag goes to the anchor, so naming any row of a tall symbol switches the whole symbol.
    // The frame is kept, so an animation resumes from where it stood.
    if (ReelItem* anchor = AnchorAt(reel, Wrap(reel, (long long)mSpin[reel].top + row))) {
        anchor->animating = on;
        anchor->direction = backwards ? -1.0f : 1.0f;
    }
}

void ReelSetModel::SetAnimationLoop(unsigned reel, unsigned row, bool loop)
{
    if (reel >= mReelCount || row >= mStripLength)
        return;
    if (ReelItem* anchor = AnchorAt(reel, Wrap(reel, (long long)mSpin[reel].top + row)))
        anchor->loop = loop;
}

bool ReelSetModel::IsReelItemAnimated(unsigned reel, unsigned row) const
{
    if (reel >= mReelCount || row >= mVisible)
        return false;
    ReelItem const* anchor = AnchorAt(reel, Wrap(reel, (long long)mSpin[reel].top + row));
    return anchor && anchor->animating;
}

void ReelSetModel::Spin(unsigned reel, int symbols)
{
    if (reel >= mReelCount)
        return;
    // Animations and lighting are reset on every reel, not just the one being spun.
    for (std::vector<ReelItem>& strip : mStrips)
        for (ReelItem& item : strip) {
            item.animating = false;
            item.lit = true;
            item.loop = true;
            item.frame = 0;
        }
    mSpinning = true;
    ReelSpinState& spin = mSpin[reel];
    if (spin.phase == 1 && spin.remaining != 0)
        spin.top = Wrap(reel, (long long)spin.top - 1);
    // The distance adds to what is left, so a second call lengthens the spin, and a negative count
    // turns it the other way. 20 symbols at 100 pixels queue 2000 pixels, or 45 scrolling steps at
    // speed 45.
    spin.remaining += symbols * mSymbolHeight;
    spin.phase = 0;
    for (Payline& line : mPaylines) {
        line.status.won = false;
        line.status.pay = 0;
    }
}

// Moves one reel by one step; false when it was at rest or has just come to rest.
bool ReelSetModel::StepReel(unsigned reel)
{
    ReelSpinState& spin = mSpin[reel];
    const float h = mSymbolHeight;
    if (spin.remaining == 0 || h <= 0)
        return false;
    const float speed = spin.phase == 2 ? mBounceSpeed : mScrollSpeed;
    if (spin.remaining > 0) {
        // Capping the step at the remaining distance makes the last one leave exactly 0, which the
        // at-rest test relies on.
        const float step = std::min(spin.remaining, speed);
        spin.offset += step;
        spin.remaining -= step;
        // Whole cells move from the offset into the strip index: offset 110 with cells of 100
        // advances one position and leaves 10.
        if (spin.offset >= h) {
            const float whole = std::trunc(spin.offset / h);
            spin.top = Wrap(reel, (long long)spin.top + (long long)whole);
            spin.offset -= h * whole;
        }
        if (spin.remaining <= 0) {
            if (spin.phase == 0) {
                spin.phase = 1;
                // The scroll is done; the reel now runs half a cell too far, still at scroll
                // speed.
                spin.remaining += h / 2;
            } else if (spin.phase == 1) {
                spin.phase = 2;
                // Turns round for the half cell back at bounce speed. The landing callback fires
                // here, at the far point, before the reel has settled.
                spin.remaining -= h / 2;
                if (mOnReelLand)
                    mOnReelLand(reel);
            } else {
                if (spin.offset < -1)
                    spin.top = Wrap(reel, (long long)spin.top - 1);
                spin.remaining = spin.offset = 0;
                if (mOnReelSpinEnd)
                    mOnReelSpinEnd(reel);
                return false;
            }
        }
    }
    // Tested afresh rather than as an else: a forward reel that has just turned round takes its
    // first settling step in this same call.
    if (spin.remaining < 0) {
        const float back = spin.phase == 2 ? mBounceSpeed : mScrollSpeed;
        const float step = std::max(spin.remaining, -back);
        spin.offset += step;
        spin.remaining -= step;
        if (spin.offset <= 0) {
            const float whole = std::trunc(spin.offset / h);
            // Keeps the offset positive by borrowing a cell. From offset -5 with cells of 100, the
            // index drops by one and the offset becomes 95.
            spin.top = Wrap(reel, (long long)spin.top + (long long)mStripLength + (long long)whole - 1);
            spin.offset = spin.offset - h * whole + h;
        }
        if (spin.remaining >= 0) {
            if (spin.phase == 0) {
                spin.phase = 1;
                spin.remaining -= h / 2;
            } else if (spin.phase == 1) {
                spin.phase = 2;
                spin.remaining += h / 2;
                if (mOnReelLand)
                    mOnReelLand(reel);
            } else {
                // Settling back to offset 0 also borrows a cell above, leaving the offset at a
                // full cell, so the index is put back. If rounding stops just above 0, nothing was
                // borrowed and the index stays.
                if (spin.offset > 1)
                    spin.top = Wrap(reel, (long long)spin.top + 1);
                spin.remaining = spin.offset = 0;
                if (mOnReelSpinEnd)
                    mOnReelSpinEnd(reel);
                return false;
            }
        }
    }
    return true;
}

void ReelSetModel::StepSpin()
{
    if (mPaylines.empty() && mPaylineUpdater)
        mPaylineUpdater();
    StepItemAnimations();
    bool moving = false;
    // StepReel must stay on the left of the ||, or the first moving reel would keep the later ones
    // from stepping.
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        moving = StepReel(reel) || moving;
    if (!moving && mSpinning) {
        // Cleared before the callback, so the end is reported once and a Spin started inside
        // mOnSpinEnd keeps its flag.
        mSpinning = false;
        CheckValidPaylines();
        if (mOnSpinEnd)
            mOnSpinEnd();
    }
}

// Freezes each moving reel at its current index and reports it, but evaluates no paylines and does
// not call mOnSpinEnd.
void ReelSetModel::Stop()
{
    bool stopped = false;
    for (unsigned reel = 0; reel < mReelCount; ++reel) {
        ReelSpinState& spin = mSpin[reel];
        if (spin.remaining == 0)
            continue;
        spin.remaining = spin.offset = 0;
        stopped = true;
        if (mOnReelSpinEnd)
            mOnReelSpinEnd(reel);
    }
    if (stopped)
        mSpinning = false;
}

void ReelSetModel::Terminate()
{
    // A cell below one pixel (a resize in mid-spin) counts as one.
    const long long h = std::max(1LL, (long long)std::trunc(mSymbolHeight));
    bool stopped = false;
    for (unsigned reel = 0; reel < mReelCount; ++reel) {
        ReelSpinState& spin = mSpin[reel];
        if (spin.remaining == 0)
            continue;
        // Division truncates toward zero: -730 pixels at 100 per cell moves -7 positions, and the
        // half cell of an overshoot or settling moves none.
        const long long k = (long long)std::trunc(spin.remaining) / h;
        spin.top = Wrap(reel, (long long)spin.top + k);
        spin.remaining = spin.offset = 0;
        stopped = true;
        if (mOnReelSpinEnd)
            mOnReelSpinEnd(reel);
    }
    if (!stopped)
        return;
    mSpinning = false;
    // Unlike Stop, this completes the spin with evaluation and callback. mSpinning is already
    // false, so StepSpin will not do it again.
    CheckValidPaylines();
    if (mOnSpinEnd)
        mOnSpinEnd();
}

// The caller must have checked the symbol id, which indexes the table directly.
void ReelSetModel::StepItem(unsigned reel, int row, ReelItem& item)
{
    const unsigned frames = SymbolPatternCount(item.symbol);
    ReelSymbol const& symbol = mSymbols[item.symbol];
    const float f = float(frames);
    const float s = symbol.animationSpeed;
    if (frames < 2) {
        if (FlasherHasImage()) {
            // A single-frame item uses its frame as the flasher phase, running from 0 to 2 and
            // restarting on the 38th step.
            item.frame += 0.053f;
            if (item.frame > 2.0f)
                item.frame = 0;
        }
    } else if (item.loop) {
        item.frame += item.direction * s;
        // Truncation keeps the sign, so the frame stays between -f and f: with 10 frames, 10.2
        // becomes 0.2, and a backward loop reaching -10.2 becomes -0.2.
        item.frame -= f * std::trunc(item.frame / f);
    } else if (item.direction > 0) {
        if (item.frame < f) {
            item.frame = std::min(item.frame + s, f);
            if (item.frame == f) {
                // Parking just past the end makes the test above fail from now on, so the end
                // callback fires once. Running reads the same position as finished.
                item.frame = f + 0.1f;
                if (symbol.onAnimationEnd)
                    symbol.onAnimationEnd(reel, unsigned(row));
            }
        }
    } else if (item.frame > 0) {
        item.frame = std::max(item.frame - s, 0.0f);
        if (item.frame == 0) {
            item.frame = -0.1f;
            if (symbol.onAnimationEnd)
                symbol.onAnimationEnd(reel, unsigned(row));
        }
    }
}

void ReelSetModel::StepItemAnimations()
{
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        for (int k = -int(mMaxSymbolHeight); k <= int(mVisible) + 1; ++k) {
            ReelItem& item = Item(reel, (long long)mSpin[reel].top + k);
            if (item.anchor && item.animating && IsSymbol(item.symbol))
                StepItem(reel, k, item);
        }
}

void ReelSetModel::TerminateAnimations()
{
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        for (unsigned row = 0; row < mVisible; ++row) {
            ReelItem& item = Item(reel, (long long)mSpin[reel].top + row);
            if (!IsSymbol(item.symbol))
                continue;
            // Uses the same parking values as StepItem. The exact comparison works because
            // direction is assigned literal values.
            item.frame = item.direction == 1 ? float(SymbolPatternCount(item.symbol)) + 0.1f : -0.1f;
            if (item.animating && !item.loop) {
                // Cleared before the callback, so an animation restarted there is not switched off
                // again.
                item.animating = false;
                if (mSymbols[item.symbol].onAnimationEnd)
                    mSymbols[item.symbol].onAnimationEnd(reel, row);
            }
        }
}

bool ReelSetModel::Running() const
{
    for (unsigned reel = 0; reel < mReelCount; ++reel) {
        if (mSpin[reel].remaining != 0)
            return true;
        for (int k = -int(mMaxSymbolHeight); k < int(mVisible); ++k) {
            ReelItem const& item = Item(reel, (long long)mSpin[reel].top + k);
            if (!item.anchor || !item.animating || item.loop || !IsSymbol(item.symbol))
                continue;
            // Both parking values fall outside these bounds. Loops were skipped above, since they
            // have no end to wait for.
            if (item.frame > 0 && item.frame < float(SymbolPatternCount(item.symbol)))
                return true;
        }
    }
    return false;
}
