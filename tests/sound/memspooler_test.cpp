// The memory spooler: pieces of the decoded PCM, looping, and the end of a short or empty buffer.
#include <gtest/gtest.h>

#include <vector>

#include "sound/memspooler.h"
#include "sound/sounddata.h"

namespace {

// Feeds small sample lists through TMemSpooler and checks what comes out. MakeData wraps the
// samples as decoded mono sound at two samples per second, so positions in seconds are easy to
// follow, and Take requests one piece and returns the flag, byte count and buffer together. The
// spooler keeps its position between calls, so the order of the steps in a test matters.
std::shared_ptr<TSoundData> MakeData(std::vector<int16_t> samples)
{
    auto data = std::make_shared<TSoundData>();
    data->mDecodedBytes = static_cast<int32_t>(2 * samples.size());
    data->mPcm = std::make_shared<TPcmBuffer>(std::move(samples));
    data->mRate = 2;
    data->mChannels = 1;
    data->mDuration = 1.5;
    return data;
}

struct Piece {
    bool filled;
    unsigned delivered;
    std::vector<int16_t> samples;
};

Piece Take(TMemSpooler& spooler, int samples, bool loop)
{
    // The buffer starts as -1, so zeros in the result show that the spooler filled the unused part
    // itself.
    Piece piece{false, 0, std::vector<int16_t>(samples, -1)};
    piece.filled = spooler.StreamToBuffer(2 * samples, piece.samples.data(), &piece.delivered, loop);
    return piece;
}

TEST(MemSpoolerTest, PiecesInOrderThenTheEnd)
{
    std::shared_ptr<TSoundData> data = MakeData({1, 2, 3});
    TMemSpooler spooler(data);
    struct Step {
        int samples;
        bool loop;
        Piece expected;
    } steps[] = {
        {2, false, {true, 4, {1, 2}}},
        {2, false, {false, 2, {3, 0}}},
        {2, false, {false, 0, {0, 0}}},
        {4, true, {true, 8, {1, 2, 3, 1}}},
        {7, true, {true, 14, {2, 3, 1, 2, 3, 1, 2}}},
    };
    for (const Step& step : steps) {
        Piece piece = Take(spooler, step.samples, step.loop);
        EXPECT_EQ(piece.filled, step.expected.filled);
        EXPECT_EQ(piece.delivered, step.expected.delivered);
        EXPECT_EQ(piece.samples, step.expected.samples);
    }
    EXPECT_FLOAT_EQ(spooler.GetLength(), 1.5f);
}

TEST(MemSpoolerTest, LoopingOverNothingEnds)
{
    std::shared_ptr<TSoundData> data = MakeData({});
    TMemSpooler spooler(data);
    // With no samples a loop would never fill the buffer, so it has to give up and deliver
    // silence.
    Piece piece = Take(spooler, 4, true);
    EXPECT_FALSE(piece.filled);
    EXPECT_EQ(piece.delivered, 0u);
    EXPECT_EQ(piece.samples, std::vector<int16_t>(4, 0));
}

TEST(MemSpoolerTest, PositionsAndGoneData)
{
    std::shared_ptr<TSoundData> data = MakeData({1, 2, 3, 4, 5});
    TMemSpooler spooler(data);
    // One second at rate 2 is index 2, which holds the value 3. A position far beyond the end acts
    // as the end.
    spooler.SetPosition(1.0f);
    EXPECT_EQ(Take(spooler, 1, false).samples, std::vector<int16_t>{3});
    spooler.SetPosition(100.0f);
    EXPECT_EQ(Take(spooler, 1, false).delivered, 0u);
    spooler.Reset();
    EXPECT_EQ(Take(spooler, 1, false).samples, std::vector<int16_t>{1});
    // The spooler does not keep the sound alive: once the last owner lets go, it delivers nothing
    // and its length is 0.
    data.reset();
    EXPECT_FALSE(Take(spooler, 1, true).filled);
    EXPECT_FLOAT_EQ(spooler.GetLength(), 0.0f);
}

}  // namespace
