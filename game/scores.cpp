// High scores and credits: the table's rows and the credits roll's pages.
#include "game/scores.h"

#include <cstdio>

#include "Torvane/runtime/textformat.h"
#include "game/gamestate.h"

namespace {

constexpr unsigned kNamesPerPage = kCreditsPageRows - 1;

unsigned CurrentCategorySize()
{
    return CurrentCategory < CreditsNames.size() ? unsigned(CreditsNames[CurrentCategory].size()) : 0;
}

}  // namespace

unsigned CreditsPageCount(unsigned n)
{
    if (n <= 1)
        return 1;
    return (n - 1 + kNamesPerPage - 1) / kNamesPerPage;
}

unsigned CreditsRollEnd(unsigned n)
{
    return kCreditsPageRows * CreditsPageCount(n);
}

bool CreditsRowShown(unsigned i, unsigned n)
{
    if (n == 0 || i >= CreditsRollEnd(n))
        return false;
    return i % kCreditsPageRows == 0 || CreditsEntryIndex(i) <= n - 1;
}

unsigned CreditsEntryIndex(unsigned i)
{
    if (i % kCreditsPageRows == 0)
        return 0;
    return i - i / kCreditsPageRows;
}

str MoneyCaption(double amount)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f", amount);
    FormatString(text, sizeof text);
    return str(text);
}

str HighScoreRowCaption(unsigned row)
{
    if (row >= kHighScoreSlots)
        return MoneyCaption(0);
    if (row >= ValidScores)
        PlayerHighScores[row] = 0;
    return MoneyCaption(PlayerHighScores[row]);
}

unsigned NewHighScoreFontSize(float winnings)
{
    return winnings > 1000000 ? 40 : 56;
}

TColor HighScoreRowColour(unsigned row, int rank)
{
    const bool newest = rank >= 0 && unsigned(rank) == row;
    return newest ? TColor(1, 0, 0, 0) : TColor(1, 1, 1, 0);
}

void StartCreditsPage()
{
    if (CreditsNames.empty() || CurrentName < CreditsRollEnd(CurrentCategorySize()))
        return;
    CurrentCategory = (CurrentCategory + 1) % unsigned(CreditsNames.size());
    CurrentName = 0;
}

CreditsRow NextCreditsRow()
{
    const unsigned i = CurrentName++;
    CreditsRow row{i % kCreditsPageRows, false, false, str(), i % kCreditsPageRows == kCreditsPageRows - 1};
    if (CreditsRowShown(i, CurrentCategorySize())) {
        row.shown = true;
        row.title = row.row == 0;
        row.text = CreditsNames[CurrentCategory][CreditsEntryIndex(i)];
    }
    return row;
}
