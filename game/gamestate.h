// The game's shared state: the per-player records, the round and the feature, the high scores and credits.
#pragma once

#include <cstdint>
#include <vector>

#include "core/str.h"

class CTVWindow;

// Every per-player array has this many slots; all are loaded and saved, slot CurrentPlayerID is played.
constexpr unsigned kPlayerSlots = 10;
constexpr unsigned kPlayerNameSize = 50;  // 49 characters and the terminator
constexpr unsigned kHighScoreSlots = 10;

extern unsigned CurrentPlayerID;

// PlayerSettings, kept in "user:options.xml".
extern char PlayerName[kPlayerSlots][kPlayerNameSize];
extern unsigned reelCount[kPlayerSlots];  // 5, 6 (six reels of three rows) or 7 (six reels of four rows)
extern int32_t soundVolume[kPlayerSlots];
extern int32_t musicVolume[kPlayerSlots];
extern unsigned FeatureTimerInterval[kPlayerSlots];  // seconds
extern bool fullScreen[kPlayerSlots];
extern bool ultraFastMode[kPlayerSlots];
extern bool playGeneralSounds[kPlayerSlots];
extern bool playWinMusic[kPlayerSlots];
extern bool playFeatureMusic[kPlayerSlots];
extern bool playVoiceovers[kPlayerSlots];
extern bool playScatterLand[kPlayerSlots];
extern bool winCounterOn[kPlayerSlots];
extern bool autoplayOffAfterFeature[kPlayerSlots];

// PlayerAccount, kept in "user:scores.xml". Money accumulates over many runs, so it is held in double.
extern double Score[kPlayerSlots];
extern double BankBalance[kPlayerSlots];

// PlayerStats, kept in "user:gameData.dat" in these file types.
extern uint32_t GamesPlayed[kPlayerSlots];
extern uint32_t FeaturesPlayed[kPlayerSlots];
extern int32_t AverageFeatureSpins[kPlayerSlots];
extern int32_t LastFeatureSpins[kPlayerSlots];
extern float HistoricalWin[kPlayerSlots];
extern int32_t DoubleupsWon[kPlayerSlots];  // the gambles count through int32_t pointers into these
extern int32_t DoubleupsLost[kPlayerSlots];
extern float LargestWin[kPlayerSlots];
extern float LargestFeatureWin[kPlayerSlots];
extern float BetAmount[kPlayerSlots];

// RoundState.
extern float Winnings;  // the gambles change it in place through a float pointer
extern float WinMultiplier;
extern uint16_t PowerBet;
extern uint16_t PowerBetGames;
extern double JungleJackpot;  // kept in "user:gameData.dat"
extern std::vector<unsigned> validPaylines;  // room for every payline; the first validPaylineCount are set
extern unsigned validPaylineCount;
extern unsigned currentPayline;
extern unsigned paylineFlashTime;
extern unsigned bananasFound;
extern bool AutoPlay;
extern bool AutoClick;
extern unsigned AutoClickStart;
extern bool CanEnable;
extern unsigned CurrentReelMode;
extern unsigned PrevReelMode;
extern bool ReelsWild;
extern CTVWindow* WildReels[3];

// FeatureState.
extern bool FeatureActive;
extern bool ActivateFeature;
extern bool ActivateButterflyFeature;
extern bool CoconutGames;
extern unsigned GameType;  // 0 base game, 1 free games
extern float RemainingSpins;
extern int32_t TargetSpins;  // -1 while no spins are being added
extern bool PlayBell;
extern unsigned featureStarted;
extern bool AutoPlayDown;
extern bool AutoplayWasDown;

// Start-up and tutorial flags.
extern bool StartupSlices;
extern bool ShowTutorial;
extern bool ForcedJackpot;

// HighScoreTable: the best wins, highest first.
extern float PlayerHighScores[kHighScoreSlots];
extern unsigned ValidScores;
extern int32_t Rank;  // the entry this run set last; kHighScoreSlots for none

// CreditsList: per category, entry 0 is its title and the rest the sorted names.
extern std::vector<std::vector<str>> CreditsNames;
extern unsigned CurrentCategory;
extern unsigned CurrentName;

// Every value above back to its start-of-program value.
void ResetGameState();
