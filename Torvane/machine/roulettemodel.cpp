// The roulette: pockets and payouts, bets through the table mask, the wheel's turns, history.
#include "roulettemodel.h"

#include <algorithm>
#include <cmath>

#include "Torvane/runtime/soundid.h"
#include "files/ksfile.h"
#include "historyblock.h"
#include "machinerandom.h"

namespace {

// Larger masks are refused: the game's is 512 x 384.
constexpr size_t kMaxMaskBytes = 64u << 20;

// Indexed directly by bet code. Entry 0 belongs to the code that MaskCode returns where there is
// no bet.
const TVec2 kOutsideCenters[15] = {
    {0, 0},     {507, 401}, {564, 401}, {622, 401}, {450, 401}, {717, 328}, {717, 283}, {717, 241},
    {422, 365}, {536, 365}, {648, 365}, {394, 400}, {676, 400}, {351, 316}, {351, 252},
};
const float kNumberColumns[12] = {381, 410, 437, 465, 493, 521, 549, 577, 606, 633, 661, 690};

bool IsResult(unsigned code)
{
    return code >= kRouletteZero && code <= kRouletteLastCode;
}

bool IsRedNumber(unsigned n)
{
    static const unsigned red[18] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    return std::find(red, red + 18, n) != red + 18;
}

}  // namespace

unsigned RouletteColourOf(unsigned result)
{
    // Every code up to the double zero counts as green, so the subtraction below cannot wrap.
    if (result <= kRouletteDoubleZero || result > kRouletteLastCode)
        return kPocketGreen;
    return IsRedNumber(result - kRouletteNumberBase) ? kPocketRed : kPocketBlack;
}

TVec2 RouletteCenter(unsigned code)
{
    if (code < 15)
        return kOutsideCenters[code];
    if (code > kRouletteLastCode)
        return TVec2();
    const unsigned n = code - kRouletteNumberBase;
    // Three consecutive numbers share a column. For 17, (17 - 1) / 3 picks column 5 and 17 % 3
    // picks row 2, giving (521, 285).
    const float rows[3] = {242, 328, 285};  // by n mod 3
    return TVec2(kNumberColumns[(n - 1) / 3], rows[n % 3]);
}

std::string RouletteLabel(unsigned result)
{
    if (result == kRouletteZero)
        return "0";
    if (result == kRouletteDoubleZero)
        return "00";
    return std::to_string(int(result) - int(kRouletteNumberBase));
}

// Returns the factor the stake is multiplied by, with 0 for a loss.
float RoulettePayout(unsigned option, unsigned result)
{
    if (!IsResult(result))
        return 0;
    // Bets on a single pocket are settled before the zero test below, so a bet on 0 or 00 can win
    // while the outside bets lose to both.
    if (option >= kRouletteZero)
        return option == result ? 35.0f : 0.0f;
    if (result <= kRouletteDoubleZero)
        return 0;
    const unsigned n = result - kRouletteNumberBase;
    bool wins = false;
    switch (option) {
    case kRouletteRed: wins = RouletteColourOf(result) == kPocketRed; break;
    case kRouletteBlack: wins = RouletteColourOf(result) == kPocketBlack; break;
    case kRouletteOdd: wins = n % 2 == 1; break;
    case kRouletteEven: wins = n % 2 == 0; break;
    case kRouletteColumn1: wins = n % 3 == 1; break;
    case kRouletteColumn2: wins = n % 3 == 2; break;
    case kRouletteColumn3: wins = n % 3 == 0; break;
    case kRouletteLow: wins = n <= 18; break;
    case kRouletteHigh: wins = n >= 19; break;
    case kRouletteDozen1: return n <= 12 ? 3.0f : 0.0f;
    case kRouletteDozen2: return n >= 13 && n <= 24 ? 3.0f : 0.0f;
    case kRouletteDozen3: return n >= 25 ? 3.0f : 0.0f;
    default: break;
    }
    return wins ? 2.0f : 0.0f;
}

// The stake pointer is kept and written through when the result is chosen, so the caller's
// variable must outlive the game.
void RouletteModel::Gamble(float* stake, RouletteOption option, unsigned wheelPatterns)
{
    mStake = stake;
    mOption = option;
    mResult = 0;
    mCloseCountdown = 0;
    mTurns = 0;
    // A frame at the pattern count means the wheel is parked: StepWheel leaves it alone until a
    // bet sets the frame to 0.
    mWheelFrame = float(wheelPatterns);
}

