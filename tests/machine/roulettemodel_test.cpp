// The roulette: pockets, payouts, bets through the table mask, the wheel's turns and its history.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/machine/roulettemodel.h"
#include "files/file.h"
#include "game/assetmanifest.h"

namespace {

// A Rand output whose index below n is k.
uint32_t IndexDraw(unsigned k, unsigned n)
{
    // Aims at the middle of slice k of n, so rounding cannot tip it into a neighbour: k = 2, n = 4
    // gives 2.5 / 4 of the range, which scales back to 2.5 and is cut to 2.
    return uint32_t((k + 0.5) / n * 4294967296.0);
}

// Builds a mask from the bet table, three equal bytes per cell. Rounding up picks the first screen
// pixel that falls into a cell: with 512 cells over 800 pixels, cell 1 starts at 1.56, so pixel 2
// is asked, and 2 * 512 / 800 = 1.28 leads back to cell 1; pixel 1 would lead to cell 0.
std::vector<uint8_t> ManifestMask()
{
    using namespace manifest;
    std::vector<uint8_t> bytes;
    for (int my = 0; my < kRouletteMaskHeight; ++my)
        for (int mx = 0; mx < kRouletteMaskWidth; ++mx) {
            const int x = int(std::ceil(mx * double(kRouletteScreenWidth) / kRouletteMaskWidth));
            const int y = int(std::ceil(my * double(kRouletteScreenHeight) / kRouletteMaskHeight));
            const uint8_t code = uint8_t(RouletteBetAt(x, y));
            bytes.insert(bytes.end(), {code, code, code});
        }
    return bytes;
}

// Writes sound calls into a list instead of playing them. Loops get instance numbers from 100 up,
// apart from the sound ids 7 to 9, so a stop entry shows whether the instance or the sound id was
// passed.
struct RecordingRoulette : RouletteModel {
    std::vector<std::string> sounds;
    unsigned nextInstance = 100;
    void PlayEffect(unsigned id) override { sounds.push_back("play " + std::to_string(id)); }
    unsigned PlayLoop(unsigned id) override
    {
        sounds.push_back("loop " + std::to_string(id));
        return nextInstance++;
    }
    void StopEffect(unsigned id) override { sounds.push_back("stop " + std::to_string(id)); }
};

int gDisabled = 0, gSpinEnds = 0;

class RouletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hands out the queued draws in order and 0 once they run out, so a test fixes just the
        // draws it cares about.
        SetMachineRandSource([this] {
            if (draws.empty())
                return 0u;
            const uint32_t v = draws.front();
            draws.pop_front();
            return v;
        });
        gDisabled = gSpinEnds = 0;
        roulette.SetMask(ManifestMask(), manifest::kRouletteMaskWidth, manifest::kRouletteMaskHeight);
        roulette.SetRouletteSounds(7, 8, 9);
        roulette.SetOnDisableEvent([] { ++gDisabled; });
        roulette.SetOnSpinEnd([] { ++gSpinEnds; });
        roulette.SetWinTrackingVariables(&counters[0], &counters[1]);
    }
    // The source holds a pointer to this fixture and must go before the fixture does.
    void TearDown() override { SetMachineRandSource(nullptr); }

    // Bets at the code's own point; the wheel turns maxTurns 8 + extra times, then lands on result.
    int Play(unsigned code, unsigned result, unsigned extra = 0)
    {
        // Passes the address of stake, through which the payout comes back, and starts a new
        // round; without it the result of the round before would end the loop below at once.
        roulette.Gamble(&stake, kRouletteNone, kPatterns);
        // The order matters: the first draw picks the extra turns out of four, the second the
        // pocket. Results run from 13 to 50, so result - 13 is an index below 38.
        draws = {IndexDraw(extra, 4), IndexDraw(result - 13, 38)};
        const TVec2 at = RouletteCenter(code);
        roulette.PlaceBetAt(int(at.x), int(at.y), 800, 600);
        int steps = 0;
        while (roulette.GetResult() == 0 && steps < 10000) {
            roulette.StepWheel(kPatterns);
            ++steps;
        }
        return steps;
    }

    static constexpr unsigned kPatterns = 4;
    RecordingRoulette roulette;
    std::deque<uint32_t> draws;
    float stake = 10;
    // The first two count wins and losses; the third is a marker that shows a write past them.
    int32_t counters[3] = {0, 0, 0x5A5A};
};

