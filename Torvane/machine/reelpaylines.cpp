// The reel set's paylines: runs with wild substitution, scatters anywhere in view, highlights.
#include <cstdarg>
#include <cmath>

#include "reelsetmodel.h"

namespace {

// Finds what the visible symbols pay and marks the cells that won. CheckValidPaylines clears the
// old marks, scans each line for runs and pays the best one, then counts scatters across the view.
// Evaluation leaves its results in the line's status, in each cell's winningPaylines list and in
// the animating flag of paid scatters. AnimatePayline and PaylineAnimationCompleted read those
// marks, so they depend on an evaluation of the symbols now in view.
struct PaylineRun {
    unsigned symbol;
    unsigned count;
    // Tells the marking loop where to stop, counted in the line's cell list whichever side the run
    // began on.
    unsigned lastReel;  // list position of the run's last cell
    bool fromRight;
};

}  // namespace

void ReelSetModel::AddPayline(PaylineOrder order, unsigned count, ...)
{
    std::vector<unsigned> cells;
    va_list args;
    va_start(args, count);
    // The arguments are read as unsigned, so callers must pass exactly count values of that width.
    for (unsigned i = 0; i < count; ++i)
        cells.push_back(va_arg(args, unsigned));
    va_end(args);
    AddPaylineCells(order, cells);
}

void ReelSetModel::AddPaylineCells(PaylineOrder order, std::vector<unsigned> const& cells)
{
    // A line needs as many cells as there are reels, so the reel count has to be set before lines
    // are added; other lists are dropped.
    if (cells.size() != mReelCount)
        return;
    Payline line;
    line.cells = cells;
    line.status.order = order;
    mPaylines.push_back(line);
}

void ReelSetModel::ClearPaylines()
{
    mPaylines.clear();
    mPaylines.shrink_to_fit();
}

void ReelSetModel::GetPaylineInfo(unsigned line, bool& won, float& pay, unsigned& cells) const
{
    // For an unknown line the three outputs keep the caller's values.
    if (line >= mPaylines.size())
        return;
    won = mPaylines[line].status.won;
    pay = mPaylines[line].status.pay;
    cells = mPaylines[line].status.cells;
}

float ReelSetModel::GetSymbolPayInfo(unsigned id) const
{
    return IsSymbol(id) ? mSymbols[id].scatterPay : 0;
}

// The strip position of a 1-based cell (rows from the top); the length when it is off the grid.
unsigned ReelSetModel::CellPosition(unsigned cell, unsigned& reel) const
{
    if (cell == 0 || (cell - 1) / mReelCount >= mVisible)
        return mStripLength;
    reel = (cell - 1) % mReelCount;
    const unsigned row = (cell - 1) / mReelCount;
    // The strip runs upwards while cells are numbered from the top. With 5 reels and 3 rows, cell
    // 7 is reel 1, row 1 and lies at top + 1, and cell 2, in the row above, lies at top + 2.
    return Wrap(reel, (long long)mSpin[reel].top + mVisible - 1 - row);
}

void ReelSetModel::CheckValidPaylines()
{
    // Evaluation appends to these lists, so without clearing them a second check would list the
    // same line twice.
    for (std::vector<ReelItem>& strip : mStrips)
        for (ReelItem& item : strip)
            item.winningPaylines.clear();
    for (ReelSymbol& symbol : mSymbols)
        symbol.scatterPay = 0;
    for (unsigned line = 0; line < mPaylines.size(); ++line)
        EvaluatePayline(line);
    EvaluateScatters();
}

