// The reel set's state apart from its window: symbols, strips, the spin cycle and the paylines.
#pragma once

#include <cstdint>
#include <vector>

typedef bool (*ReelPayCallback)(unsigned count, float& pay);
typedef void (*ReelItemEndCallback)(unsigned reel, unsigned row);

// Marks an empty strip position.
constexpr unsigned kNoSymbol = ~0u;

struct ReelSymbol {
    std::vector<unsigned> maxShows;  // per reel
    unsigned height = 1;
    bool wild = false;
    bool scatter = false;
    float scatterPay = 0;
    float animationSpeed = 0;
    ReelPayCallback pay = nullptr;
    ReelPayCallback featurePay = nullptr;
    ReelItemEndCallback onAnimationEnd = nullptr;
    unsigned patternCount = 1;  // frames of its sprite sheet
};

struct ReelItem {
    bool animating = false;
    bool loop = false;
    float direction = 0;
    bool anchor = false;
    bool lit = false;
    std::vector<unsigned> winningPaylines;
    unsigned symbol = 0;
    float frame = 0;
};

struct ReelSpinState {
    unsigned top = 0;
    float remaining = 0;
    float offset = 0;
    unsigned phase = 0;  // 0 scrolling, 1 overshooting, 2 settling back
};

enum PaylineOrder { kPaylineLeft = 0, kPaylineRight = 1, kPaylineBoth = 2 };

struct PaylineStatus {
    bool won = false;
    float pay = 0;
    unsigned cells = 0;
    PaylineOrder order = kPaylineLeft;
};

struct Payline {
    std::vector<unsigned> cells;  // 1-based cell numbers, row by row from the top
    PaylineStatus status;
};

class ReelSetModel {
public:
    ReelSetModel();
    virtual ~ReelSetModel() = default;

    // Symbols.
    unsigned AppendSymbol(unsigned maxShows, ReelPayCallback pay, ReelPayCallback featurePay, bool scatter,
                          bool wild, unsigned height, ReelItemEndCallback onAnimationEnd, float animationSpeed);
    virtual void RemoveSymbol(unsigned id);
    void SetSymbolMaxShows(unsigned id, unsigned n);
    void SetSymbolMaxShowsOnReels(unsigned id, unsigned count, ...);
    unsigned GetSymbolCount() const { return unsigned(mSymbols.size()); }
    ReelPayCallback GetSymbolCallback(unsigned id) const;
    ReelSymbol const* GetSymbol(unsigned id) const;
    // Frames of a symbol's sprite sheet; the window answers from its animations.
    virtual unsigned SymbolPatternCount(unsigned id) const;
    void SetSymbolPatternCount(unsigned id, unsigned frames);
    // Whether the flasher has a picture: single-frame items then run the flasher phase.
    virtual bool FlasherHasImage() const { return mFlasherImage; }
    void SetFlasherImage(bool present) { mFlasherImage = present; }

    // Grid.
    void SetReelCount(unsigned n);
    void SetVisibleSymbols(unsigned n);
    void SetReelHeight(unsigned n);
    unsigned GetReelCount() const { return mReelCount; }
    unsigned GetVisibleSymbols() const { return mVisible; }
    unsigned GetReelHeight() const { return mStripLength; }
    unsigned GetMaxSymbolHeight() const { return mMaxSymbolHeight; }
    void SetBouncebackSpeed(float speed) { mBounceSpeed = speed; }
    // Cell sizes from a reel area of this many design pixels; each only when its divisor is not 0.
    void LayOutArea(float width, float height);
    float GetSymbolWidth() const { return mSymbolWidth; }
    float GetSymbolHeight() const { return mSymbolHeight; }

