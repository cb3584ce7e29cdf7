// The binary game data: its fixed layout, the round trip, damaged files giving the defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/historyblock.h"
#include "Torvane/machine/roulettemodel.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "gamefilesfixture.h"

namespace {

// The offsets below follow from this layout: double-up history at 0, roulette history at 60, ten
// statistics arrays of 40 bytes each from 8064, and the jackpot as a float at 8464, whose four
// bytes end the file at 8468. Entry n of an array lies 4 * n bytes after its start.
constexpr size_t kFileSize = 8468;

uint32_t WordAt(std::string const& bytes, size_t at)
{
    // There is no bounds check here, so the caller must know that four bytes follow the offset.
    return GetBlockWord(reinterpret_cast<uint8_t const*>(bytes.data()) + at);
}

void PutWordAt(std::string& bytes, size_t at, uint32_t value)
{
    PutBlockWord(reinterpret_cast<uint8_t*>(bytes.data()) + at, value);
}

uint32_t Bits(float value)
{
    // Copying the bytes gives the bit pattern without breaking the aliasing rules; 0.25f becomes
    // 0x3E800000.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Hearts, clubs and spades in the double-up; red on 17 and the zero on 00 in the roulette.
void FillHistories(DoubleUpModel& doubleUp, RouletteModel& roulette)
{
    uint8_t cards[DoubleUpModel::kHistoryBlockSize] = {};
    PutBlockWord(cards, 3);
    PutBlockWord(cards + 4, kHearts);
    PutBlockWord(cards + 8, kClubs);
    PutBlockWord(cards + 12, kSpades);
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(doubleUp.DecodeHistory(cards));
    std::vector<uint8_t> spins(RouletteModel::kHistoryBlockSize);
    // The count is followed by two words for each spin, the choice and then the result, so the
    // second spin starts at byte 12.
    PutBlockWord(spins.data(), 2);
    PutBlockWord(spins.data() + 4, kRouletteRed);
    PutBlockWord(spins.data() + 8, kRouletteNumberBase + 17);
    PutBlockWord(spins.data() + 12, kRouletteZero);
    PutBlockWord(spins.data() + 16, kRouletteDoubleZero);
    ASSERT_TRUE(roulette.DecodeHistory(spins.data()));
}

void FillStats()
{
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        GamesPlayed[slot] = 1000 + slot;
        FeaturesPlayed[slot] = 10 + slot;
        AverageFeatureSpins[slot] = 24;
        LastFeatureSpins[slot] = 40;
        // These fractions are exact in binary, so the tests can compare the loaded floats with
        // plain equality.
        HistoricalWin[slot] = 1.5f * slot;
        DoubleupsWon[slot] = int32_t(slot);
        DoubleupsLost[slot] = int32_t(2 * slot);
        LargestWin[slot] = 300.25f;
        LargestFeatureWin[slot] = 1200.5f;
        BetAmount[slot] = 0.25f * (slot + 1);
    }
    JungleJackpot = 12345.5;
}

}  // namespace

using GameDataTest = GameFilesTest;

TEST_F(GameDataTest, HistoriesStatisticsAndJackpotSurviveARoundTrip)
{
    DoubleUpModel doubleUp;
    RouletteModel roulette;
    FillHistories(doubleUp, roulette);
    FillStats();
    SaveGameData(&doubleUp, &roulette);

    std::string const bytes = UserFile("gamedata.dat");
    // This must stop the test on a wrong size, since the reads below index into the bytes
    // unchecked.
    ASSERT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(WordAt(bytes, 0), 3u);
    EXPECT_EQ(WordAt(bytes, 4), unsigned(kHearts));
    EXPECT_EQ(WordAt(bytes, 60), 2u);
    EXPECT_EQ(WordAt(bytes, 8064), 1000u);
    // Entry 1 of FeaturesPlayed is 10 + 1, and the next line reads entry 2 of DoubleupsLost, 2 *
    // 2.
    EXPECT_EQ(WordAt(bytes, 8104 + 4), 11u);
    EXPECT_EQ(WordAt(bytes, 8304 + 8), 4u);
    EXPECT_EQ(WordAt(bytes, 8424), Bits(0.25f));
    EXPECT_EQ(WordAt(bytes, 8464), Bits(12345.5f));

    // Clearing the globals and loading into new models means that the values checked below can
    // come only from the file.
    ResetGameState();
    DoubleUpModel loadedDoubleUp;
    RouletteModel loadedRoulette;
    EXPECT_TRUE(LoadGameData(&loadedDoubleUp, &loadedRoulette));
    ASSERT_EQ(loadedDoubleUp.GetHistoryCount(), 3u);
    EXPECT_EQ(loadedDoubleUp.GetHistory()[2], unsigned(kSpades));
    ASSERT_EQ(loadedRoulette.GetHistoryCount(), 2u);
    EXPECT_EQ(loadedRoulette.GetChoice(1), unsigned(kRouletteZero));
    EXPECT_EQ(loadedRoulette.GetHistoryResult(1), unsigned(kRouletteDoubleZero));
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(GamesPlayed[slot], 1000 + slot);
        EXPECT_EQ(FeaturesPlayed[slot], 10 + slot);
        EXPECT_EQ(AverageFeatureSpins[slot], 24);
        EXPECT_EQ(LastFeatureSpins[slot], 40);
        EXPECT_EQ(HistoricalWin[slot], 1.5f * slot);
        EXPECT_EQ(DoubleupsWon[slot], int32_t(slot));
        EXPECT_EQ(DoubleupsLost[slot], int32_t(2 * slot));
        EXPECT_EQ(LargestWin[slot], 300.25f);
        EXPECT_EQ(LargestFeatureWin[slot], 1200.5f);
        EXPECT_EQ(BetAmount[slot], 0.25f * (slot + 1));
    }
    EXPECT_EQ(JungleJackpot, 12345.5);
}