void ReelSetModel::EvaluatePayline(unsigned index)
{
    Payline& line = mPaylines[index];
    line.status.pay = 0;
    line.status.cells = 0;
    const unsigned count = unsigned(line.cells.size());
    // A cell off the grid reads as kNoSymbol, which ends a run.
    auto symbolAt = [&](unsigned listPosition) {
        unsigned reel = 0;
        const unsigned position = CellPosition(line.cells[listPosition], reel);
        return position < mStripLength ? mStrips[reel][position].symbol : kNoSymbol;
    };

    std::vector<PaylineRun> runs;
    auto scan = [&](bool fromRight) {
        // The second scan must begin its own run even though the first has already filled the
        // list.
        const size_t first = runs.size();
        for (unsigned i = 0; i < count; ++i) {
            const unsigned r = fromRight ? count - 1 - i : i;
            const unsigned s = symbolAt(r);
            if (!IsSymbol(s) || mSymbols[s].scatter)
                return;
            if (runs.size() == first) {
                runs.push_back({s, 1, r, fromRight});
                continue;
            }
            PaylineRun& latest = runs.back();
            // Wilds extend the run of an ordinary symbol, but a run that began with wilds is
            // handled below, when the first ordinary symbol arrives.
            if (s == latest.symbol || (!mSymbols[latest.symbol].wild && mSymbols[s].wild)) {
                ++latest.count;
                latest.lastReel = r;
            } else if (mSymbols[latest.symbol].wild) {
                // Leading wilds count for both readings. Two wilds W, two A and a B give a run of
                // 2 W and a run of 4 A, and the better paid one wins.
                runs.push_back({s, latest.count + 1, r, fromRight});
            } else {
                return;
            }
        }
    };
    if (line.status.order == kPaylineLeft || line.status.order == kPaylineBoth)
        scan(false);
    if (line.status.order == kPaylineRight || line.status.order == kPaylineBoth)
        scan(true);

    PaylineRun const* best = nullptr;
    // The comparison is strict and starts from 0, so a pay of 0 never wins and a tie goes to the
    // earlier run, which puts the left side before the right. The runs list no longer grows here,
    // so the pointer to the best one stays valid.
    for (PaylineRun const& run : runs)
        for (ReelPayCallback callback : {mSymbols[run.symbol].pay, mSymbols[run.symbol].featurePay}) {
            float pay = 0;
            if (callback && callback(run.count, pay) && pay > line.status.pay) {
                line.status.pay = pay;
                best = &run;
            }
        }
    if (!best)
        return;
    line.status.won = true;
    const bool wildRun = mSymbols[best->symbol].wild;
    // Walks the winning run again from the side it started on, since the run stores its end but
    // not its cells.
    for (unsigned i = 0;; ++i) {
        const unsigned r = best->fromRight ? count - 1 - i : i;
        const unsigned s = symbolAt(r);
        if (s != best->symbol && !(IsSymbol(s) && mSymbols[s].wild))
            break;
        // A run of a wild symbol itself leaves the cell count at 0, though its cells are still
        // marked as winning.
        if (!wildRun)
            ++line.status.cells;
        unsigned reel = 0;
        const unsigned position = CellPosition(line.cells[r], reel);
        mStrips[reel][position].winningPaylines.push_back(index);
        if (r == best->lastReel)
            break;
    }
}

void ReelSetModel::EvaluateScatters()
{
    std::vector<unsigned> symbols;
    std::vector<unsigned> counts;
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        for (unsigned row = 0; row < mVisible; ++row) {
            // Counting goes by cell, so a two-row scatter fully in view adds 2.
            const unsigned s = Item(reel, (long long)mSpin[reel].top + row).symbol;
            if (!IsSymbol(s) || !mSymbols[s].scatter)
                continue;
            size_t i = 0;
            while (i < symbols.size() && symbols[i] != s)
                ++i;
            if (i == symbols.size()) {
                symbols.push_back(s);
                counts.push_back(0);
            }
            ++counts[i];
        }
    for (size_t i = 0; i < symbols.size(); ++i) {
        ReelSymbol& symbol = mSymbols[symbols[i]];
        if (!symbol.pay && !symbol.featurePay)
            continue;
        float pay = 0;
        bool paid = symbol.pay && symbol.pay(counts[i], pay);
        // Called even if the ordinary pay succeeded and with the same variable, so a value written
        // here replaces the earlier one.
        if (symbol.featurePay && symbol.featurePay(counts[i], pay))
            paid = true;
        if (!paid)
            continue;
        symbol.scatterPay = pay;
        for (unsigned reel = 0; reel < mReelCount; ++reel)
            for (unsigned row = 0; row < mVisible; ++row) {
                ReelItem& item = Item(reel, (long long)mSpin[reel].top + row);
                if (item.symbol == symbols[i]) {
                    // AnimatePayline relies on this flag to tell paid scatters from the others.
                    item.animating = true;
                    item.direction = 1;
                }
            }
    }
}

