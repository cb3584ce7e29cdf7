// Start-up of the platform over the user folder that an earlier run left.
#include "files/file.h"
#include "platformfixture.h"

namespace {

using StartUpTest = PlatformTest;

TEST_F(StartUpTest, TheNextStartRemovesTheTemporariesOfUnfinishedSaves)
{
    std::string const user = "data/Canopy Cash/";
    ASSERT_EQ(std::string(Data()->mUserDir.c_str()), mFolder.Path() + "/" + user.substr(0, user.size() - 1));
    // A run killed in the middle of a save leaves its temporary file beside the save.
    mFolder.Write(user + ".save-Ab12Cd", "half a save");
    mFolder.Write(user + "scores.xml", "<>\n</>\n");
    delete mPlatform;
    mPlatform = new TPlatform(new TPlatformData(0, nullptr, false));
    EXPECT_FALSE(mFolder.Exists(user + ".save-Ab12Cd"));
    EXPECT_TRUE(mFolder.Exists(user + "scores.xml"));
    EXPECT_TRUE(TFile::Exists("user:scores.xml"));
}

}  // namespace
