// The reel set's random strip fill: a backtracking search within each symbol's allowed copies.
#include <algorithm>

#include "machinerandom.h"
#include "reelsetmodel.h"

namespace {

// Searches beyond this many placements are given up: a strip that cannot be completed would
// otherwise try every arrangement before failing.
constexpr unsigned kNodeBudget = 100000;

// Parallel lists: copies[i] is how many more times symbol ids[i] may be placed, and the search
// takes from it and gives back as it goes.
struct Candidates {
    std::vector<unsigned> ids;
    std::vector<unsigned> copies;
};

class StripFiller {
public:
    StripFiller(std::vector<ReelItem>& strip, std::vector<ReelSymbol> const& symbols, unsigned visible)
        : mStrip(strip), mSymbols(symbols), mVisible(visible)
    {
    }

    bool Fill(unsigned from, Candidates& candidates)
    {
        // A cheap test before the search: if the copies cannot cover the open cells, no
        // arrangement can. Three symbols of height 2 and twelve of height 1 cover 18 cells, too
        // few for 20.
        unsigned long long cover = 0;
        for (size_t i = 0; i < candidates.ids.size(); ++i)
            cover += (unsigned long long)candidates.copies[i] * mSymbols[candidates.ids[i]].height;
        if (cover < mStrip.size() - from)
            return false;
        return Place(from, candidates);
    }

private:
    bool CanPlace(unsigned id, unsigned position) const
    {
        const long long length = (long long)mStrip.size();
        // Looks at the cell and its mVisible - 1 neighbours on both sides, around the strip's end.
        // With 3 visible rows, position 5 checks cells 3 to 7.
        for (long long d = 0; d < (long long)mVisible && d < length; ++d) {
            if (mStrip[(position + d) % length].symbol == id)
                return false;
            // The remainder of a negative number is negative in C++, hence the second step:
            // position 1 less 3 on a strip of 20 gives -2, then 18.
            if (mStrip[((position - d) % length + length) % length].symbol == id)
                return false;
        }
        return true;
    }

    void Write(unsigned position, unsigned id, unsigned height)
    {
        for (unsigned h = 0; h < height; ++h) {
            mStrip[position + h].symbol = id;
            // The lowest strip position of a symbol is its anchor, which carries the state for the
            // whole symbol. Erasing with kNoSymbol leaves no anchor behind.
            mStrip[position + h].anchor = h == 0 && id != kNoSymbol;
        }
    }

    // Fills the strip from this position to its end by recursion, returning true with the symbols
    // left in place. On failure the cells it wrote are empty again and the copies restored, so the
    // caller can try its next candidate.
    bool Place(unsigned position, Candidates& candidates)
    {
        if (position >= mStrip.size())
            return true;
        // The count runs over the whole search and is not lowered on backtracking. Once it is
        // spent, deeper calls fail at once and the search unwinds.
        if (++mNodes > kNodeBudget)
            return false;
        std::vector<size_t> fitting;
        for (size_t i = 0; i < candidates.ids.size(); ++i) {
            const unsigned id = candidates.ids[i];
            // A symbol must end within the strip, so none is split across the wrap from the last
            // cell to the first.
            if (candidates.copies[i] > 0 && position + mSymbols[id].height <= mStrip.size() && CanPlace(id, position))
                fitting.push_back(i);
        }
        std::vector<size_t> order;
        // Drawing without replacement gives a random order in which each fitting symbol is tried
        // once. A symbol's chance of coming first does not depend on its remaining copies.
        while (!fitting.empty()) {
            const unsigned pick = MachineRandBelow(unsigned(fitting.size()));
            order.push_back(fitting[pick]);
            fitting.erase(fitting.begin() + pick);
        }
        for (size_t i : order) {
            const unsigned id = candidates.ids[i];
            const unsigned height = mSymbols[id].height;
            Write(position, id, height);
            --candidates.copies[i];
            if (Place(position + height, candidates)) {
                // Set after the rest of the strip has succeeded, so backtracking has no display
                // state to undo.
                ReelItem& anchor = mStrip[position];
                anchor.animating = false;
                anchor.direction = 1;
                anchor.lit = true;
                anchor.loop = true;
                return true;
            }
            ++candidates.copies[i];
            Write(position, kNoSymbol, height);
        }
        return false;
    }

