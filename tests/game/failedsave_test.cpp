// A save that fails part-way leaves each user file as the last complete save wrote it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/roulettemodel.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "gamefilesfixture.h"

namespace {

// A disk that fills up while it lives: writes past a few bytes fail.
class FullDisk {
public:
    FullDisk()
    {
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process. Ignored,
        // it lets the write fail with an error that the save code has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit small = mSaved;
        // Only the soft limit drops to 64 bytes. The hard limit stays as it was, so the destructor
        // can raise the soft one again without privileges.
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit mSaved;
};

void SaveAll()
{
    DoubleUpModel doubleUp;
    RouletteModel roulette;
    SaveGameData(&doubleUp, &roulette);
    SaveHighScores();
    SaveOptionsData();
}

}  // namespace

using FailedSaveTest = GameFilesTest;

TEST_F(FailedSaveTest, AFullDiskKeepsTheOldFiles)
{
    Score[0] = 4321;
    GamesPlayed[0] = 12;
    soundVolume[0] = 33;
    SaveAll();
    char const* const files[] = {"gamedata.dat", "scores.xml", "options.xml"};
    std::string before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = UserFile(files[i]);

    // Each value differs from the first save, so a file that was rewritten could not match its old
    // contents.
    Score[0] = 1;
    GamesPlayed[0] = 13;
    soundVolume[0] = 44;
    {
        // The limit lasts just for this block, and the checks below run with the saved limit back
        // in place.
        FullDisk full;
        SaveAll();
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(UserFile(files[i]), before[i]) << files[i];
    int entries = 0;
    for (auto const& entry : std::filesystem::directory_iterator(TFile::mUserDir.c_str())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3) << "a temporary file was left behind";

    // The reset drops 1, 13 and 44 from memory, so the values checked below have to come from the
    // files.
    ResetGameState();
    LoadGameData(nullptr, nullptr);
    LoadHighScore();
    LoadOptionsData();
    EXPECT_EQ(Score[0], 4321);
    EXPECT_EQ(GamesPlayed[0], 12u);
    EXPECT_EQ(soundVolume[0], 33);
}

TEST_F(FailedSaveTest, NoUserFolderWritesNothingAndGoesOn)
{
    TFile::mUserDir = str();
    SaveAll();
    LoadGameData(nullptr, nullptr);
    LoadHighScore();
    LoadOptionsData();
    EXPECT_EQ(Score[0], 5000);
    EXPECT_EQ(JungleJackpot, 10000);
}