void RouletteModel::SetRouletteSounds(unsigned loop, unsigned slowDown, unsigned select)
{
    mLoopSound = loop;
    mSlowDownSound = slowDown;
    mSelectSound = select;
}

unsigned RouletteModel::PlayLoop(unsigned id)
{
    return PlaySoundFX(id, 0, true, true, true, nullptr);
}

void RouletteModel::StopEffect(unsigned id)
{
    StopSound(id);
}

void RouletteModel::SpinWheel()
{
    // A limit no turn count reaches in practice, so the wheel runs without a result until
    // StopWheel.
    mMaxTurns = ~0u;
    mWheelFrame = 0;
    mTurns = 0;
}

void RouletteModel::StopWheel(unsigned wheelPatterns)
{
    mTurns = 0;
    mMaxTurns = 0;
    mWheelFrame = float(wheelPatterns);
    StopEffect(mLoopInstance);
    mLoopInstance = 0;
    PlayEffect(mSlowDownSound);
}

void RouletteModel::SetMask(std::vector<uint8_t> bytes, unsigned width, unsigned height)
{
    mMask = std::move(bytes);
    mMaskWidth = width;
    mMaskHeight = height;
    // Pads a short mask with zeros, which mean no bet, and cuts a long one, so every pixel lookup
    // stays inside the buffer.
    mMask.resize(size_t(width) * height * 3, 0);
}

// Returns true only when the full size was read. A missing or short file still installs a mask of
// the requested size, padded with zeros.
bool RouletteModel::LoadMask(char const* name, unsigned width, unsigned height)
{
    const size_t size = size_t(width) * height * 3;
    std::vector<uint8_t> bytes;
    TFile* file = size <= kMaxMaskBytes ? ks_open(name, eFileReadBinary) : nullptr;
    bool whole = false;
    if (file) {
        bytes.resize(std::min<size_t>(size, file->Size()));
        whole = ks_read(file, bytes.data(), bytes.size()) == size;
        ks_close(file);
    }
    // An empty mask makes MaskCode answer 0 everywhere.
    if (size > kMaxMaskBytes)
        width = height = 0;
    SetMask(std::move(bytes), width, height);
    return whole;
}

unsigned RouletteModel::MaskCode(int x, int y, float windowWidth, float windowHeight) const
{
    // A mask with zero width or height is empty, so this test also keeps the size - 1 below from
    // wrapping.
    if (mMask.empty() || windowWidth <= 0 || windowHeight <= 0)
        return 0;
    const float fx = std::trunc(float(mMaskWidth) / windowWidth * float(x));
    const float fy = std::trunc(float(mMaskHeight) / windowHeight * float(y));
    const unsigned mx = unsigned(std::clamp(fx, 0.0f, float(mMaskWidth - 1)));
    const unsigned my = unsigned(std::clamp(fy, 0.0f, float(mMaskHeight - 1)));
    // The code is the first of each pixel's three bytes. With a 512-wide mask in a 1024-wide
    // window, x = 300 reads mask column 150.
    const unsigned code = mMask[(size_t(my) * mMaskWidth + mx) * 3];
    return code <= kRouletteLastCode ? code : 0;
}

bool RouletteModel::PlaceBetAt(int x, int y, float windowWidth, float windowHeight)
{
    // False means a bet already stands. A click that hits no field returns true and leaves the
    // choice open.
    if (mOption != kRouletteNone)
        return false;
    const unsigned code = MaskCode(x, y, windowWidth, windowHeight);
    if (code == 0)
        return true;
    mOption = code;
    PlayEffect(mSelectSound);
    mChipPosition = RouletteCenter(code);
    // Leaving the parked frame is what starts the wheel in StepWheel.
    mWheelFrame = 0;
    mMaxTurns = 8 + MachineRandBelow(4);
    return true;
}

