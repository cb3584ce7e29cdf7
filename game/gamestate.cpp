// The game's shared state and its start-of-program values.
#include "game/gamestate.h"

#include <algorithm>
#include <cstring>

// Holds the single definition of each shared game variable and gives them all their starting
// values. Storage comes first, then four helpers that each reset one group: players, round,
// feature, and tables with credits. ResetGameState runs the four, and a constant at the end of the
// file calls it once during static initialisation, so values are set before main begins. The same
// function can be called later to return to that state. The helpers touch separate variables, so
// their order among themselves is free.
unsigned CurrentPlayerID;

char PlayerName[kPlayerSlots][kPlayerNameSize];
unsigned reelCount[kPlayerSlots];
int32_t soundVolume[kPlayerSlots];
int32_t musicVolume[kPlayerSlots];
unsigned FeatureTimerInterval[kPlayerSlots];
bool fullScreen[kPlayerSlots];
bool ultraFastMode[kPlayerSlots];
bool playGeneralSounds[kPlayerSlots];
bool playWinMusic[kPlayerSlots];
bool playFeatureMusic[kPlayerSlots];
bool playVoiceovers[kPlayerSlots];
bool playScatterLand[kPlayerSlots];
bool winCounterOn[kPlayerSlots];
bool autoplayOffAfterFeature[kPlayerSlots];

double Score[kPlayerSlots];
double BankBalance[kPlayerSlots];

uint32_t GamesPlayed[kPlayerSlots];
uint32_t FeaturesPlayed[kPlayerSlots];
int32_t AverageFeatureSpins[kPlayerSlots];
int32_t LastFeatureSpins[kPlayerSlots];
float HistoricalWin[kPlayerSlots];
int32_t DoubleupsWon[kPlayerSlots];
int32_t DoubleupsLost[kPlayerSlots];
float LargestWin[kPlayerSlots];
float LargestFeatureWin[kPlayerSlots];
float BetAmount[kPlayerSlots];

float Winnings;
float WinMultiplier;
uint16_t PowerBet;
uint16_t PowerBetGames;
double JungleJackpot;
std::vector<unsigned> validPaylines;
unsigned validPaylineCount;
unsigned currentPayline;
unsigned paylineFlashTime;
unsigned bananasFound;
bool AutoPlay;
bool AutoClick;
unsigned AutoClickStart;
bool CanEnable;
unsigned CurrentReelMode;
unsigned PrevReelMode;
bool ReelsWild;
CTVWindow* WildReels[3];

bool FeatureActive;
bool ActivateFeature;
bool ActivateButterflyFeature;
bool CoconutGames;
unsigned GameType;
float RemainingSpins;
int32_t TargetSpins;
bool PlayBell;
unsigned featureStarted;
bool AutoPlayDown;
bool AutoplayWasDown;

bool StartupSlices;
bool ShowTutorial;
bool ForcedJackpot;

float PlayerHighScores[kHighScoreSlots];
unsigned ValidScores;
int32_t Rank;

std::vector<std::vector<str>> CreditsNames;
unsigned CurrentCategory;
unsigned CurrentName;

namespace {

// T is deduced from both the array and the value, so the two types must match exactly. That is why
// callers write 5u for unsigned, int32_t(75), 5000.0 for double and 0.0f for float; a plain 5 for
// reelCount would not compile. N comes from the array, so every slot is filled.
template <typename T, size_t N>
void Fill(T (&values)[N], T value)
{
    std::fill(values, values + N, value);
}

void ResetPlayers()
{
    CurrentPlayerID = 0;
    // Each row decays to a char pointer; "Player" takes 7 bytes with its terminator and fits the
    // 50 of a slot.
    for (char* name : PlayerName)
        std::strcpy(name, "Player");
    Fill(reelCount, 5u);
    Fill(soundVolume, int32_t(75));
    Fill(musicVolume, int32_t(75));
    Fill(FeatureTimerInterval, 20u);
    Fill(fullScreen, true);
    Fill(ultraFastMode, false);
    Fill(playGeneralSounds, true);
    Fill(playWinMusic, true);
    Fill(playFeatureMusic, true);
    Fill(playVoiceovers, true);
    Fill(playScatterLand, true);
    Fill(winCounterOn, true);
    Fill(autoplayOffAfterFeature, true);
    Fill(Score, 5000.0);
    // The opposite of the starting Score, so the two add up to zero for a fresh player.
    Fill(BankBalance, -5000.0);
    Fill(GamesPlayed, 0u);
    Fill(FeaturesPlayed, 0u);
    Fill(AverageFeatureSpins, 0);
    Fill(LastFeatureSpins, 0);
    Fill(HistoricalWin, 0.0f);
    Fill(DoubleupsWon, 0);
    Fill(DoubleupsLost, 0);
    Fill(LargestWin, 0.0f);
    Fill(LargestFeatureWin, 0.0f);
    Fill(BetAmount, 0.0f);
}

void ResetRound()
{
    Winnings = 0;
    WinMultiplier = 1;
    PowerBet = 1;
    PowerBetGames = 0;
    JungleJackpot = 10000;
    // Leaves the vector with size zero, so it must be sized again before anything is written to it
    // by index.
    validPaylines.clear();
    validPaylineCount = 0;
    currentPayline = 0;
    paylineFlashTime = 0;
    bananasFound = 0;
    AutoPlay = false;
    AutoClick = false;
    AutoClickStart = 0;
    CanEnable = false;
    CurrentReelMode = 0;
    PrevReelMode = 0;
    ReelsWild = false;
    // Only the pointers are dropped here; no window is destroyed.
    Fill(WildReels, static_cast<CTVWindow*>(nullptr));
}

void ResetFeature()
{
    FeatureActive = false;
    ActivateFeature = false;
    ActivateButterflyFeature = false;
    CoconutGames = false;
    GameType = 0;
    RemainingSpins = 0;
    TargetSpins = -1;
    PlayBell = true;
    featureStarted = 0;
    AutoPlayDown = false;
    AutoplayWasDown = false;
    StartupSlices = true;
    ShowTutorial = false;
    ForcedJackpot = false;
}

void ResetTables()
{
    Fill(PlayerHighScores, 0.0f);
    ValidScores = 0;
    // With ten slots this is 10, one past the last index 9, so it matches no entry in the table.
    Rank = int32_t(kHighScoreSlots);
    CreditsNames.clear();
    CurrentCategory = 0;
    CurrentName = 0;
}

}  // namespace

void ResetGameState()
{
    ResetPlayers();
    ResetRound();
    ResetFeature();
    ResetTables();
}

namespace {

// Last in this file, so every value above is constructed before it is set.
[[maybe_unused]] bool const kStartValuesSet = (ResetGameState(), true);

}  // namespace
