// The card gamble's state apart from its window: guesses, the turning card, history and its block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/rect.h"
#include "gamblemodel.h"

class TFile;

enum DoubleCard : unsigned { kNoCard = 0, kHearts = 1, kDiamonds = 2, kClubs = 3, kSpades = 4 };
enum DoubleResult : unsigned { kNoResult = 0, kColourWon = 1, kGuessLost = 2, kSuitWon = 3 };

class DoubleUpModel : public GambleModel {
public:
    static constexpr unsigned kHistoryCells = 14;
    static constexpr size_t kHistoryBlockSize = 4 + 4 * kHistoryCells;

    DoubleUpModel();
    void InitHotspots();
    void Gamble(float* stake);
    void SetRedRect(TRect const& r) { mRed = r; }
    void SetBlackRect(TRect const& r) { mBlack = r; }
    void SetHeartsRect(TRect const& r) { mHearts = r; }
    void SetDiamondsRect(TRect const& r) { mDiamonds = r; }
    void SetClubsRect(TRect const& r) { mClubs = r; }
    void SetSpadesRect(TRect const& r) { mSpades = r; }
    void SetExitRect(TRect const& r) { mExit = r; }
    void SetTurnRect(TRect const& r) { mTurnRect = r; }
    void SetHistoryRect(TRect const& r) { mHistoryRect = r; }
    void SetColorWinPosition(TPoint const& p) { mColourWinPosition = p; }
    void SetSuitWinPosition(TPoint const& p) { mSuitWinPosition = p; }
    void SetSounds(unsigned won, unsigned lost, unsigned click, unsigned chip);
    void SetMaxGamblesAllowed(unsigned n) { mMaxGambles = n; }

    // Mouse, in design coordinates.
    void Press();
    void Release(int x, int y);
    // One 16-ms step of the close countdown and the prize glow; false ends the animation.
    bool StepGamble();
    // One drawn frame of the turning card, given its animation's pattern count; the frame to show.
    float AdvanceTurn(unsigned patternCount);

    unsigned GetCard() const { return mCard; }
    unsigned GetPendingResult() const { return mResult; }
    float GetTurnFrame() const { return mTurnFrame; }
    bool IsClosing() const { return mClosing; }
    unsigned GetHistoryCount() const { return mHistoryCount; }
    unsigned const* GetHistory() const { return mHistory; }
    float GetGlow(unsigned i) const { return mGlow[i]; }

    // The history block of the game's data file (little-endian).
    void EncodeHistory(uint8_t* block) const;
    // False, and the history emptied, for a block with a card code out of range.
    bool DecodeHistory(uint8_t const* block);
    void SaveResultsToFile(TFile* file) const;
    void LoadResultsFromFile(TFile* file);

protected:
    void ApplyResult();
    void ClearHistory();

    float mTurnFrame = 0;
    unsigned mCard = kNoCard;
    TRect mBlack, mRed, mExit, mHearts, mDiamonds, mSpades, mClubs, mTurnRect, mHistoryRect;
    TPoint mColourWinPosition, mSuitWinPosition;
    bool mClosing = false;
    bool mArmed = false;
    unsigned mHistory[kHistoryCells] = {};
    unsigned mHistoryCount = 0;
    unsigned mGuesses = 0;
    float mGlow[3] = {1, 1, 1};
    float mGlowTarget[3] = {1, 1, 1};
    unsigned mWonSound = ~0u, mLostSound = ~0u, mClickSound = ~0u, mChipSound = ~0u;
    unsigned mResult = kNoResult;
    unsigned mMaxGambles = ~0u;
};