bool RouletteModel::StepWheel(unsigned wheelPatterns)
{
    if (mCloseCountdown != 0) {
        // Counts down by 16 a step without wrapping below 0; from 3000 it takes 188 steps. The
        // step that reaches 0 is the one that returns false.
        mCloseCountdown = mCloseCountdown > 16 ? mCloseCountdown - 16 : 0;
        if (mCloseCountdown == 0) {
            if (mOnDisableEvent)
                mOnDisableEvent();
            return false;
        }
        return true;
    }
    const float patterns = float(wheelPatterns);
    if (mWheelFrame >= patterns)
        return true;
    // Half a frame per step, so a wheel of 36 patterns takes 72 steps a turn.
    mWheelFrame += 0.5f;
    if (mWheelFrame < patterns)
        return true;
    ++mTurns;
    // The comparison is strict: with a limit of 8 the result comes at the end of the ninth turn.
    // The frame is then not reset, which parks the wheel.
    if (mTurns > mMaxTurns)
        ChooseResult();
    else
        mWheelFrame = 0;
    // With a limit of 8 the sound changes after turn 4. PlaceBetAt sets at least 8, so the loop
    // begun at turn 1 is already playing.
    if (mTurns == mMaxTurns - 4) {
        StopEffect(mLoopInstance);
        mLoopInstance = 0;
        PlayEffect(mSlowDownSound);
    }
    if (mTurns == 1)
        mLoopInstance = PlayLoop(mLoopSound);
    return true;
}

void RouletteModel::ChooseResult()
{
    mResult = kRouletteZero + MachineRandBelow(38);
    mBallPosition = RouletteCenter(mResult);
    // A full history drops its oldest entry by shifting both arrays together, keeping choices and
    // results paired.
    if (mHistoryCount == kHistorySize) {
        std::copy(mChoices + 1, mChoices + kHistorySize, mChoices);
        std::copy(mResults + 1, mResults + kHistorySize, mResults);
        --mHistoryCount;
    }
    mChoices[mHistoryCount] = mOption;
    mResults[mHistoryCount] = mResult;
    ++mHistoryCount;
    // The stake becomes the winnings in place: 2 on a winning dozen becomes 6, and a loss makes it
    // 0. CountOutcome must follow, as it judges by the new value.
    if (mStake)
        *mStake *= RoulettePayout(mOption, mResult);
    CountOutcome(mStake && *mStake > 0);
    mCloseCountdown = 3000;
    // Comes last so that the callback finds the result, history and stake up to date.
    if (mOnSpinEnd)
        mOnSpinEnd();
}

void RouletteModel::EncodeHistory(uint8_t* block) const
{
    PutBlockWord(block, mHistoryCount);
    for (unsigned i = 0; i < kHistorySize; ++i) {
        // The count takes the first 4 bytes and each pair 8 more, so entry 2 sits at offsets 20
        // and 24. Unused slots are written too, keeping the block a fixed size.
        PutBlockWord(block + 4 + 8 * i, mChoices[i]);
        PutBlockWord(block + 8 + 8 * i, mResults[i]);
    }
}

bool RouletteModel::DecodeHistory(uint8_t const* block)
{
    const unsigned count = std::min<unsigned>(GetBlockWord(block), kHistorySize);
    // Checks every entry before storing one; a single bad code discards the whole history. A
    // choice of 0 passes, but a result must be a real pocket.
    for (unsigned i = 0; i < count; ++i)
        if (GetBlockWord(block + 4 + 8 * i) > kRouletteLastCode || !IsResult(GetBlockWord(block + 8 + 8 * i))) {
            ClearHistory();
            return false;
        }
    ClearHistory();
    mHistoryCount = count;
    for (unsigned i = 0; i < count; ++i) {
        mChoices[i] = GetBlockWord(block + 4 + 8 * i);
        mResults[i] = GetBlockWord(block + 8 + 8 * i);
    }
    return true;
}

void RouletteModel::ClearHistory()
{
    mHistoryCount = 0;
    std::fill(mChoices, mChoices + kHistorySize, 0u);
    std::fill(mResults, mResults + kHistorySize, 0u);
}

void RouletteModel::SaveResultsToFile(TFile* file) const
{
    if (!file)
        return;
    std::vector<uint8_t> block(kHistoryBlockSize);
    EncodeHistory(block.data());
    WriteHistoryBlock(file, block.data(), block.size());
}

void RouletteModel::LoadResultsFromFile(TFile* file)
{
    // Without a file the current history stays, whereas a failed read below empties it.
    if (!file)
        return;
    std::vector<uint8_t> block(kHistoryBlockSize);
    if (ReadHistoryBlock(file, block.data(), block.size()))
        DecodeHistory(block.data());
    else
        ClearHistory();
}
