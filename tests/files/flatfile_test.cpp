// Pack files: tables, numbering, entry reads, seeks and damaged packs.
#include "files/flatfile.h"
#include "support/filesystemfixture.h"

namespace {

using FlatFileTest = FileSystemTest;

// Looking up a missing name this way adds an empty entry to the map, so tests for absence use
// count instead.
std::string Entry(char const* name) { return TFile::mResourceMap[str(name)].c_str(); }

TEST_F(FlatFileTest, BadSignatureTakesNoNumber) {
    // Only the four signature bytes are changed and the rest stays a valid pack. The third file,
    // c.ksp, ends before its signature is complete.
    mRoot.Write("assets/a.ksp", "KSPX" + Pack({{"x.txt", "x"}}).substr(4));
    mRoot.Write("assets/b.ksp", Pack({{"Graphics/Button.PNG", "button"}}));
    mRoot.Write("assets/c.ksp", "KSP");
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "::assets/a.ksp");
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "::assets/c.ksp");
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "::assets/b.ksp");
    ASSERT_EQ(TFlatFile::mFlatFiles.size(), 1u);
    // The value holds pack number, offset and length. The table takes 8 bytes plus 1 + 19 + 8 for
    // this one entry with its 19-character name, so the data starts at 36, and "button" is 6 bytes
    // long.
    EXPECT_EQ(Entry("graphics/button.png"), "@0:36,6");
    EXPECT_EQ(TFile::mResourceMap.count(str("x.txt")), 0u);
    EXPECT_EQ(ReadResource("graphics/button.png"), "button");
}

TEST_F(FlatFileTest, EntriesOutsideThePackAreLeftOut) {
    std::string const data = "0123456789";
    // The table takes 8 + 3 * 10 = 38 bytes and the data 10, so the pack ends at 48. Entry a fills
    // 38 to 48 exactly, b starts below zero, and c would run from 43 to 49, one byte too far.
    int32_t const start = 8 + 3 * (1 + 1 + 8);
    mRoot.Write("assets/p.ksp", RawPack({{"a", start, 10}, {"b", -1, 2}, {"c", start + 5, 6}}, data, 5));
    // The cut at 14 bytes falls inside the first table entry, which would end at 18.
    mRoot.Write("assets/q.ksp", RawPack({{"d", 0, 4}}, "", 1000000000).substr(0, 14));
    TFile::ScanForResources();
    EXPECT_EQ(ReadResource("a"), data);
    EXPECT_EQ(TFile::mResourceMap.count(str("b")), 0u);
    EXPECT_EQ(TFile::mResourceMap.count(str("c")), 0u);
    EXPECT_EQ(TFile::mResourceMap.count(str("d")), 0u);
    // Both packs take a number even though the second yields no entry.
    EXPECT_EQ(TFlatFile::mFlatFiles.size(), 2u);
}

TEST_F(FlatFileTest, LaterPacksReplaceEarlierEntries) {
    mRoot.Write("first.ksp", Pack({{"same.txt", "first"}}));
    mRoot.Write("second.ksp", Pack({{"same.txt", "second"}}));
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "::first.ksp");
    TFlatFile::ReadFlatFile(TFile::mResourceMap, "::second.ksp");
    EXPECT_EQ(ReadResource("same.txt"), "second");
}

TEST_F(FlatFileTest, ReadsStopAtTheEntryEnd) {
    // The second entry lies behind the first, so a read that ran over the end would deliver
    // "after" instead of stopping.
    mRoot.Write("assets/p.ksp", Pack({{"ten", "0123456789"}, {"next", "after"}}));
    TFile::ScanForResources();
    struct Case {
        unsigned long request;
        unsigned long delivered;
        bool end;
    };
    // Asking for 16 bytes runs into the end and sets it. Asking for exactly 10 does not, and the
    // end shows only after the next read.
    Case const cases[] = {{16, 10, true}, {10, 10, false}};
    for (Case const& c : cases) {
        TFile file;
        ASSERT_TRUE(file.Open("ten", eFileReadBinary));
        char buffer[16];
        EXPECT_EQ(file.Read(buffer, c.request), c.delivered);
        EXPECT_EQ(file.AtEOF(), c.end);
        EXPECT_EQ(file.Read(buffer, 1), 0u);
        EXPECT_TRUE(file.AtEOF());
    }
}

TEST_F(FlatFileTest, SeekTellUngetAndTextMode) {
    mRoot.Write("assets/p.ksp", Pack({{"t", "a\r\nb\r\n"}}));
    TFile::ScanForResources();
    TFile file;
    ASSERT_TRUE(file.Open("t", eFileReadText));
    char buffer[8];
    // Six stored bytes give four characters, because text mode drops the carriage returns.
    EXPECT_EQ(std::string(buffer, file.Read(buffer, 8)), "a\nb\n");
    file.Seek(0, eFileSeekEnd);
    EXPECT_EQ(file.Tell(), 6);
    // Positions count stored bytes, and a seek past the end stops at 6. Going back 3 then lands on
    // offset 3, the "b" after "a\r\n".
    file.Seek(100, eFileSeekStart);
    EXPECT_EQ(file.Tell(), 6);
    file.Seek(-3, eFileSeekCurrent);
    EXPECT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'b');
    file.Unget();
    EXPECT_EQ(file.Tell(), 3);
    EXPECT_EQ(file.Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'b');
    EXPECT_EQ(file.Write("x", 1), 0u);
}

TEST_F(FlatFileTest, EntryNamesForUnknownPacksDoNotOpen) {
    // No pack is loaded, so even the well-formed "@0:0,1" has nothing to refer to. The others have
    // a pack number that is no number, no length, a negative number, or no "@".
    char const* const names[] = {"@0:0,1", "@x:0,1", "@0:0", "@-1:0,1", "x"};
    for (char const* name : names) {
        TFlatFile entry;
        EXPECT_FALSE(entry.Open(name, eFileReadBinary)) << name;
    }
}

}  // namespace
