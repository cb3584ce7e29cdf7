// The pay callbacks of every symbol and the lines of the three reel layouts.
#include "game/pays.h"

#include <cmath>

#include "Torvane/machine/ctvreelset.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"

// Works out what a run of symbols pays and gives the reel set its paylines. The symbol callbacks
// feed their factors to LinePay, or go to ScatterPay, and both scale the current player's stake by
// WinMultiplier and a factor. PaylineUpdater picks a line table by reel count and visible rows.
// LinePay divides the stake by the reel set's line count, so line wins need the lines in place
// first.
CTVReelSet* reelSet = nullptr;

namespace {

// Factors of a run of 3, 4 and 5.
struct LineFactors {
    float three, four, five;
};

unsigned PaylineCount()
{
    return reelSet ? reelSet->GetPaylineCount() : 0;
}

// The stake of all lines together; a paytable that is open shows it per line.
float TotalStake()
{
    return float(PowerBet) * 100.0f * BetAmount[CurrentPlayerID];
}

// With a total stake of 100 on 25 lines each line carries 4, so a factor of 0.4 pays 1.6 at a
// WinMultiplier of 1. For a count outside 3 to 5, or without lines, pay keeps the caller's value
// and the result depends on that value.
bool LinePay(unsigned count, float& pay, LineFactors const& f)
{
    const unsigned lines = PaylineCount();
    if (lines != 0 && count >= 3 && count <= 5) {
        const float stake = TotalStake() / float(lines);
        const float factor = count == 3 ? f.three : count == 4 ? f.four : f.five;
        pay = stake * WinMultiplier * factor;
    }
    return pay > 0;
}

// Pays on the total stake, from two symbols up: 4 of them take kFactors[2], so a stake of 100
// gives 5 at a WinMultiplier of 1. Counts outside 2 to 6 leave pay as the caller set it.
bool ScatterPay(unsigned count, float& pay)
{
    static float const kFactors[] = {0.01f, 0.02f, 0.05f, 0.1f, 0.25f};
    float stake = TotalStake();
    // An open paytable gets the share of one line, 100 / 25 = 4; with no lines the stake is 0
    // instead of a division by zero.
    if (IsPaytableShown()) {
        const unsigned lines = PaylineCount();
        stake = lines != 0 ? stake / float(lines) : 0;
    }
    if (count >= 2 && count <= 6)
        pay = stake * WinMultiplier * kFactors[count - 2];
    return pay > 0;
}

// Lines as the row crossed on each reel, row 0 at the top.
unsigned char const kFiveReelLines[25][5] = {
    {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {2, 2, 2, 2, 2}, {2, 2, 1, 2, 2}, {1, 1, 1, 1, 1},
    {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {0, 1, 2, 1, 0}, {1, 1, 2, 1, 1}, {1, 1, 0, 1, 1},
    {2, 1, 1, 1, 2}, {0, 1, 0, 1, 0}, {0, 1, 1, 1, 0}, {2, 1, 2, 1, 2}, {0, 2, 0, 2, 0},
    {2, 0, 2, 0, 2}, {1, 0, 1, 0, 1}, {2, 1, 0, 1, 2}, {1, 0, 2, 0, 1}, {1, 2, 1, 2, 1},
    {0, 2, 2, 2, 2}, {2, 0, 0, 0, 2}, {2, 1, 0, 0, 0}, {0, 1, 2, 2, 2}, {1, 0, 2, 2, 2},
};

unsigned char const kSixReelLines[23][6] = {
    {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {1, 0, 0, 0, 0, 1}, {1, 2, 2, 2, 2, 1},
    {1, 0, 2, 0, 2, 1}, {1, 2, 0, 2, 0, 1}, {2, 0, 2, 0, 2, 0}, {0, 2, 0, 2, 0, 2}, {2, 1, 1, 1, 1, 2},
    {0, 1, 1, 1, 1, 0}, {0, 1, 0, 1, 0, 1}, {2, 1, 2, 1, 2, 1}, {1, 0, 1, 0, 1, 0}, {1, 2, 1, 2, 1, 2},
    {0, 0, 1, 0, 0, 1}, {2, 2, 1, 2, 2, 1}, {2, 1, 0, 1, 2, 2}, {1, 0, 1, 2, 1, 0}, {0, 1, 2, 1, 0, 1},
    {0, 0, 0, 0, 0, 1}, {2, 2, 2, 2, 2, 1}, {1, 0, 0, 0, 0, 0},
};

unsigned char const kSixByFourLines[25][6] = {
    {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}, {0, 1, 1, 1, 1, 0},
    {3, 2, 2, 2, 2, 3}, {0, 1, 0, 1, 0, 1}, {3, 2, 3, 2, 3, 2}, {2, 3, 2, 3, 2, 3}, {1, 0, 1, 0, 1, 0},
    {2, 1, 2, 1, 2, 1}, {1, 2, 1, 2, 1, 2}, {3, 0, 3, 0, 3, 0}, {0, 3, 0, 3, 0, 3}, {1, 0, 0, 0, 0, 1},
    {2, 3, 3, 3, 3, 2}, {0, 2, 0, 2, 0, 2}, {3, 1, 3, 1, 3, 1}, {3, 2, 1, 1, 2, 3}, {0, 1, 2, 2, 1, 0},
    {2, 0, 2, 0, 2, 0}, {1, 3, 1, 3, 1, 3}, {0, 0, 1, 1, 0, 0}, {3, 3, 2, 2, 3, 3}, {1, 1, 0, 0, 1, 1},
};

template <unsigned kReels, unsigned kLines>
void AddLines(unsigned char const (&lines)[kLines][kReels], PaylineOrder order)
{
    for (auto const& rows : lines) {
        std::vector<unsigned> cells;
        // Cells are numbered from 1, row by row from the top: {0, 1, 2, 1, 0} on five reels
        // becomes 1, 7, 13, 9, 5.
        for (unsigned reel = 0; reel < kReels; ++reel)
            cells.push_back(rows[reel] * kReels + reel + 1);
        reelSet->AddPaylineCells(order, cells);
    }
}

}  // namespace

bool Symbol1Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.01f, 0.02f, 0.03f}); }
bool Symbol2Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.01f, 0.02f, 0.03f}); }
bool Symbol3Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.02f, 0.04f, 0.06f}); }
bool Symbol4Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.02f, 0.04f, 0.06f}); }
bool Symbol5Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.05f, 0.1f, 0.2f}); }
bool Symbol6Callback(unsigned count, float& pay) { return ScatterPay(count, pay); }
bool Symbol7Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.05f, 0.1f, 0.2f}); }
bool Symbol8Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.15f, 0.25f, 0.4f}); }
bool Symbol9Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.4f, 0.75f, 2.0f}); }
bool Symbol10Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.1f, 0.15f, 0.35f}); }
bool Symbol11Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.08f, 0.12f, 0.25f}); }
bool Symbol12Callback(unsigned count, float& pay) { return LinePay(count, pay, {0.08f, 0.12f, 0.25f}); }
bool ButterflyCallback(unsigned count, float& pay) { return ScatterPay(count, pay); }

double WholeCents(double amount)
{
    // std::round takes halves away from zero: 2.346 becomes 234.6, then 235, then 2.35.
    return std::round(amount * 100) / 100;
}

void AddMoney(double& account, double amount)
{
    // Rounding the sum, not just the amount, keeps binary fractions from piling up over many
    // payments.
    account = WholeCents(account + amount);
}

void PaylineUpdater()
{
    if (!reelSet)
        return;
    const unsigned reels = reelSet->GetReelCount();
    // The four-row test has to come before the plain six-reel one, which would match as well. A
    // reel count other than 5 or 6 adds no lines.
    if (reels == 5)
        AddLines(kFiveReelLines, kPaylineLeft);
    else if (reels == 6 && reelSet->GetVisibleSymbols() == 4)
        AddLines(kSixByFourLines, kPaylineBoth);
    else if (reels == 6)
        AddLines(kSixReelLines, kPaylineBoth);
    // Sized last, when the lines are in, so that each payline has an entry, starting at 0.
    validPaylines.assign(reelSet->GetPaylineCount(), 0);
}