TEST(RoulettePockets, AmericanWheelAndColours)
{
    for (unsigned i = 0; i < 38; ++i) {
        const int n = manifest::kWheelPockets[i];
        // The wheel lists 00 as -1, which is code 14; 0 is code 13 and other numbers are n + 14,
        // so 17 is 31.
        const unsigned code = n == -1 ? 14u : unsigned(n) + (n == 0 ? 13u : 14u);
        // Zeros are sorted out first, as they are neither red nor black; 0 stands for red, 1 for
        // black and 2 for the zeros.
        const unsigned colour = n <= 0 ? 2u : manifest::IsRedNumber(n) ? 0u : 1u;
        EXPECT_EQ(RouletteColourOf(code), colour) << i;
    }
    EXPECT_EQ(RouletteLabel(13), "0");
    EXPECT_EQ(RouletteLabel(14), "00");
    EXPECT_EQ(RouletteLabel(31), "17");
}

TEST(RoulettePockets, PayoutsByBet)
{
    struct Case {
        unsigned option, result;
        float multiplier;
    };
    // A multiplier gives the full amount paid back per unit staked, 0 for a loss. Ranges are tried
    // at their edges, such as 12 and 13 for the dozens and 18 and 19 for the halves; code 50 is
    // number 36.
    const Case cases[] = {
        {kRouletteBlack, kRouletteDoubleZero, 0}, {kRouletteDoubleZero, kRouletteDoubleZero, 35},
        {kRouletteZero, kRouletteDoubleZero, 0},  {kRouletteZero, kRouletteZero, 35},
        {kRouletteRed, 15, 2},                    {kRouletteBlack, 15, 0},
        {kRouletteBlack, 16, 2},                  {kRouletteRed, kRouletteZero, 0},
        {kRouletteOdd, 15, 2},                    {kRouletteEven, 15, 0},
        {kRouletteEven, kRouletteZero, 0},        {kRouletteEven, 50, 2},
        {kRouletteColumn1, 14 + 34, 2},           {kRouletteColumn2, 14 + 35, 2},
        {kRouletteColumn3, 14 + 36, 2},           {kRouletteColumn3, 14 + 35, 0},
        {kRouletteDozen1, 14 + 12, 3},            {kRouletteDozen2, 14 + 13, 3},
        {kRouletteDozen2, 14 + 25, 0},            {kRouletteDozen3, 14 + 25, 3},
        {kRouletteLow, 14 + 18, 2},               {kRouletteHigh, 14 + 18, 0},
        {kRouletteHigh, 14 + 19, 2},              {31, 31, 35},
        {31, 32, 0},                              {kRouletteDozen1, kRouletteZero, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(RoulettePayout(c.option, c.result), c.multiplier) << c.option << " on " << c.result;
}

TEST_F(RouletteTest, EveryBetIsFoundAtItsOwnPoint)
{
    for (unsigned code = 1; code <= 50; ++code) {
        const TVec2 at = RouletteCenter(code);
        EXPECT_EQ(at.x, float(manifest::kRouletteCenters[code].x)) << code;
        EXPECT_EQ(at.y, float(manifest::kRouletteCenters[code].y)) << code;
        EXPECT_EQ(roulette.MaskCode(int(at.x), int(at.y), 800, 600), code);
    }
    // A point off the screen gives no bet instead of a read outside the mask.
    EXPECT_EQ(roulette.MaskCode(-50, 5000, 800, 600), 0u);

    // Bytes that name no bet place nothing.
    std::vector<uint8_t> bad(4 * 4 * 3, 200);
    // A 4 x 4 mask filled with 200, well above the highest code, 50.
    roulette.SetMask(bad, 4, 4);
    EXPECT_EQ(roulette.MaskCode(10, 10, 800, 600), 0u);
    // The click is still accepted, in contrast to a second click after a bet, which returns false;
    // only the option stays 0.
    EXPECT_TRUE(roulette.PlaceBetAt(10, 10, 800, 600));
    EXPECT_EQ(roulette.GetOption(), 0u);
}

TEST_F(RouletteTest, TheGeneratedMaskAgreesWithTheTable)
{
    std::ifstream in(CANOPY_BINARY_DIR "/assets/resources/roulettemask", std::ios::binary);
    ASSERT_TRUE(in);
    // Static, so the bytes stay in place while the file registered below points at them.
    static const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Registered in lower case but loaded as RouletteMask, so the load depends on upper and lower
    // case being treated alike.
    TFile::AddMemoryFile("resources/roulettemask", bytes.data(), unsigned(bytes.size()));
    RouletteModel model;
    EXPECT_TRUE(model.LoadMask("resources/RouletteMask", 512, 384));
    for (unsigned code = 1; code <= 50; ++code) {
        const TVec2 at = RouletteCenter(code);
        EXPECT_EQ(model.MaskCode(int(at.x), int(at.y), 800, 600), code);
    }

    // A short mask keeps what it has; the rest places nothing.
    TFile::AddMemoryFile("resources/roulettemask", bytes.data(), 512 * 3 * 200);
    // 200 of 384 rows reach down to about y = 312 of 600. The point of code 14 lies above that,
    // the point of code 1 below.
    EXPECT_FALSE(model.LoadMask("resources/RouletteMask", 512, 384));
    EXPECT_EQ(model.MaskCode(int(RouletteCenter(14).x), int(RouletteCenter(14).y), 800, 600), 14u);
    EXPECT_EQ(model.MaskCode(int(RouletteCenter(1).x), int(RouletteCenter(1).y), 800, 600), 0u);
    TFile::AddMemoryFile("resources/roulettemask", nullptr, 0);
    EXPECT_FALSE(model.LoadMask("resources/RouletteMask", 512, 384));
    // A load that finds nothing also clears the rows kept from the load before.
    EXPECT_EQ(model.MaskCode(int(RouletteCenter(14).x), int(RouletteCenter(14).y), 800, 600), 0u);
}

TEST_F(RouletteTest, ABetTurnsTheWheelAndPays)
{
    struct Case {
        unsigned code, result;
        float stake;
    };
    const Case cases[] = {
        {31, 31, 350}, {kRouletteBlack, kRouletteDoubleZero, 0}, {kRouletteColumn2, 14 + 17, 20},
        {kRouletteDozen3, 14 + 30, 30}, {kRouletteDoubleZero, kRouletteDoubleZero, 350},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        // The payout has overwritten the stake, so each case starts from 10 again.
        stake = 10;
        roulette.sounds.clear();
        const int steps = Play(c.code, c.result, 2);
        EXPECT_EQ(roulette.GetOption(), c.code);
        EXPECT_EQ(roulette.GetResult(), c.result);
        EXPECT_EQ(roulette.GetMaxTurns(), 10u);
        EXPECT_EQ(steps, 11 * 8);  // 8 half frames a turn, one turn past maxTurns
        EXPECT_EQ(stake, c.stake);
        EXPECT_EQ(roulette.GetBallPosition().x, RouletteCenter(c.result).x);
        // The loop's instance is the last one handed out, hence nextInstance - 1; the bet sound
        // comes first and the landing sound after the loop has stopped.
        EXPECT_EQ(roulette.sounds, (std::vector<std::string>{"play 9", "loop 7",
                                                             "stop " + std::to_string(roulette.nextInstance - 1),
                                                             "play 8"}));
    }
    EXPECT_EQ(gSpinEnds, 5);
    // Four of the five cases win: 31 on itself, 17 in the second column, 30 in the third dozen and
    // 00 on itself; black on 00 loses.
    EXPECT_EQ(counters[0], 4);
    EXPECT_EQ(counters[1], 1);
    EXPECT_EQ(counters[2], 0x5A5A);

    // A second click is ignored; the close countdown then runs 3 s.
    EXPECT_FALSE(roulette.PlaceBetAt(10, 10, 800, 600));
    // Starts at 1 because the final call, which returns false, is not counted by the loop.
    int steps = 1;
    while (roulette.StepWheel(kPatterns))
        ++steps;
    EXPECT_EQ(steps, 188);
    EXPECT_EQ(gDisabled, 1);
}

TEST_F(RouletteTest, StopWheelEndsAFreeSpinWithoutAResult)
{
    roulette.SpinWheel();
    for (int i = 0; i < 40; ++i)
        roulette.StepWheel(kPatterns);
    roulette.StopWheel(kPatterns);
    EXPECT_EQ(roulette.GetResult(), 0u);
    // No bet sound here, as nothing was placed; the first loop has instance 100. The 40 steps make
    // five turns of 8 half frames.
    EXPECT_EQ(roulette.sounds, (std::vector<std::string>{"loop 7", "stop 100", "play 8"}));
    EXPECT_EQ(roulette.GetWheelFrame(), float(kPatterns));
}

TEST_F(RouletteTest, HistoryKeepsTheLastThousandAndRoundTrips)
{
    for (unsigned i = 0; i < 1001; ++i) {
        roulette.Gamble(&stake, kRouletteNone, kPatterns);
        draws = {0, IndexDraw(i % 38, 38)};
        const TVec2 at = RouletteCenter(1 + i % 50);
        roulette.PlaceBetAt(int(at.x), int(at.y), 800, 600);
        // Draws the result directly, which saves turning the wheel 1001 times.
        roulette.ChooseResult();
    }
    ASSERT_EQ(roulette.GetHistoryCount(), 1000u);
    // One entry more than fits pushes out the oldest, so index 0 holds round 1: choice 1 + 1 = 2,
    // result 13 + 1 = 14. Index 999 holds round 1000, with choice 1 and result 13 + 12 = 25.
    EXPECT_EQ(roulette.GetChoice(0), 2u);
    EXPECT_EQ(roulette.GetHistoryResult(0), 14u);
    EXPECT_EQ(roulette.GetChoice(999), 1 + 1000 % 50u);
    EXPECT_EQ(roulette.GetHistoryResult(999), 13 + 1000 % 38);

    std::vector<uint8_t> block(RouletteModel::kHistoryBlockSize);
    // A count of 4 bytes and 1000 entries of 8: entry i has its choice at 4 + 8 * i and its result
    // at 8 + 8 * i.
    EXPECT_EQ(block.size(), 8004u);
    roulette.EncodeHistory(block.data());
    TFile::AddMemoryFile("test/roulette.dat", block.data(), unsigned(block.size()));
    TFile file;
    ASSERT_TRUE(file.Open("test/roulette.dat", eFileReadBinary));
    RouletteModel copy;
    copy.LoadResultsFromFile(&file);
    ASSERT_EQ(copy.GetHistoryCount(), 1000u);
    for (unsigned i = 0; i < 1000; ++i) {
        ASSERT_EQ(copy.GetChoice(i), roulette.GetChoice(i));
        ASSERT_EQ(copy.GetHistoryResult(i), roulette.GetHistoryResult(i));
    }

    struct Corrupt {
        size_t at;
        uint8_t value;
    };
    // 12 is below the lowest result, 13, and 51 is above the highest choice, 50. One bad entry,
    // even the last, discards the whole history.
    for (Corrupt c : {Corrupt{8 + 8 * 10, 12}, Corrupt{4 + 8 * 999, 51}}) {
        std::vector<uint8_t> bad = block;
        bad[c.at] = c.value;
        EXPECT_FALSE(copy.DecodeHistory(bad.data()));
        EXPECT_EQ(copy.GetHistoryCount(), 0u);
    }
    // The count is stored low byte first, so 0x03E8 becomes 0x30E8.
    block[1] = 0x30;  // 12520 entries are taken as 1000
    EXPECT_TRUE(copy.DecodeHistory(block.data()));
    EXPECT_EQ(copy.GetHistoryCount(), 1000u);

    // A short block leaves the history empty.
    TFile::AddMemoryFile("test/short.dat", block.data(), 100);
    TFile shortFile;
    ASSERT_TRUE(shortFile.Open("test/short.dat", eFileReadBinary));
    copy.LoadResultsFromFile(&shortFile);
    EXPECT_EQ(copy.GetHistoryCount(), 0u);
    copy.LoadResultsFromFile(nullptr);
    // Empties the registered files, so later tests don't find them.
    TFile::AddMemoryFile("test/roulette.dat", nullptr, 0);
    TFile::AddMemoryFile("test/short.dat", nullptr, 0);
}

}  // namespace