TEST_F(GameDataTest, AFileOfAnyOtherSizeGivesTheDefaults)
{
    DoubleUpModel doubleUp;
    RouletteModel roulette;
    FillHistories(doubleUp, roulette);
    FillStats();
    SaveGameData(&doubleUp, &roulette);
    std::string const good = UserFile("gamedata.dat");

    // The sizes are 0, 60, 8467, 8469 and 16936 bytes, so one byte too few or too many is refused
    // just as a doubled file is.
    std::string const files[] = {"", good.substr(0, 60), good.substr(0, kFileSize - 1), good + '\0',
                                 good + good};
    for (std::string const& file : files) {
        SCOPED_TRACE(file.size());
        WriteUserFile("gamedata.dat", file);
        // The models and globals are filled again on each pass; otherwise the defaults left by the
        // previous pass would satisfy the checks.
        FillHistories(doubleUp, roulette);
        FillStats();
        EXPECT_FALSE(LoadGameData(&doubleUp, &roulette));
        EXPECT_EQ(doubleUp.GetHistoryCount(), 0u);
        EXPECT_EQ(roulette.GetHistoryCount(), 0u);
        for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
            EXPECT_EQ(GamesPlayed[slot], 0u);
            EXPECT_EQ(DoubleupsLost[slot], 0);
            EXPECT_EQ(BetAmount[slot], 0);
        }
        EXPECT_EQ(JungleJackpot, 10000);
    }
}

// A bad amount costs only itself: the load still returns true and the other values in the file are
// kept.
TEST_F(GameDataTest, DamagedAmountsAreReplacedByTheirDefaults)
{
    struct Case {
        char const* what;
        size_t at;
        float value;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    Case const cases[] = {
        {"a NaN jackpot", 8464, nan},
        {"an endless jackpot", 8464, infinity},
        {"a negative jackpot", 8464, -1},
        {"a negative bet", 8424, -0.5f},
        {"a NaN largest win", 8344, nan},
        {"an endless feature win", 8384, infinity},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes(kFileSize, '\0');
        PutWordAt(bytes, 8464, Bits(500));
        PutWordAt(bytes, 8064, 77);
        // This comes after the 500 is written, so that a jackpot case overwrites it; the other
        // cases leave 500 in place.
        PutWordAt(bytes, c.at, Bits(c.value));
        WriteUserFile("gamedata.dat", bytes);
        EXPECT_TRUE(LoadGameData(nullptr, nullptr));
        EXPECT_EQ(GamesPlayed[0], 77u);
        // A damaged jackpot goes back to 10000, while a damaged bet or largest win becomes 0.
        EXPECT_EQ(JungleJackpot, c.at == 8464 ? 10000 : 500);
        EXPECT_EQ(BetAmount[0], 0);
        EXPECT_EQ(LargestWin[0], 0);
        EXPECT_EQ(LargestFeatureWin[0], 0);
    }
}

TEST_F(GameDataTest, HistoryBlocksOutOfRangeEmptyOnlyThatHistory)
{
    std::string bytes(kFileSize, '\0');
    PutWordAt(bytes, 0, 1);
    PutWordAt(bytes, 4, 9);  // no such card
    // One valid spin, black on 2, shows that the bad card before it does not cost the roulette its
    // history.
    PutWordAt(bytes, 60, 1);
    PutWordAt(bytes, 64, kRouletteBlack);
    PutWordAt(bytes, 68, kRouletteNumberBase + 2);
    PutWordAt(bytes, 8064, 5);
    WriteUserFile("gamedata.dat", bytes);
    DoubleUpModel doubleUp;
    RouletteModel roulette;
    EXPECT_TRUE(LoadGameData(&doubleUp, &roulette));
    EXPECT_EQ(doubleUp.GetHistoryCount(), 0u);
    EXPECT_EQ(roulette.GetHistoryCount(), 1u);
    EXPECT_EQ(GamesPlayed[0], 5u);
}

// Null models stand for gambles that were not built in this session; loading and saving without
// them must not wipe the histories on disk.
TEST_F(GameDataTest, AGambleNeverBuiltKeepsItsHistory)
{
    DoubleUpModel doubleUp;
    RouletteModel roulette;
    FillHistories(doubleUp, roulette);
    SaveGameData(&doubleUp, &roulette);
    std::string const before = UserFile("gamedata.dat");

    ResetGameState();
    LoadGameData(nullptr, nullptr);
    SaveGameData(nullptr, nullptr);
    // The first 8064 bytes are both history blocks; the statistics after them are left out of the
    // comparison.
    EXPECT_EQ(UserFile("gamedata.dat").substr(0, 8064), before.substr(0, 8064));
}