    // Items, rows counted from the bottom visible row.
    unsigned GetSymbolID(unsigned reel, unsigned row) const;
    void SetReelItem(unsigned reel, unsigned row, unsigned id);
    void SetReelItemAnimation(unsigned reel, unsigned row, bool on, bool backwards);
    void SetAnimationLoop(unsigned reel, unsigned row, bool loop);
    bool IsReelItemAnimated(unsigned reel, unsigned row) const;
    ReelItem const& GetItem(unsigned reel, unsigned position) const { return mStrips[reel][position]; }
    ReelSpinState const& GetSpinState(unsigned reel) const { return mSpin[reel]; }

    // The random fill.
    void RandomizeReels();
    void RandomizeReelsBack();
    bool RandomizeReel(unsigned reel);
    bool RandomizeReelBack(unsigned reel);

    // The spin cycle.
    void SetOnReelLand(void (*fn)(unsigned)) { mOnReelLand = fn; }
    void SetOnReelSpinEnd(void (*fn)(unsigned)) { mOnReelSpinEnd = fn; }
    void SetOnSpinEnd(void (*fn)()) { mOnSpinEnd = fn; }
    void SetPaylineUpdater(void (*fn)()) { mPaylineUpdater = fn; }
    void Spin(unsigned reel, int symbols);
    void Stop();
    void Terminate();
    void TerminateAnimations();
    bool Running() const;
    bool IsSpinning() const { return mSpinning; }
    // One 16-ms animation step: the payline updater, item animations, reels, evaluation.
    void StepSpin();
    void StepItemAnimations();

    // Paylines (reelpaylines.cpp).
    void AddPayline(PaylineOrder order, unsigned count, ...);
    void AddPaylineCells(PaylineOrder order, std::vector<unsigned> const& cells);
    void ClearPaylines();
    unsigned GetPaylineCount() const { return unsigned(mPaylines.size()); }
    void GetPaylineInfo(unsigned line, bool& won, float& pay, unsigned& cells) const;
    float GetSymbolPayInfo(unsigned id) const;
    void CheckValidPaylines();
    void NoHighlights();
    void FullHighlight();
    void HighlightSymbol(unsigned reel, unsigned row);
    void HighlightPayline(unsigned line);
    void AnimatePayline(unsigned line);
    bool PaylineAnimationCompleted(unsigned line) const;

protected:
    unsigned Wrap(unsigned reel, long long position) const;
    ReelItem& Item(unsigned reel, long long position) { return mStrips[reel][Wrap(reel, position)]; }
    ReelItem const& Item(unsigned reel, long long position) const { return mStrips[reel][Wrap(reel, position)]; }
    // The anchor of the symbol covering a strip position, walking down; null when none.
    ReelItem* AnchorAt(unsigned reel, unsigned position);
    ReelItem const* AnchorAt(unsigned reel, unsigned position) const;
    bool IsSymbol(unsigned id) const { return id < mSymbols.size(); }
    void RecomputeMaxSymbolHeight();
    void CallPaylineUpdater();

    std::vector<ReelSymbol> mSymbols;
    std::vector<std::vector<ReelItem>> mStrips;
    std::vector<ReelSpinState> mSpin;
    std::vector<Payline> mPaylines;
    unsigned mReelCount = 0;
    unsigned mVisible = 3;
    unsigned mStripLength = 40;
    unsigned mMaxSymbolHeight = 1;
    float mScrollSpeed = 45;
    float mBounceSpeed = 3;
    float mAreaWidth = 0;
    float mAreaHeight = 0;
    float mSymbolWidth = 0;
    float mSymbolHeight = 0;
    bool mSpinning = false;
    bool mFlasherImage = false;
    void (*mOnReelLand)(unsigned) = nullptr;
    void (*mOnReelSpinEnd)(unsigned) = nullptr;
    void (*mOnSpinEnd)() = nullptr;
    void (*mPaylineUpdater)() = nullptr;

private:
    bool StepReel(unsigned reel);
    void StepItem(unsigned reel, int row, ReelItem& item);
    void EvaluatePayline(unsigned index);
    void EvaluateScatters();
    unsigned CellPosition(unsigned cell, unsigned& reel) const;
};