    std::vector<ReelItem>& mStrip;
    std::vector<ReelSymbol> const& mSymbols;
    unsigned mVisible;
    unsigned mNodes = 0;
};

void MarkEmpty(std::vector<ReelItem>& strip, unsigned from)
{
    for (unsigned i = from; i < strip.size(); ++i) {
        strip[i].symbol = kNoSymbol;
        strip[i].anchor = false;
    }
}

}  // namespace

bool ReelSetModel::RandomizeReel(unsigned reel)
{
    if (reel >= mReelCount)
        return false;
    std::vector<ReelItem>& strip = mStrips[reel];
    for (ReelItem& item : strip) {
        item.winningPaylines.clear();
        item.animating = item.loop = item.anchor = item.lit = false;
        item.direction = 0;
        item.frame = 0;
    }
    Candidates candidates;
    for (unsigned id = 0; id < mSymbols.size(); ++id)
        if (mSymbols[id].maxShows[reel] != 0) {
            candidates.ids.push_back(id);
            candidates.copies.push_back(mSymbols[id].maxShows[reel]);
        }
    // Old symbols must go before the search, since CanPlace looks ahead and would take them for
    // neighbours.
    MarkEmpty(strip, 0);
    return StripFiller(strip, mSymbols, mVisible).Fill(0, candidates);
}

// Refills the part of the strip outside the view while the symbols in view stay as they are, so
// the strip can change without a visible jump. It returns false for an unknown reel or a fill that
// cannot be completed.
bool ReelSetModel::RandomizeReelBack(unsigned reel)
{
    if (reel >= mReelCount)
        return false;
    std::vector<ReelItem>& strip = mStrips[reel];
    const unsigned length = mStripLength;
    for (ReelItem& item : strip)
        item.winningPaylines.clear();

    // The visible rows widened to whole symbols.
    ReelSpinState& spin = mSpin[reel];
    long long low = spin.top;
    long long high = (long long)spin.top + std::min(mVisible, length) - 1;
    auto partOfSymbol = [&](long long p) { return !Item(reel, p).anchor && Item(reel, p).symbol != kNoSymbol; };
    // With 3 visible rows and top 10, a two-row symbol anchored at 12 raises high to 13, and one
    // anchored at 9 lowers low to 9. The length test stops the widening after one full turn of the
    // strip.
    while (high - low + 1 < length && partOfSymbol(high + 1))
        ++high;
    while (high - low + 1 < length && partOfSymbol(low))
        --low;
    const unsigned width = unsigned(high - low + 1);

    // Kept at the start of the strip, so the fill never splits it across the end.
    const unsigned start = Wrap(reel, low);
    if (start != 0) {
        // Copied out first because source and target cells can overlap. On a strip of 20 with low
        // 18 and width 4, cells 18, 19, 0 and 1 move to 0 to 3, and a top of 19 becomes 1, so the
        // view shows the same symbols.
        std::vector<ReelItem> kept;
        for (unsigned i = 0; i < width; ++i)
            kept.push_back(Item(reel, low + i));
        std::copy(kept.begin(), kept.end(), strip.begin());
        spin.top = Wrap(reel, (long long)spin.top - start);
    }

    Candidates candidates;
    for (unsigned id = 0; id < mSymbols.size(); ++id) {
        unsigned copies = mSymbols[id].maxShows[reel];
        // Symbols kept in view use up their allowance. The test for copies above 0 stops the
        // unsigned count from wrapping when more are kept than allowed.
        for (unsigned i = 0; i < width; ++i)
            if (strip[i].anchor && strip[i].symbol == id && copies > 0)
                --copies;
        candidates.ids.push_back(id);
        candidates.copies.push_back(copies);
    }
    MarkEmpty(strip, width);
    return StripFiller(strip, mSymbols, mVisible).Fill(width, candidates);
}

void ReelSetModel::RandomizeReels()
{
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        RandomizeReel(reel);
}

void ReelSetModel::RandomizeReelsBack()
{
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        RandomizeReelBack(reel);
}
