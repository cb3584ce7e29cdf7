// Resource names, scans, exclusion lists, folder routes and saves of TFile.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "files/diskfile.h"
#include "files/file.h"
#include "platform/platform.h"
#include "support/filesystemfixture.h"

namespace {

using FileTest = FileSystemTest;

// The text is copied into the result before the temporary str is gone. An empty result means that
// the name led to no file.
std::string Translate(char const* name) { return TFile::TranslateResource(name, true).c_str(); }

TEST_F(FileTest, NamesMatchWithoutCaseAndPathsKeepTheirCase) {
    mRoot.Write("assets/Graphics/Button.PNG", "png");
    TFile::ScanForResources();
    EXPECT_EQ(Translate("GRAPHICS/button.png"), "assets/Graphics/Button.PNG");
    // Keys are stored in lower case, which is what makes lookups ignore case. The values keep the
    // case found on disk, since a case-sensitive file system needs it to open the file.
    for (auto const& entry : TFile::mResourceMap) {
        str lower = entry.first;
        lower.downcase();
        EXPECT_EQ(entry.first, lower);
    }
    EXPECT_EQ(ReadResource("graphics/BUTTON.png"), "png");
}

TEST_F(FileTest, LooseFileBeatsPackEntryAndPackEntriesRead) {
    mRoot.Write("assets/graphics/a.png", "loose");
    // The first entry competes with the loose file of the same name. The second has no rival and
    // shows that pack entries also match whatever their case.
    mRoot.Write("assets/data.ksp", Pack({{"graphics/a.png", "packed"}, {"Sounds/Only.OGG", "only in pack"}}));
    TFile::ScanForResources();
    EXPECT_EQ(Translate("graphics/a.png"), "assets/graphics/a.png");
    EXPECT_EQ(ReadResource("graphics/a.png"), "loose");
    EXPECT_EQ(ReadResource("sounds/only.ogg"), "only in pack");
}

TEST_F(FileTest, FolderLinkBackUpEndsTheScan) {
    mRoot.Write("assets/graphics/a.png", "a");
    // The link in assets/graphics points back to assets, so a scan that followed it without limit
    // would go round for ever. A path going once through the link must still read.
    ASSERT_EQ(symlink("..", (mRoot.Path() + "/assets/graphics/up").c_str()), 0);
    TFile::ScanForResources();
    EXPECT_EQ(ReadResource("graphics/a.png"), "a");
    EXPECT_EQ(ReadResource("graphics/up/graphics/a.png"), "a");
}

TEST_F(FileTest, AssetsPrefixSkipsTheExclusionTest) {
    mRoot.Write("assets/graphics/a.png", "a");
    mRoot.Write("user/x.xml", "x");
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    TFile::ScanFolderForResources("assets", "");
    // The mask hides the plain name "user:x.xml". The same name behind "assets/" passes over the
    // exclusion test and still resolves, and the prefix itself may differ in case or end in a
    // backslash.
    TFile::InternalAddFileMask("user:x.xml", true);
    EXPECT_EQ(Translate("Assets/graphics/a.png"), "assets/graphics/a.png");
    EXPECT_EQ(Translate("assets\\graphics/a.png"), "assets/graphics/a.png");
    EXPECT_EQ(Translate("user:x.xml"), "");
    EXPECT_EQ(Translate("assets/user:x.xml"), mRoot.Path() + "/user/x.xml");
    EXPECT_EQ(Translate("nothing.png"), "");
}

TEST_F(FileTest, ExclusionListsHideFilesAndFolders) {
    struct Case {
        char const* list;
        bool firstPeek;
        bool aHidden;
        bool bHidden;
    };
    // The list in final.txt counts without the first-peek flag, while firstpeek.txt hides nothing
    // until the flag is set.
    Case const cases[] = {
            {"final.txt", false, true, true},
            {"firstpeek.txt", false, false, false},
            {"firstpeek.txt", true, true, true},
    };
    for (Case const& c : cases) {
        // Each case starts from a reset file system and a folder of its own, so neither masks nor
        // files carry over from the case before.
        Reset();
        TempFolder root;
        ScopedWorkingDirectory here(root.Path());
        root.Write("assets/a.png", "a");
        root.Write("assets/Sub/b.png", "b");
        // Names may be separated by line ends and tabs and may differ in case from the files.
        // "sub" names a folder and hides sub/b.png beneath it.
        root.Write(c.list, "A.PNG\r\n\tsub");
        TFile::mFirstPeek = c.firstPeek;
        TFile::ScanForResources();
        EXPECT_EQ(!TFile::Exists("a.png"), c.aHidden) << c.list;
        EXPECT_EQ(!TFile::Exists("sub/b.png"), c.bHidden) << c.list;
    }
}

TEST_F(FileTest, FirstPeekExclusionsHideWhatTheFirstScanEntered) {
    mRoot.Write("assets/a.png", "a");
    mRoot.Write("assets/b.png", "b");
    mRoot.Write("firstpeek.txt", "a.png");
    // The platform scans once before the settings tell it to peek, then again.
    TFile::ScanForResources();
    TFile::mFirstPeek = true;
    TFile::ScanForResources();
    EXPECT_FALSE(TFile::Exists("a.png"));
    // The assets prefix skips the exclusion test, so an empty result here shows that the second
    // scan also dropped the entry made by the first.
    EXPECT_EQ(Translate("assets/a.png"), "");
    EXPECT_EQ(ReadResource("A.png"), "<closed>");
    EXPECT_EQ(ReadResource("b.png"), "b");
}

TEST_F(FileTest, OversizedListExcludesNothingAndClearingKeepsLaterNames) {
    EXPECT_FALSE(TFile::InternalAddFileMask("x.png y.png", true));
    // The "-*" drops the names gathered so far, both x.png from the call before and the y.png
    // ahead of it in this list. Only z.png, which follows it, remains.
    EXPECT_TRUE(TFile::InternalAddFileMask("y.png -* z.png", true));
    EXPECT_EQ(TFile::mIgnoredFiles, (std::set<str>{"z.png"}));
    // With false as the second argument the listed names are taken out of the set again.
    TFile::InternalAddFileMask("z.png", false);
    EXPECT_TRUE(TFile::mIgnoredFiles.empty());

    // The name has 5 characters, so 99995 spaces bring the list to exactly 100000 bytes. A list of
    // that size is ignored as a whole, and a.png stays visible.
    mRoot.Write("final.txt", "a.png" + std::string(100000 - 5, ' '));
    mRoot.Write("assets/a.png", "a");
    TFile::ScanForResources();
    EXPECT_TRUE(TFile::Exists("a.png"));
}

TEST_F(FileTest, UserFolderWithRealCaseIsScannedAndRouted) {
    std::string const user = mRoot.Path() + "/Canopy Cash";
    mRoot.Write("Canopy Cash/Options.XML", "options");
    mRoot.Write("Common/strings2.xml", "more");
    TFile::mUserDir = user.c_str();
    TFile::mCommonDir = (mRoot.Path() + "/Common").c_str();
    TFile::ScanForResources();
    // The key is in lower case, while the value is the full path with the real case of both folder
    // and file.
    EXPECT_EQ(std::string(TFile::mResourceMap[str("user:options.xml")].c_str()), user + "/Options.XML");
    EXPECT_EQ(ReadResource("user:OPTIONS.xml"), "options");
    EXPECT_EQ(ReadResource("common:strings2.xml"), "more");
    // An unscanned name still finds the file whatever its case.
    TFile::ShutDownFileSystem();
    EXPECT_EQ(ReadResource("User:options.xml"), "options");
}

TEST_F(FileTest, ActiveXKeepsTheScanOutOfUserFoldersButNotTheRoutes) {
    mRoot.Write("user/scores.xml", "scores");
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    // The setting is global to the platform, so it is cleared right after the scan. Left on, it
    // would also affect the second scan below, which has to find the file.
    TPlatform::SetConfig("activex", "1");
    TFile::ScanForResources();
    TPlatform::SetConfig("activex", "");
    EXPECT_EQ(TFile::mResourceMap.count(str("user:scores.xml")), 0u);
    // The name is not in the map, so this read depends on the route from "user:" to the folder.
    EXPECT_EQ(ReadResource("user:scores.xml"), "scores");
    TFile::ScanForResources();
    EXPECT_EQ(TFile::mResourceMap.count(str("user:scores.xml")), 1u);
}

TEST_F(FileTest, WritesGoOnlyToUserFolders) {
    mRoot.Write("assets/graphics/a.png", "asset");
    mRoot.Write("outside.txt", "outside");
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    TFile::mDesktopDir = (mRoot.Path() + "/Desktop").c_str();
    TFile::ScanForResources();
    struct Case {
        char const* name;
        bool written;
    };
    // A write needs a prefix whose folder is set and a path that stays inside it.
    // "user:sub/../../outside.txt" enters sub, returns to user, then climbs to the root, so it is
    // refused. "common:" is refused too: this test gives it no folder.
    Case const cases[] = {
            {"user:sub/dir/file.xml", true},
            {"desktop:shot.png", true},
            {"graphics/a.png", false},
            {"assets/graphics/a.png", false},
            {"::outside.txt", false},
            {"::new.txt", false},
            {"user:../outside.txt", false},
            {"user:sub/../../outside.txt", false},
            {"user:/etc/passwd", false},
            {"common:x.xml", false},
    };
    for (Case const& c : cases) EXPECT_EQ(WriteResource(c.name, "new"), c.written) << c.name;
    // Neither user nor sub/dir existed before, so the write had to create the folders on the way.
    EXPECT_EQ(mRoot.Read("user/sub/dir/file.xml"), "new");
    EXPECT_EQ(mRoot.Read("Desktop/shot.png"), "new");
    EXPECT_EQ(mRoot.Read("assets/graphics/a.png"), "asset");
    EXPECT_EQ(mRoot.Read("outside.txt"), "outside");
    EXPECT_FALSE(mRoot.Exists("new.txt"));
}

TEST_F(FileTest, DirectPathsReadOnlyExistingFiles) {
    mRoot.Write("Direct.txt", "direct");
    // A leading "&" marks a memory file, as in "&m". Behind "::" it must be read as an ordinary
    // character of a file name on disk.
    mRoot.Write("&odd", "not memory");
    EXPECT_EQ(ReadResource("::direct.txt"), "direct");
    EXPECT_EQ(ReadResource(("::" + mRoot.Path() + "/Direct.txt").c_str()), "direct");
    EXPECT_EQ(ReadResource("::&odd"), "not memory");
    EXPECT_EQ(ReadResource("::missing.txt"), "<closed>");
    mRoot.Write("folder/inside.txt", "x");
    // A path that exists is not enough: folders and devices are refused. Reading /dev/zero would
    // never reach an end.
    EXPECT_EQ(ReadResource("::folder"), "<closed>");
    EXPECT_EQ(ReadResource("::/dev/zero"), "<closed>");
}

TEST_F(FileTest, AppendKeepsTheOldBytes) {
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    mRoot.Write("user/log.txt", "old ");
    TFile file;
    ASSERT_TRUE(file.Open("user:log.txt", eFileAppendText));
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(mRoot.Read("user/log.txt"), "old new");
}

TEST_F(FileTest, SaveReplacesTheFileOnlyWhenComplete) {
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    mRoot.Write("user/scores.xml", "old scores");
    {
        // The scope matters: Close is not called, so the destructor has to complete the save
        // before the file is read again below.
        TFile file;
        ASSERT_TRUE(file.Open("user:scores.xml", eFileWriteBinary));
        file.Write("new", 3);
        // Until the file is closed, a crash would leave the old one.
        EXPECT_EQ(mRoot.Read("user/scores.xml"), "old scores");
    }
    EXPECT_EQ(mRoot.Read("user/scores.xml"), "new");

    // A disk that fills up: writes beyond the limit fail.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write past the limit returns an error instead of ending the
    // process. Only the soft limit is lowered, so the saved one can be put back without special
    // rights.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    TFile file;
    // The limit holds for every file the process writes. The results are therefore kept in
    // variables and checked after the limit and the signal are restored.
    bool const opened = file.Open("user:scores.xml", eFileWriteBinary);
    std::string const big(200000, 'x');
    file.Write(big.data(), big.size());
    // Failed is asked before Close, so the 200000 bytes against a limit of 1000 must already have
    // shown the error during Write.
    bool const failed = file.Failed();
    file.Close();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(failed);
    EXPECT_EQ(mRoot.Read("user/scores.xml"), "new");
    // Only scores.xml may be left in the folder, with the contents of the last complete save.
    int entries = 0;
    for (auto const& entry : std::filesystem::directory_iterator(mRoot.Path() + "/user")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "the temporary file was left behind";
}

TEST_F(FileTest, TemporariesOfUnfinishedSavesAreNoResourcesAndAreRemoved) {
    std::string const user = mRoot.Path() + "/user";
    char const* const temporaries[] = {".save-Ab12Cd", ".save-000000"};
    // A temporary is ".save-" followed by exactly six letters or digits. These names miss that by
    // having five, seven, a hyphen among the six, or no leading dot, and must survive the removal.
    char const* const others[] = {"scores.xml", ".save-Ab12C", ".save-Ab12Cde", ".save-Ab-2Cd", "save-Ab12Cd"};
    for (char const* name : temporaries) mRoot.Write(std::string("user/") + name, "half a save");
    for (char const* name : others) mRoot.Write(std::string("user/") + name, "kept");
    mRoot.Write("assets/.save-Ab12Cd", "half a save");
    TFile::mUserDir = user.c_str();
    TFile::ScanForResources();
    // Map keys are in lower case, so the name is looked up as "ab12cd". Looking for "Ab12Cd" would
    // give 0 even if the scan had taken the file in.
    EXPECT_EQ(TFile::mResourceMap.count(str("user:.save-ab12cd")), 0u);
    EXPECT_EQ(TFile::mResourceMap.count(str(".save-ab12cd")), 0u);
    EXPECT_EQ(TFile::mResourceMap.count(str("user:scores.xml")), 1u);

    TDiskFileData::RemoveTemporaries(TFile::mUserDir);
    for (char const* name : temporaries) EXPECT_FALSE(mRoot.Exists(std::string("user/") + name)) << name;
    for (char const* name : others) EXPECT_TRUE(mRoot.Exists(std::string("user/") + name)) << name;
    // An empty folder name only has to be survived; nothing is checked after it.
    TDiskFileData::RemoveTemporaries(str());
}

TEST_F(FileTest, GetNextFileWalksOnePrefix) {
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    mRoot.Write("user/strings2.xml", "");
    mRoot.Write("user/a.txt", "");
    mRoot.Write("user/deep/b.txt", "");
    mRoot.Write("assets/z.txt", "");
    TFile::ScanForResources();
    auto walk = [](char const* prefix, bool recurse) {
        std::string names;
        // An empty cursor starts the walk. Each call replaces it with the next name, and the
        // following call goes on from there.
        str cursor;
        while (TFile::GetNextFile(prefix, &cursor, recurse)) names += std::string(cursor.c_str()) + " ";
        return names;
    };
    // Names come in key order, and the prefix ignores case. Without recursion deep/b.txt is left
    // out, and z.txt does not appear since it lacks the prefix.
    EXPECT_EQ(walk("USER:", false), "user:a.txt user:strings2.xml ");
    EXPECT_EQ(walk("user:", true), "user:a.txt user:deep/b.txt user:strings2.xml ");
    EXPECT_EQ(walk("common:", true), "");
}

TEST_F(FileTest, ClosedFilesGiveNeutralResults) {
    TFile file;
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_TRUE(file.AtEOF());
    // These two calls have no result to check and just have to return on a closed file.
    file.Seek(1, eFileSeekStart);
    file.Unget();
    EXPECT_FALSE(file.Open("", eFileReadBinary));
}

}  // namespace
