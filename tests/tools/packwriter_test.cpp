// The pack writer and the "ZXML" compressor, read back through the file layer.
#include "common/packwriter.h"

#include <gtest/gtest.h>

#include "common/zxmlwriter.h"
#include "files/file.h"
#include "files/flatfile.h"
#include "files/stringtable.h"
#include "files/xmlnode.h"
#include "support/tempfolder.h"

namespace {

class PackWriterTest : public ::testing::Test {
protected:
    // mRoot has to be declared before mHere, because members are built in declaration order and
    // mHere is initialised from mRoot.Path().
    PackWriterTest() : mHere(mRoot.Path()) { Reset(); }
    ~PackWriterTest() override { Reset(); }
    // The mounted packs are static state shared by the whole process, so they are dropped both
    // before and after each test. Otherwise a lookup could find an entry left by an earlier test.
    static void Reset() {
        TFile::ShutDownFileSystem();
        TFlatFile::mFlatFiles.clear();
    }
    // A file that can't be opened gives "<closed>", which keeps it apart from an empty entry that
    // opens and gives "".
    static std::string ReadResource(char const* name) {
        TFile file;
        if (!file.Open(name, eFileReadBinary)) return "<closed>";
        std::string bytes(file.Size(), '\0');
        bytes.resize(file.Read(bytes.data(), bytes.size()));
        return bytes;
    }
    TempFolder mRoot;
    ScopedWorkingDirectory mHere;
};

TEST_F(PackWriterTest, FolderPackReadsBackEntryByEntry) {
    // The length is passed because the bytes hold a NUL. Built from the literal alone, the string
    // would end after "PNG".
    mRoot.Write("source/Graphics/Logo.png", std::string("\x89PNG\0\x01", 6));
    mRoot.Write("source/strings.xml", "table");
    mRoot.Write("source/empty.txt", "");
    std::vector<TPackEntry> entries;
    ASSERT_TRUE(CollectFolder(mRoot.Path() + "/source", &entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Graphics/Logo.png");
    std::string pack;
    ASSERT_TRUE(BuildPack(entries, &pack));
    mRoot.Write("assets/data.ksp", pack);
    TFile::ScanForResources();
    // The pack stores "Graphics/Logo.png", so this lookup also needs names to match regardless of
    // case.
    EXPECT_EQ(ReadResource("graphics/logo.png"), std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(ReadResource("strings.xml"), "table");
    EXPECT_EQ(ReadResource("empty.txt"), "");
}

TEST_F(PackWriterTest, LongNamesAreRefused) {
    // The string starts out non-empty to show that a refused build clears its output.
    std::string pack = "x";
    EXPECT_FALSE(BuildPack({{std::string(256, 'a'), "data"}}, &pack));
    EXPECT_TRUE(pack.empty());
    // 255 characters is the longest name accepted, one less than the refused name above.
    EXPECT_TRUE(BuildPack({{std::string(255, 'a'), "data"}}, &pack));
}

TEST_F(PackWriterTest, CompressedDocumentsReadLikeTheirText) {
    std::string const xml = "<options>\n    <sound\n        volume=\"80\">\n    on\n    </sound>\n</options>\n";
    std::string const sheet = "<Row><Cell><Data>title</Data></Cell><Cell><Data>Canopy Cash</Data></Cell></Row>";
    std::string zxml;
    ASSERT_TRUE(CompressZxml(xml, &zxml));
    mRoot.Write("assets/options.xml", zxml);
    ASSERT_TRUE(CompressZxml(sheet, &zxml));
    mRoot.Write("assets/strings.xml", zxml);
    TFile::ScanForResources();
    TXmlNode document;
    document.ParseFile("options.xml");
    // The whole text must come back, with its line breaks, indentation and the attribute on a line
    // of its own.
    EXPECT_EQ(std::string(document.GetChild("options")->AsString().c_str()), xml);
    TStringTable table;
    ASSERT_TRUE(table.LoadStringTable("strings.xml"));
    EXPECT_EQ(std::string(table.GetString("title").c_str()), "Canopy Cash");
}

}  // namespace
