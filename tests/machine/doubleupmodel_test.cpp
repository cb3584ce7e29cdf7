// The card gamble: guesses against drawn cards, settling, closing, history and its saved block.
#include <gtest/gtest.h>

#include <vector>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/machinerandom.h"

namespace {

// Rand outputs that draw each card: R = v / 2^32, card = 1 + trunc(4R).
uint32_t DrawOf(unsigned card)
{
    return (card - 1) * 0x40000000u + 0x100u;
}

struct RecordingGamble : DoubleUpModel {
    std::vector<unsigned> played;
    void PlayEffect(unsigned id) override { played.push_back(id); }
};

int gDisabled = 0;

class DoubleUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMachineRandSource([this] { return next; });
        gDisabled = 0;
        gamble.SetSounds(1, 2, 3, 4);
        gamble.SetOnDisableEvent([] { ++gDisabled; });
        gamble.SetWinTrackingVariables(&counters[0], &counters[1]);
        gamble.Gamble(&stake);
    }
    void TearDown() override { SetMachineRandSource(nullptr); }

    void Click(int x, int y, unsigned card)
    {
        next = DrawOf(card);
        gamble.Press();
        gamble.Release(x, y);
    }
    void Turn()
    {
        for (int i = 0; i < 20; ++i)
            gamble.AdvanceTurn(8);
    }

    RecordingGamble gamble;
    float stake = 10;
    int32_t counters[3] = {0, 0, 0x5A5A};  // won, lost, and a neighbour that must stay
    uint32_t next = 0;
};

TEST_F(DoubleUpTest, GuessesPayByColourAndSuit)
{
    struct Case {
        int x, y;
        unsigned card;
        float stake;
        bool closing;
    };
    const Case cases[] = {
        {100, 200, 2, 20, false},  // red on a diamond
        {600, 200, 4, 20, false},  // black on a spade
        {600, 200, 1, 0, true},    // black on a heart
        {50, 300, 1, 40, false},   // hearts on a heart
        {150, 300, 2, 0, true},    // hearts (first match) on a diamond
        {200, 300, 2, 40, false},  // diamonds
        {540, 300, 3, 40, false},  // clubs
        {700, 300, 4, 40, false},  // spades
        {700, 300, 3, 0, true},    // spades on a club
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        stake = 10;
        gamble.Gamble(&stake);
        Click(c.x, c.y, c.card);
        EXPECT_EQ(gamble.GetCard(), c.card);
        EXPECT_EQ(stake, 10);  // applied only when the card has turned
        Turn();
        EXPECT_EQ(stake, c.stake);
        EXPECT_EQ(gamble.IsClosing(), c.closing);
    }
    EXPECT_EQ(counters[0], 6);
    EXPECT_EQ(counters[1], 3);
    EXPECT_EQ(counters[2], 0x5A5A);
}

TEST_F(DoubleUpTest, AClickDuringTheTurnKeepsTheWonGuess)
{
    Click(100, 200, 1);
    gamble.AdvanceTurn(8);
    Click(5, 5, 3);  // outside every hotspot
    EXPECT_EQ(stake, 20);
    EXPECT_EQ(gamble.GetHistoryCount(), 1u);
    EXPECT_EQ(gamble.GetCard(), 0u);
    EXPECT_EQ(counters[0], 1);
}

TEST_F(DoubleUpTest, ClosingCountdowns)
{
    gamble.SetMaxGamblesAllowed(1);
    Click(100, 200, 1);
    EXPECT_TRUE(gamble.IsClosing());
    int steps = 0;
    while (gamble.GetCloseCountdown() != 0) {
        EXPECT_TRUE(gamble.StepGamble());
        ++steps;
    }
    EXPECT_EQ(steps, 157);
    EXPECT_EQ(gDisabled, 0);
    EXPECT_FALSE(gamble.StepGamble());
    EXPECT_EQ(gDisabled, 1);

    gamble.SetMaxGamblesAllowed(~0u);
    gamble.Gamble(&stake);
    gamble.played.clear();
    Click(700, 550, 1);
    EXPECT_EQ(gamble.played, (std::vector<unsigned>{3}));
    EXPECT_TRUE(gamble.StepGamble());
    EXPECT_FALSE(gamble.StepGamble());
    EXPECT_EQ(gDisabled, 2);
    EXPECT_EQ(stake, 10);

    // Presses while closing are ignored.
    Click(700, 550, 1);
    gamble.Press();
    gamble.Release(100, 200);
    EXPECT_EQ(gamble.GetCard(), 0u);
}

TEST_F(DoubleUpTest, HistoryKeepsTheNewestFourteenAndRoundTrips)
{
    for (unsigned i = 0; i < 15; ++i) {
        stake = 10;
        gamble.Gamble(&stake);
        Click(100, 200, 1 + i % 2);
        Turn();
    }
    ASSERT_EQ(gamble.GetHistoryCount(), 14u);
    EXPECT_EQ(gamble.GetHistory()[0], 2u);
    EXPECT_EQ(gamble.GetHistory()[13], 1u);

    uint8_t block[DoubleUpModel::kHistoryBlockSize];
    gamble.EncodeHistory(block);
    EXPECT_EQ(sizeof block, 60u);
    EXPECT_EQ(block[0], 14);
    EXPECT_EQ(block[4], 2);
    DoubleUpModel copy;
    EXPECT_TRUE(copy.DecodeHistory(block));
    EXPECT_EQ(copy.GetHistoryCount(), 14u);
    for (unsigned i = 0; i < 14; ++i)
        EXPECT_EQ(copy.GetHistory()[i], gamble.GetHistory()[i]);

    block[0] = 200;  // a count beyond the strip is taken as 14
    EXPECT_TRUE(copy.DecodeHistory(block));
    EXPECT_EQ(copy.GetHistoryCount(), 14u);
    block[4 + 4 * 5] = 5;  // no such card
    EXPECT_FALSE(copy.DecodeHistory(block));
    EXPECT_EQ(copy.GetHistoryCount(), 0u);
    EXPECT_EQ(copy.GetHistory()[0], 0u);
}

}  // namespace
