// The game's files: the players' options, the scores, the game data and the credits.
#pragma once

class DoubleUpModel;
class RouletteModel;

// Every save replaces its file only once all of it is written; a failed save is logged and
// leaves the old file whole.

// "user:options.xml": every player's name and settings. A missing file keeps the defaults.
void LoadOptionsData();
void SaveOptionsData();

// "user:scores.xml": scores, banks and the high-score table, each record under a checksum.
void LoadHighScore();
void SaveHighScores();

// "user:gameData.dat": the gamble histories, the statistics, the last bets and the jackpot.
// Read whole and checked once both gambles are built, so no half-read state is ever seen: a
// missing file, or one of the wrong size, gives the defaults (false). Either model may be null;
// the history it would have taken is kept and written back as it was.
bool LoadGameData(DoubleUpModel* doubleUp, RouletteModel* roulette);
void SaveGameData(DoubleUpModel const* doubleUp, RouletteModel const* roulette);
// Takes the histories the gambles hold now; a later save without the gambles writes these.
void KeepGambleHistories(DoubleUpModel const* doubleUp, RouletteModel const* roulette);

// "credits.xml" from the assets; names whose guid does not match are dropped. The name is not used.
void LoadCreditsNames(char const* name);
void QuickSort(unsigned category, int first, int last);
void FreeCreditsNames();
