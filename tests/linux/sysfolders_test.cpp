// The folders of the system layer: XDG variables, their fallbacks, and folder creation.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/environment.h"
#include "linux/sysfolders.h"

namespace {

// Checks the folder lookups under environment variables set for one scope at a time, and folder
// creation on a real tree below /tmp. SysMakeFolders builds the tree inside a fresh root, and Mode
// reads the permissions back.
std::string MakeTemporaryFolder()
{
    char pattern[] = "/tmp/sysfolders-XXXXXX";
    return mkdtemp(pattern);
}

unsigned Mode(std::string const& path)
{
    struct stat info;
    // A path that can't be examined gives 0, which never equals the 0700 expected below.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

}  // namespace

TEST(SysFolders, XdgVariablesWhenAbsoluteElseTheHomeFallbacks)
{
    ScopedEnvironment home("HOME", "/home/player");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data/here");
        ScopedEnvironment desktop("XDG_DESKTOP_DIR", "/desk");
        EXPECT_EQ(SysDataHome(), "/data/here");
        EXPECT_EQ(SysDesktopFolder(), "/desk");
    }
    {
        // A relative value is treated like a missing one, so the fallback below HOME applies.
        ScopedEnvironment data("XDG_DATA_HOME", "relative/path");
        ScopedEnvironment desktop("XDG_DESKTOP_DIR", nullptr);
        EXPECT_EQ(SysDataHome(), "/home/player/.local/share");
        EXPECT_EQ(SysDesktopFolder(), "/home/player/Desktop");
    }
}

TEST(SysFolders, MakesMissingParentsWithTheGivenMode)
{
    std::string root = MakeTemporaryFolder();
    std::string deep = root + "/a/b/Canopy Cash";
    EXPECT_TRUE(SysMakeFolders(deep, 0700));
    EXPECT_EQ(Mode(deep), 0700u);
    EXPECT_EQ(Mode(root + "/a"), 0700u);
    // Folders that already exist count as success, but an empty path fails.
    EXPECT_TRUE(SysMakeFolders(deep, 0700));
    EXPECT_FALSE(SysMakeFolders("", 0700));
    std::system(("rm -rf '" + root + "'").c_str());
}

