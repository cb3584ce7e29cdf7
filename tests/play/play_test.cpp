// The real program played from start to exit on an X server of its own, twice in a row on one data
// folder: the second start must find the first one's bank, options and scores.
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "support/ownxserver.h"
#include "support/tempfolder.h"
#include "walk.h"

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kSpinsBeforeWin = 3;

std::string SaveFile(TempFolder const& home, char const* name)
{
    return home.Read(std::string("Canopy Cash/") + name);
}

std::string Attribute(std::string const& text, std::string const& name)
{
    std::smatch match;
    return std::regex_search(text, match, std::regex(name + "=\"([^\"]*)\"")) ? match[1].str() : "";
}

// The window option as the options file keeps it; every other setting as the game's defaults.
std::string WindowedOptions()
{
    return "<player name=\"Player\" reels=\"5\" sound=\"75\" music=\"75\" autoplayTimer=\"20\" fullScreen=\"0\" "
           "ultraFast=\"0\" generalSounds=\"1\" winMusic=\"1\" featureMusic=\"1\" voiceovers=\"1\" "
           "scatterLand=\"1\" winCounter=\"1\" autoplayAfterFeature=\"1\"/>\n";
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.Started()) << "no Xvfb";
        ASSERT_TRUE(mScreens.Ready()) << "the composed screens or pictures are missing in " << CANOPY_BINARY_DIR;
        std::filesystem::create_directories(mShots);
    }

    // The screenshots an earlier run of the walk left.
    void ForgetShots(std::string const& name) const
    {
        for (auto const& entry : std::filesystem::directory_iterator(mShots))
            if (entry.path().filename().string().rfind(name + "-", 0) == 0)
                std::filesystem::remove(entry.path());
    }

    // Start, menu, Play, spins to a win, the double-up, the paytable, the options, six reels, back to
    // the menu and out; then a second start that finds what the first one kept.
    void PlayTwice(std::string const& name, bool fullScreen)
    {
        ForgetShots(name);
        const manifest::Rect display{0, 0, kScreenWidth, kScreenHeight};
        Picture creditsBefore;
        {
            Walk walk(mScreens, mServer.Display(), mHome.Path(), mShots, name + "-first");
            walk.WindowShows(fullScreen, display);
            walk.MenuShows();
            walk.PlayFromMenu();
            creditsBefore = walk.CreditsReadout();
            walk.SpinToWinAndDoubleUp(kSpinsBeforeWin);
            walk.PaytableOpenAndClose();
            std::string shot;
            EXPECT_EQ(walk.ReelColumnsShown("five reels", &shot), 5) << shot;
            walk.OptionsSixReelsAndBorrow();
            EXPECT_EQ(walk.ReelColumnsShown("six reels", &shot), 6) << shot;
            walk.QuitToMenu();
            EXPECT_EQ(walk.QuitFromMenu(), 0);
        }
        const std::string options = SaveFile(mHome, "options.xml");
        const std::string scores = SaveFile(mHome, "scores.xml");
        EXPECT_EQ(Attribute(options, "reels"), "6");
        EXPECT_EQ(Attribute(options, "fullScreen"), fullScreen ? "1" : "0");
        EXPECT_EQ(Attribute(scores, "bank"), "-5100.00");
        {
            Walk walk(mScreens, mServer.Display(), mHome.Path(), mShots, name + "-second");
            walk.WindowShows(fullScreen, display);
            walk.MenuShows();
            EXPECT_TRUE(walk.HighScoresFilled()) << "the first start's win is not in the high scores";
            walk.PlayFromMenu();
            std::string shot;
            EXPECT_EQ(walk.ReelColumnsShown("six reels", &shot), 6) << shot;
            EXPECT_TRUE(Walk::ReadoutsDiffer(walk.CreditsReadout(), creditsBefore)) << "the credits are the starting ones";
            EXPECT_EQ(walk.QuitFromGame(), 0);
        }
        EXPECT_EQ(SaveFile(mHome, "scores.xml"), scores);
        EXPECT_EQ(SaveFile(mHome, "options.xml"), options);
    }

    OwnXServer mServer{kScreenWidth, kScreenHeight};
    Screens mScreens{CANOPY_BINARY_DIR};
    TempFolder mHome;
    std::string mShots = std::string(CANOPY_BINARY_DIR) + "/play";
};

TEST_F(PlayTest, FullScreen)
{
    PlayTwice("fullscreen", true);
}

TEST_F(PlayTest, Window)
{
    mHome.Write("Canopy Cash/options.xml", WindowedOptions());
    PlayTwice("window", false);
}

}  // namespace
