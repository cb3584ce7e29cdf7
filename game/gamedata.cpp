// "user:gameData.dat": the gamble histories, the per-player statistics and bets, and the jackpot.
#include <cmath>
#include <cstring>
#include <vector>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/historyblock.h"
#include "Torvane/machine/roulettemodel.h"
#include "files/file.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "game/usersave.h"
#include "platform/platform.h"

namespace {

// Keeps the game's lasting numbers in one file of fixed size. LoadGameData takes the file whole or
// falls back to defaults, then hands the history blocks to the machines and the rest to the game's
// global arrays; SaveGameData gathers the same parts again in the same order. The two history
// blocks stay in memory between load and save, so either machine may be absent at both ends
// without its history being lost.
char const kGameDataFile[] = "user:gameData.dat";

constexpr size_t kDoubleUpAt = 0;
constexpr size_t kRouletteAt = kDoubleUpAt + DoubleUpModel::kHistoryBlockSize;
constexpr size_t kStatsAt = kRouletteAt + RouletteModel::kHistoryBlockSize;
constexpr size_t kStatsSize = 4 * kPlayerSlots;
// Ten arrays follow one another, each with one 4-byte value per player. The fixed sizes make that
// 40 bytes an array: the tenth, BetAmount, begins at 8064 + 360 = 8424, and the jackpot comes last
// at 8464.
constexpr size_t kJackpotAt = kStatsAt + 10 * kStatsSize;
constexpr size_t kGameDataSize = kJackpotAt + 4;
// A change to a block size or to the number of players stops the build here, where it would
// otherwise shift the offsets and misread files already saved.
static_assert(kRouletteAt == 60 && kStatsAt == 8064 && kGameDataSize == 8468, "the file's layout is fixed");

constexpr float kDefaultJackpot = 10000;

// The blocks last read, written back unchanged for a gamble that was never built.
uint8_t DoubleUpBlock[DoubleUpModel::kHistoryBlockSize];
uint8_t RouletteBlock[RouletteModel::kHistoryBlockSize];

void PutFloat(uint8_t* at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutBlockWord(at, bits);
}

float GetFloat(uint8_t const* at)
{
    uint32_t const bits = GetBlockWord(at);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A damaged number must not reach the pays: only finite amounts of at least 0 are taken.
float GetAmount(uint8_t const* at, float fallback)
{
    float const value = GetFloat(at);
    // NaN and infinity fail the first test and negative amounts the second. A bad statistic
    // becomes 0, a bad jackpot the starting 10000.
    return std::isfinite(value) && value >= 0 ? value : fallback;
}

// One per-player array at a time, in the file's order.
class StatsCursor {
public:
    explicit StatsCursor(uint8_t* at) : mAt(at) {}

    template <typename T>
    void Put(T const (&values)[kPlayerSlots])
    {
        for (unsigned i = 0; i < kPlayerSlots; ++i)
            PutBlockWord(mAt + 4 * i, uint32_t(values[i]));
        mAt += kStatsSize;
    }
    // Float arrays need this overload: the template would convert the value itself to an integer
    // and store 2.75 as 2, where this one keeps its bits.
    void Put(float const (&values)[kPlayerSlots])
    {
        for (unsigned i = 0; i < kPlayerSlots; ++i)
            PutFloat(mAt + 4 * i, values[i]);
        mAt += kStatsSize;
    }
    template <typename T>
    void Get(T (&values)[kPlayerSlots])
    {
        for (unsigned i = 0; i < kPlayerSlots; ++i)
            values[i] = T(GetBlockWord(mAt + 4 * i));
        mAt += kStatsSize;
    }
    void Get(float (&values)[kPlayerSlots])
    {
        for (unsigned i = 0; i < kPlayerSlots; ++i)
            values[i] = GetAmount(mAt + 4 * i, 0);
        mAt += kStatsSize;
    }

private:
    uint8_t* mAt;
};

// Each Put moves the cursor on by one array, so the order of the calls is the file's layout.
// DecodeStats must list the same arrays in the same order, or those after the difference land in
// the wrong place.
void EncodeStats(uint8_t* bytes)
{
    StatsCursor stats(bytes + kStatsAt);
    stats.Put(GamesPlayed);
    stats.Put(FeaturesPlayed);
    stats.Put(AverageFeatureSpins);
    stats.Put(LastFeatureSpins);
    stats.Put(HistoricalWin);
    stats.Put(DoubleupsWon);
    stats.Put(DoubleupsLost);
    stats.Put(LargestWin);
    stats.Put(LargestFeatureWin);
    stats.Put(BetAmount);
    // The jackpot is a double in play but a float in the file, so about seven digits survive:
    // 10000.01 comes back as roughly 10000.0098, which still prints as 10000.01.
    PutFloat(bytes + kJackpotAt, float(JungleJackpot));
}

void DecodeStats(uint8_t* bytes)
{
    StatsCursor stats(bytes + kStatsAt);
    stats.Get(GamesPlayed);
    stats.Get(FeaturesPlayed);
    stats.Get(AverageFeatureSpins);
    stats.Get(LastFeatureSpins);
    stats.Get(HistoricalWin);
    stats.Get(DoubleupsWon);
    stats.Get(DoubleupsLost);
    stats.Get(LargestWin);
    stats.Get(LargestFeatureWin);
    stats.Get(BetAmount);
    JungleJackpot = GetAmount(bytes + kJackpotAt, kDefaultJackpot);
}

// What a first run starts with: empty histories, no statistics, no bets and the starting jackpot.
std::vector<uint8_t> DefaultGameData()
{
    std::vector<uint8_t> bytes(kGameDataSize, 0);
    PutFloat(bytes.data() + kJackpotAt, kDefaultJackpot);
    return bytes;
}

// The whole file, or nothing when it is missing, unreadable or not exactly the size of the layout.
bool ReadGameData(std::vector<uint8_t>& bytes)
{
    TFile file;
    if (!file.Open(kGameDataFile, eFileReadBinary))
        return false;
    if (file.Size() != kGameDataSize) {
        WriteDbg("%s has the wrong size; the game data starts afresh", kGameDataFile);
        return false;
    }
    bytes.assign(kGameDataSize, 0);
    // A short read may leave part of the file in the buffer; LoadGameData replaces the whole
    // buffer when this returns false.
    if (file.Read(bytes.data(), kGameDataSize) != kGameDataSize || file.Failed()) {
        WriteDbg("Could not read %s; the game data starts afresh", kGameDataFile);
        return false;
    }
    return true;
}

}  // namespace

bool LoadGameData(DoubleUpModel* doubleUp, RouletteModel* roulette)
{
    std::vector<uint8_t> bytes;
    bool const taken = ReadGameData(bytes);
    if (!taken)
        bytes = DefaultGameData();
    // The blocks are kept even when a machine is null, since SaveGameData writes them back from
    // here.
    std::memcpy(DoubleUpBlock, bytes.data() + kDoubleUpAt, sizeof DoubleUpBlock);
    std::memcpy(RouletteBlock, bytes.data() + kRouletteAt, sizeof RouletteBlock);
    if (doubleUp)
        doubleUp->DecodeHistory(DoubleUpBlock);
    if (roulette)
        roulette->DecodeHistory(RouletteBlock);
    DecodeStats(bytes.data());
    return taken;
}

// Brings the kept blocks up to date from the live machines. Called before a machine goes away, it
// lets a later save with a null pointer still write that machine's latest history.
void KeepGambleHistories(DoubleUpModel const* doubleUp, RouletteModel const* roulette)
{
    if (doubleUp)
        doubleUp->EncodeHistory(DoubleUpBlock);
    if (roulette)
        roulette->EncodeHistory(RouletteBlock);
}

void SaveGameData(DoubleUpModel const* doubleUp, RouletteModel const* roulette)
{
    KeepGambleHistories(doubleUp, roulette);
    std::vector<uint8_t> bytes(kGameDataSize, 0);
    std::memcpy(bytes.data() + kDoubleUpAt, DoubleUpBlock, sizeof DoubleUpBlock);
    std::memcpy(bytes.data() + kRouletteAt, RouletteBlock, sizeof RouletteBlock);
    EncodeStats(bytes.data());
    SaveUserFile(kGameDataFile, bytes.data(), bytes.size(), eFileWriteBinary);
}
