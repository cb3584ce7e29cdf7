// String tables: spreadsheet rows, merging, placeholders and "#####".
#include "files/stringtable.h"

#include "support/filesystemfixture.h"

namespace {

// The first cell of a row is the label and the second its text. Both go in as they are, so a
// caller must escape XML characters itself.
std::string Row(std::string const& label, std::string const& value) {
    return "<Row ss:Height=\"12\">\n <Cell><Data ss:Type=\"String\">" + label +
           "</Data></Cell>\n <Cell><Data ss:Type=\"String\">" + value + "</Data></Cell>\n</Row>\n";
}

std::string Sheet(std::string const& rows) {
    return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows + "</Table></Worksheet></Workbook>\n";
}

class StringTableTest : public FileSystemTest {
protected:
    // Each call overwrites the same file and scans again. A failed assertion here leaves only this
    // helper, and the calling test goes on.
    void Load(std::string const& text) {
        mRoot.Write("assets/strings.xml", text);
        TFile::ScanForResources();
        ASSERT_TRUE(mTable.LoadStringTable("strings.xml"));
    }
    std::string Get(char const* label, std::vector<str> args) {
        return mTable.GetString(label, unsigned(args.size()), args.data()).c_str();
    }
    TStringTable mTable;
};

TEST_F(StringTableTest, PlaceholdersAndFailures) {
    Load(Sheet(Row("of", "%1% of %2%") + Row("pct", "100%%") + Row("cash", "5 coins") + Row("left", "%cash% left") +
               Row("nested", "%1% then %wrap%") + Row("wrap", "[%1%]") + Row("open", "50% off") +
               Row("esc", "&lt;b&gt; &amp; &#65;")));
    struct Case {
        char const* label;
        std::vector<str> args;
        char const* result;
    };
    // Numbers pick arguments and other names pick table entries. Placeholders inside an argument
    // are expanded, so "%cash%" becomes "5 coins", but those in a looked-up entry are not, so
    // %wrap% leaves "[%1%]". Too few arguments, an unknown name or an unclosed percent sign turns
    // the whole result into "#####".
    Case const cases[] = {
            {"of", {"3", "5"}, "3 of 5"},
            {"of", {"3"}, "#####"},
            {"pct", {}, "100%"},
            {"left", {}, "5 coins left"},
            {"nested", {"x"}, "x then [%1%]"},
            {"of", {"%%", "%cash%"}, "% of 5 coins"},
            {"of", {"%bad", "1"}, "#####"},
            {"of", {"%missing%", "1"}, "#####"},
            {"open", {}, "#####"},
            {"esc", {}, "<b> & A"},
            {"absent", {}, "#####"},
    };
    for (Case const& c : cases) EXPECT_EQ(Get(c.label, c.args), c.result) << c.label;
    EXPECT_EQ(std::string(mTable.GetString("of", "1", "2").c_str()), "1 of 2");
    // Called without an argument count, missing arguments are empty text and not a failure, unlike
    // the counted call with too few.
    EXPECT_EQ(std::string(mTable.GetString("of").c_str()), " of ");
}

TEST_F(StringTableTest, MergingReplacesAndMissingCellsAreEmpty) {
    // The row with a single cell gives its label an empty text, and the row without cells must not
    // disturb the load.
    Load(Sheet(Row("a", "first") + Row("b", "kept") + "<Row><Cell><Data>lonely</Data></Cell></Row>\n<Row></Row>"));
    mRoot.Write("user/strings2.xml", Sheet(Row("a", "second")));
    TFile::mUserDir = (mRoot.Path() + "/user").c_str();
    EXPECT_TRUE(mTable.MergeStringTable("user:strings2.xml"));
    // A failed merge leaves the table as it was, so "a" and "b" are still found. The failed load
    // further down empties it, and "b" then gives "#####".
    EXPECT_FALSE(mTable.MergeStringTable("user:missing.xml"));
    EXPECT_EQ(Get("a", {}), "second");
    EXPECT_EQ(Get("b", {}), "kept");
    EXPECT_EQ(Get("lonely", {}), "");
    EXPECT_FALSE(mTable.LoadStringTable("missing.xml"));
    EXPECT_EQ(Get("b", {}), "#####");
}

TEST_F(StringTableTest, CompressedTablesMatchPlainOnes) {
    std::string const sheet = Sheet(Row("greet", "Hello %1%") + Row("bye", "caf\xC3\xA9"));
    mRoot.Write("assets/packed.xml", Zxml(sheet));
    // Thirty bytes hold only the beginning of the compressed table, so the merge has to report
    // failure.
    mRoot.Write("assets/broken.xml", Zxml(sheet).substr(0, 30));
    Load(sheet);
    TStringTable packed;
    ASSERT_TRUE(packed.LoadStringTable("packed.xml"));
    // "bye" has no placeholder, so the extra argument goes unused. Its non-ASCII bytes must come
    // out the same from both tables.
    for (char const* label : {"greet", "bye"}) {
        EXPECT_EQ(std::string(packed.GetString(label, "x").c_str()), std::string(mTable.GetString(label, "x").c_str()));
    }
    EXPECT_FALSE(packed.MergeStringTable("broken.xml"));
}

TEST_F(StringTableTest, FlashStringsPreferTheFlashPrefix) {
    Load(Sheet(Row("FLASH_A", "a") + Row("flash01_02", "b") + Row("other", "c")));
    std::list<str> labels;
    mTable.GetFlashStrings(labels);
    // As soon as one label starts with "FLASH_", labels like "flash01_02" are left out.
    EXPECT_EQ(labels, (std::list<str>{"FLASH_A"}));
    Load(Sheet(Row("flash01_02", "b") + Row("flashy", "d") + Row("other", "c")));
    labels.clear();
    mTable.GetFlashStrings(labels);
    // Without such a label "flash01_02" is taken, but "flashy" shows that starting with "flash" is
    // not enough.
    EXPECT_EQ(labels, (std::list<str>{"flash01_02"}));
}

}  // namespace
