// Shutdown: the end of a run writes the three user files from the state the run left.
#include <gtest/gtest.h>

#include "gamefilesfixture.h"
#include "game/gamefiles.h"
#include "game/gamestart.h"

namespace {

class GameStartTest : public GameFilesTest {};

TEST_F(GameStartTest, UnloadingWritesTheUserFilesAndTheNextRunReadsThemBack)
{
    Score[0] = 1234.5;
    JungleJackpot = 10500;
    BetAmount[0] = 20;
    soundVolume[0] = 40;
    validPaylines.assign(25, 0);
    UnloadingProc();
    EXPECT_TRUE(validPaylines.empty());
    for (char const* name : {"gamedata.dat", "scores.xml", "options.xml"})
        EXPECT_FALSE(UserFile(name).empty()) << name;

    ResetGameState();
    LoadOptionsData();
    LoadHighScore();
    LoadGameData(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(Score[0], 1234.5);
    EXPECT_DOUBLE_EQ(JungleJackpot, 10500);
    EXPECT_FLOAT_EQ(BetAmount[0], 20);
    EXPECT_EQ(soundVolume[0], 40);
}

}  // namespace