void ReelSetModel::NoHighlights()
{
    for (std::vector<ReelItem>& strip : mStrips)
        for (ReelItem& item : strip)
            item.lit = false;
}

void ReelSetModel::FullHighlight()
{
    for (std::vector<ReelItem>& strip : mStrips)
        for (ReelItem& item : strip)
            item.lit = true;
}

void ReelSetModel::HighlightSymbol(unsigned reel, unsigned row)
{
    if (reel < mReelCount && row < mVisible)
        Item(reel, (long long)mSpin[reel].top + row).lit = true;
}

void ReelSetModel::HighlightPayline(unsigned line)
{
    if (line >= mPaylines.size())
        return;
    for (std::vector<ReelItem>& strip : mStrips)
        for (ReelItem& item : strip) {
            item.lit = false;
            // This also drops the flags of paid scatters, so AnimatePayline will not light them
            // again until EvaluateScatters has set them anew.
            item.animating = false;
            item.frame = 0;
        }
    for (unsigned cell : mPaylines[line].cells) {
        unsigned reel = 0;
        const unsigned position = CellPosition(cell, reel);
        if (position < mStripLength)
            if (ReelItem* anchor = AnchorAt(reel, position))
                anchor->lit = true;
    }
}

void ReelSetModel::AnimatePayline(unsigned line)
{
    if (line >= mPaylines.size())
        return;
    NoHighlights();
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        for (unsigned row = 0; row < mVisible; ++row) {
            ReelItem& item = Item(reel, (long long)mSpin[reel].top + row);
            // Animation left from another line is stopped, while scatters already marked as paid
            // keep running and are lit beside the line.
            if (!IsSymbol(item.symbol) || !mSymbols[item.symbol].scatter)
                item.animating = false;
            else if (item.animating)
                item.lit = true;
        }
    for (unsigned cell : mPaylines[line].cells) {
        unsigned reel = 0;
        const unsigned position = CellPosition(cell, reel);
        if (position >= mStripLength)
            continue;
        std::vector<unsigned> const& lines = mStrips[reel][position].winningPaylines;
        bool listed = false;
        for (unsigned l : lines)
            listed = listed || l == line;
        // Cells of the line outside its winning run do not carry its index and stay dark.
        if (!listed)
            continue;
        if (ReelItem* anchor = AnchorAt(reel, position)) {
            anchor->animating = true;
            anchor->lit = true;
            anchor->direction = 1;
            // Starting again from the first frame lets PaylineAnimationCompleted measure this
            // showing and not an earlier one.
            anchor->frame = 0;
        }
    }
}

bool ReelSetModel::PaylineAnimationCompleted(unsigned line) const
{
    if (line >= mPaylines.size())
        return true;
    for (unsigned cell : mPaylines[line].cells) {
        unsigned reel = 0;
        const unsigned position = CellPosition(cell, reel);
        if (position >= mStripLength)
            continue;
        bool listed = false;
        for (unsigned l : mStrips[reel][position].winningPaylines)
            listed = listed || l == line;
        ReelItem const* anchor = listed ? AnchorAt(reel, position) : nullptr;
        if (!anchor)
            continue;
        const unsigned frames = SymbolPatternCount(anchor->symbol);
        // Done once the last pattern is reached: with 5 patterns a frame of 3.9 is still running
        // and 4.0 is complete. Symbols with one pattern or none do not delay the result.
        if (frames > 1 && std::trunc(anchor->frame) < float(frames - 1))
            return false;
    }
    return true;
}
