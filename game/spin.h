// One spin from the press of Spin to the paid win, and the game's 16-ms tick.
#pragma once

void SpinClick();
void OnReelLand(unsigned reel);
void OnReelSpinEnd(unsigned reel);
void PaylineCheck();
// Offers a win to the high-score table.
void OfferHighScore(float win);
// Refills an empty score with ten bets from the bank.
void UpdateStats();
// Adds the win still on the meter to the score: before the next bet, and before the files are written.
void BankPendingWin();
void GameTimerTick();
// Plays an effect when the player has sound effects on.
void PlayGameSound(char const* name);
