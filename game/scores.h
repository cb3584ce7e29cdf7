// High scores and credits: the table's rows and the credits roll's pages.
#pragma once

#include "core/color.h"
#include "core/str.h"
#include "core/vec.h"

class CTVEmitter;
class CTVFireworks;

// A page of the credits roll: the category's title on row 0 and up to 14 names under it.
constexpr unsigned kCreditsPageRows = 15;

// Pages a category of n entries (its title included) needs so that every name is shown once.
unsigned CreditsPageCount(unsigned n);
// The roll has written the category's last page once CurrentName reaches this row.
unsigned CreditsRollEnd(unsigned n);
// Whether roll row i of a category of n entries shows an entry (a row past the names stays empty).
bool CreditsRowShown(unsigned i, unsigned n);
// The entry roll row i shows: the title on every page's first row, the names continuing between pages.
unsigned CreditsEntryIndex(unsigned i);

// A money amount as the celebration screens show it: "%.2f", then grouped with a "$".
str MoneyCaption(double amount);
// The caption of table row i; a row past the valid scores is set to 0 and shows it.
str HighScoreRowCaption(unsigned row);
// The new-high-score card's font size: a smaller one for wins above a million.
unsigned NewHighScoreFontSize(float winnings);

// The table's rows: the newest entry red, the others white; both start invisible.
TColor HighScoreRowColour(unsigned row, int rank);

// The credits roll over CreditsNames, CurrentCategory and CurrentName.
// A page tick's start: once the category's last page is written, the next category, wrapping.
void StartCreditsPage();

// What one step of a page's fire line writes: the row of the page and, when the category has an
// entry for it, that entry (the title on row 0).
struct CreditsRow {
    unsigned row;
    bool shown;
    bool title;
    str text;
    bool pageFull;  // row 14: the page stays up until the next tick
};
// The row at CurrentName, which then moves on.
CreditsRow NextCreditsRow();

// The high-score table screen: it arrives in slices and a line of fire reveals its rows.
void ShowHighScores();
void HighScoresClick();
void HideHighScores();
bool HighScoresShown();

// The credits screen over the menu.
void CreditsClick();
void HideCreditsScreen();
bool CreditsShown();
// The celebration fireworks over the whole screen.
void GenerateFireworks();
// The new-high-score card, from its drop until it starts to leave.
bool NewHighScoreShown();

// A line of fire from spawnFrom to spawnTo, offset from a point moving straight down `length` in equal
// steps; step is called at the end of each.
CTVEmitter* GenerateRevealLine(CTVFireworks* window, TVec2 const& offset, TVec2 const& spawnFrom,
                               TVec2 const& spawnTo, float length, unsigned steps, void (*step)(CTVEmitter*));
