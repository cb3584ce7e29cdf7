// The card gamble: guesses, the outcome applied once the card has turned, history and its block.
#include "doubleupmodel.h"

#include <algorithm>

#include "historyblock.h"
#include "machinerandom.h"

namespace {

// Runs a gamble on the colour or suit of one of four cards. Press arms a click and Release turns
// it into a guess, drawing the card and its outcome at once but leaving the stake alone.
// AdvanceTurn, called per drawn frame, applies the outcome through ApplyResult once the card has
// turned, and a further click applies it early. StepGamble runs beside this on its own clock,
// counting down to the close and moving the glow. The history of drawn cards is saved and loaded
// as a fixed-size block of little-endian words.
bool Contains(TRect const& r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

bool IsRed(unsigned card)
{
    return card == kHearts || card == kDiamonds;
}

}  // namespace

DoubleUpModel::DoubleUpModel()
{
    InitHotspots();
}

void DoubleUpModel::InitHotspots()
{
    mBlack = TRect(572, 168, 773, 294);
    mRed = TRect(46, 168, 216, 294);
    mExit = TRect(640, 495, 800, 600);
    mHearts = TRect(26, 276, 175, 425);
    mDiamonds = TRect(129, 276, 278, 425);
    mSpades = TRect(631, 276, 780, 425);
    mClubs = TRect(528, 276, 677, 425);
    mTurnRect = TRect(302, 152, 502, 450);
    mHistoryRect = TRect(25, 552, 57, 584);
    mColourWinPosition = TPoint(11, 38);
    mSuitWinPosition = TPoint(602, 38);
}

void DoubleUpModel::Gamble(float* stake)
{
    mClosing = false;
    mCloseCountdown = 0;
    mStake = stake;
    mTurnFrame = 0;
    mCard = kNoCard;
    mGuesses = 0;
}

void DoubleUpModel::SetSounds(unsigned won, unsigned lost, unsigned click, unsigned chip)
{
    mWonSound = won;
    mLostSound = lost;
    mClickSound = click;
    mChipSound = chip;
}

void DoubleUpModel::Press()
{
    mArmed = !mClosing;
}

void DoubleUpModel::Release(int x, int y)
{
    if (!mArmed)
        return;
    // Disarming here makes a second Release without a new Press do nothing.
    mArmed = false;
    // A click while the card still turns must not cost the player a won guess.
    ApplyResult();
    // Cleared even when the click hits no hotspot, so clicking elsewhere takes the shown card
    // away.
    mCard = kNoCard;
    struct Guess {
        TRect const* rect;
        bool (*wins)(unsigned card);
        DoubleResult prize;
    };
    // The order settles overlaps, since the search stops at the first hit: with the default
    // rectangles the point (150, 300) lies in both hearts and diamonds, and counts as hearts.
    const Guess guesses[] = {
        {&mBlack, [](unsigned c) { return !IsRed(c); }, kColourWon},
        {&mRed, [](unsigned c) { return IsRed(c); }, kColourWon},
        {&mHearts, [](unsigned c) { return c == kHearts; }, kSuitWon},
        {&mDiamonds, [](unsigned c) { return c == kDiamonds; }, kSuitWon},
        {&mClubs, [](unsigned c) { return c == kClubs; }, kSuitWon},
        {&mSpades, [](unsigned c) { return c == kSpades; }, kSuitWon},
    };
    if (Contains(mExit, x, y)) {
        PlayEffect(mClickSound);
        mClosing = true;
        mCloseCountdown = 1;
    } else {
        for (Guess const& guess : guesses) {
            if (!Contains(*guess.rect, x, y))
                continue;
            PlayEffect(mClickSound);
            PlayEffect(mChipSound);
            ++mGuesses;
            mTurnFrame = 0;
            mCard = 1 + MachineRandBelow(4);
            if (guess.wins(mCard)) {
                mResult = guess.prize;
            } else {
                mResult = kGuessLost;
                mClosing = true;
                // At 16 per step, 2500 takes 157 steps to reach 0 and the next step closes, about
                // 2.5 seconds that leave the losing card in view.
                mCloseCountdown = 2500;
            }
            break;
        }
    }
    if (mGuesses >= mMaxGambles) {
        mClosing = true;
        mCloseCountdown = 2500;
    }
}

bool DoubleUpModel::StepGamble()
{
    if (mClosing) {
        // Zero is tested before the subtraction, so the exit button's countdown of 1 closes on the
        // second step, not the first.
        if (mCloseCountdown == 0) {
            if (mOnDisableEvent)
                mOnDisableEvent();
            mClosing = false;
            return false;
        }
        mCloseCountdown = mCloseCountdown > 16 ? mCloseCountdown - 16 : 0;
    }
    for (int i = 0; i < 3; ++i) {
        // The min and max land exactly on the target, which is what lets the last branch pick a
        // new one. Targets range from 0.75 to 1: a draw of 0.2 gives 0.85, and draws from 0.5 up
        // are capped at 1.
        if (mGlow[i] < mGlowTarget[i])
            mGlow[i] = std::min(mGlow[i] + 0.001f, mGlowTarget[i]);
        else if (mGlow[i] > mGlowTarget[i])
            mGlow[i] = std::max(mGlow[i] - 0.001f, mGlowTarget[i]);
        else
            mGlowTarget[i] = std::min(1.0f, 0.75f + 0.5f * MachineRandUnit());
    }
    return true;
}

void DoubleUpModel::ApplyResult()
{
    if (mResult == kNoResult || mCard == kNoCard)
        return;
    const unsigned result = mResult;
    // Cleared before paying, because both Release and AdvanceTurn call this and the same guess
    // must not be paid twice.
    mResult = kNoResult;
    if (mStake) {
        if (result == kGuessLost) {
            PlayEffect(mLostSound);
            *mStake = 0;
        } else {
            PlayEffect(mWonSound);
            *mStake *= result == kColourWon ? 2.0f : 4.0f;
        }
    }
    // Judged after the payout, when a loss has already set the stake to 0.
    CountOutcome(mStake && *mStake != 0);
    // A full history drops its oldest card by shifting the rest down, so the newest is the last
    // entry.
    if (mHistoryCount == kHistoryCells) {
        std::copy(mHistory + 1, mHistory + kHistoryCells, mHistory);
        --mHistoryCount;
    }
    mHistory[mHistoryCount++] = mCard;
}

float DoubleUpModel::AdvanceTurn(unsigned patternCount)
{
    if (mCard == kNoCard)
        return 0;
    mTurnFrame += 0.5f;
    const float last = patternCount > 0 ? float(patternCount - 1) : 0;
    // With 8 patterns the last frame is 7 and the outcome is applied on the 15th call, at 7.5. The
    // card is then held until 53, the 106th call, or stays up if the gamble is closing.
    if (mTurnFrame > last)
        ApplyResult();
    const float drawn = std::min(mTurnFrame, last);
    if (mTurnFrame >= float(patternCount) + 45 && !mClosing) {
        mCard = kNoCard;
        mTurnFrame = 0;
    }
    return drawn;
}

void DoubleUpModel::EncodeHistory(uint8_t* block) const
{
    PutBlockWord(block, mHistoryCount);
    for (unsigned i = 0; i < kHistoryCells; ++i)
        PutBlockWord(block + 4 + 4 * i, mHistory[i]);
}

bool DoubleUpModel::DecodeHistory(uint8_t const* block)
{
    // Decoded into a local array first, so the member array is not overwritten until the whole
    // block has passed the range check.
    unsigned cells[kHistoryCells];
    for (unsigned i = 0; i < kHistoryCells; ++i) {
        cells[i] = GetBlockWord(block + 4 + 4 * i);
        if (cells[i] > kSpades) {
            ClearHistory();
            return false;
        }
    }
    // A count above 14 is cut to 14 and does not reject the block, which keeps later indexing
    // inside the array.
    mHistoryCount = std::min<unsigned>(GetBlockWord(block), kHistoryCells);
    std::copy(cells, cells + kHistoryCells, mHistory);
    return true;
}

void DoubleUpModel::SaveResultsToFile(TFile* file) const
{
    if (!file)
        return;
    uint8_t block[kHistoryBlockSize];
    EncodeHistory(block);
    WriteHistoryBlock(file, block, sizeof block);
}

void DoubleUpModel::LoadResultsFromFile(TFile* file)
{
    if (!file)
        return;
    uint8_t block[kHistoryBlockSize];
    if (ReadHistoryBlock(file, block, sizeof block))
        DecodeHistory(block);
    else
        ClearHistory();
}

void DoubleUpModel::ClearHistory()
{
    mHistoryCount = 0;
    std::fill(mHistory, mHistory + kHistoryCells, 0u);
}
