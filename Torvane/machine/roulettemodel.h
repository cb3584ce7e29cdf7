// The roulette's state apart from its window: the American wheel, bets, payouts, mask and history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vec.h"
#include "gamblemodel.h"

class TFile;

enum RouletteOption : unsigned {
    kRouletteNone = 0,
    kRouletteRed = 1,
    kRouletteBlack = 2,
    kRouletteOdd = 3,
    kRouletteEven = 4,
    kRouletteColumn1 = 5,  // n mod 3 = 1
    kRouletteColumn2 = 6,  // n mod 3 = 2
    kRouletteColumn3 = 7,  // n mod 3 = 0
    kRouletteDozen1 = 8,
    kRouletteDozen2 = 9,
    kRouletteDozen3 = 10,
    kRouletteLow = 11,   // 1-18
    kRouletteHigh = 12,  // 19-36
    kRouletteZero = 13,
    kRouletteDoubleZero = 14,
    kRouletteNumberBase = 14,  // code = number + 14 for 1..36
    kRouletteLastCode = 50,
};

enum RouletteColour : unsigned { kPocketRed = 0, kPocketBlack = 1, kPocketGreen = 2 };

// The pocket colour of a result code 13..50 (green for any other code).
unsigned RouletteColourOf(unsigned result);
// The point where the chip or the ball marker of a code 0..50 is centred; (0, 0) beyond.
TVec2 RouletteCenter(unsigned code);
// "0", "00" or the number of a result code.
std::string RouletteLabel(unsigned result);
// What a bet multiplies the stake by for a result: 0, 2, 3 or 35.
float RoulettePayout(unsigned option, unsigned result);

class RouletteModel : public GambleModel {
public:
    static constexpr unsigned kHistorySize = 1000;
    static constexpr size_t kHistoryBlockSize = 4 + 8 * kHistorySize;

    void Gamble(float* stake, RouletteOption option, unsigned wheelPatterns);
    void SetRouletteSounds(unsigned loop, unsigned slowDown, unsigned select);
    void SetOnSpinEnd(void (*fn)()) { mOnSpinEnd = fn; }
    unsigned GetLastNumber() const { return mResult; }
    void SpinWheel();
    void StopWheel(unsigned wheelPatterns);

    // The table mask: w x h pixels of 3 bytes, the first of each a bet code.
    void SetMask(std::vector<uint8_t> bytes, unsigned width, unsigned height);
    bool LoadMask(char const* name, unsigned width, unsigned height);
    // The bet code under a design point of a window of that size; 0 for none.
    unsigned MaskCode(int x, int y, float windowWidth, float windowHeight) const;
    // A press at a design point; false when a bet was already placed.
    bool PlaceBetAt(int x, int y, float windowWidth, float windowHeight);
    // One 16-ms step; false ends the window's animation.
    bool StepWheel(unsigned wheelPatterns);
    void ChooseResult();

    unsigned GetOption() const { return mOption; }
    unsigned GetResult() const { return mResult; }
    float GetWheelFrame() const { return mWheelFrame; }
    unsigned GetTurns() const { return mTurns; }
    unsigned GetMaxTurns() const { return mMaxTurns; }
    TVec2 GetChipPosition() const { return mChipPosition; }
    TVec2 GetBallPosition() const { return mBallPosition; }
    unsigned GetHistoryCount() const { return mHistoryCount; }
    unsigned GetChoice(unsigned i) const { return mChoices[i]; }
    unsigned GetHistoryResult(unsigned i) const { return mResults[i]; }

    void EncodeHistory(uint8_t* block) const;
    // False, and the history emptied, for a block with a code out of range.
    bool DecodeHistory(uint8_t const* block);
    void SaveResultsToFile(TFile* file) const;
    void LoadResultsFromFile(TFile* file);

protected:
    virtual unsigned PlayLoop(unsigned id);
    virtual void StopEffect(unsigned id);
    void ClearHistory();

    std::vector<uint8_t> mMask;
    unsigned mMaskWidth = 0;
    unsigned mMaskHeight = 0;
    float mWheelFrame = 0;
    unsigned mOption = kRouletteNone;
    unsigned mResult = 0;
    TVec2 mChipPosition, mBallPosition;
    unsigned mChoices[kHistorySize] = {};
    unsigned mResults[kHistorySize] = {};
    unsigned mHistoryCount = 0;
    unsigned mTurns = 0;
    unsigned mMaxTurns = 0;
    void (*mOnSpinEnd)() = nullptr;
    unsigned mLoopSound = ~0u;
    unsigned mLoopInstance = 0;  // the playing loop, kept apart from the effect it plays
    unsigned mSlowDownSound = ~0u;
    unsigned mSelectSound = ~0u;
};
