// The game's pay table: the symbols' pay callbacks and the payline geometry of each reel layout.
#pragma once

#include "Torvane/machine/ctvreelset.h"

// Symbol indices of the reel set's table.
enum : unsigned { kScatterSymbol = 5, kWildSymbol = 8, kButterflySymbol = 12, kReelWildSymbol = 13 };

// The reel set the spin plays on; the game screen sets it.
extern CTVReelSet* reelSet;

bool Symbol1Callback(unsigned count, float& pay);
bool Symbol2Callback(unsigned count, float& pay);
bool Symbol3Callback(unsigned count, float& pay);
bool Symbol4Callback(unsigned count, float& pay);
bool Symbol5Callback(unsigned count, float& pay);
bool Symbol6Callback(unsigned count, float& pay);
bool Symbol7Callback(unsigned count, float& pay);
bool Symbol8Callback(unsigned count, float& pay);
bool Symbol9Callback(unsigned count, float& pay);
bool Symbol10Callback(unsigned count, float& pay);
bool Symbol11Callback(unsigned count, float& pay);
bool Symbol12Callback(unsigned count, float& pay);
bool ButterflyCallback(unsigned count, float& pay);

// Money is paid in whole cents, the amount the meter shows: each pay is rounded as it is paid.
double WholeCents(double amount);
// Adds to a score or bank and keeps it on whole cents.
void AddMoney(double& account, double amount);

// Adds the lines of the reel set's layout and sizes validPaylines to them.
void PaylineUpdater();
