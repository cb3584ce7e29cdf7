// The credits roll's names: checked guids, sorted names under their category titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Torvane/runtime/digest.h"
#include "files/file.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "game/integritykeys.h"
#include "gamefilesfixture.h"

namespace {

// Builds credits files in memory and checks what LoadCreditsNames makes of them in CreditsNames. A
// guid is the name encrypted with the credits key, its four numbers written in decimal one after
// another, so the tests can produce matching entries as well as wrong ones. UseCredits registers
// the text under the file name, and it must run before the load; Names then copies one category
// out for comparison, with the title at index 0 and the people after it.
std::string Guid(std::string const& name)
{
    CTVEncrypt encrypt(integrity::kCreditsKey);
    unsigned a, b, c, d;
    encrypt.Encrypt(name.c_str(), a, b, c, d, unsigned(name.size()));
    return std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(d);
}

// The name goes into the attribute unescaped, so it must not contain quotes, ampersands or angle
// brackets.
std::string Item(std::string const& name, std::string const& guid)
{
    return "<item name=\"" + name + "\" guid=\"" + guid + "\"/>";
}

std::vector<std::string> Names(unsigned category)
{
    std::vector<std::string> names;
    for (str const& name : CreditsNames[category])
        names.push_back(name.c_str());
    return names;
}

}  // namespace

class CreditsTest : public GameFilesTest {
protected:
    // AddMemoryFile gets a pointer and a size, so the text is kept in a member that outlives this
    // call. A further call replaces it.
    void UseCredits(std::string const& text)
    {
        mText = text;
        TFile::AddMemoryFile("credits.xml", mText.data(), unsigned(mText.size()));
    }
    std::string mText;
};

TEST_F(CreditsTest, NamesAreSortedUnderTheirTitleAndForgedOnesDropped)
{
    // "Forged" carries the guid of another name and "Bo" a made-up number, so both must go. The
    // note and other elements check that unknown tags are passed over.
    UseCredits("<?xml version=\"1.0\"?><Categories>"
               "<Category name=\"Art\">" +
               Item("Zed", Guid("Zed")) + Item("Amy", Guid("Amy")) + Item("Forged", Guid("Someone else")) +
               Item("Mo", Guid("Mo")) + "<note name=\"x\"/></Category>"
               "<other/><Category name=\"Sound\">" +
               Item("Bo", "12345") + "</Category></Categories>");
    LoadCreditsNames("credits.xml");
    ASSERT_EQ(CreditsNames.size(), 2u);
    // "Amy" sorts before "Art", yet "Art" stays first: the title takes no part in the sorting.
    EXPECT_EQ(Names(0), (std::vector<std::string>{"Art", "Amy", "Mo", "Zed"}));
    // A category whose names were all dropped still keeps its title.
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Sound"}));
}

TEST_F(CreditsTest, ManyCategoriesKeepEveryName)
{
    std::string text = "<Categories>";
    for (int category = 0; category < 9; ++category) {
        text += "<Category name=\"C" + std::to_string(category) + "\">";
        // Written from 9 down to 0, so the expected ascending order can only come from sorting.
        for (int person = 9; person >= 0; --person) {
            std::string const name = "P" + std::to_string(category) + std::to_string(person);
            text += Item(name, Guid(name));
        }
        text += "</Category>";
    }
    UseCredits(text + "</Categories>");
    LoadCreditsNames("credits.xml");
    ASSERT_EQ(CreditsNames.size(), 9u);
    for (unsigned category = 0; category < 9; ++category) {
        std::vector<std::string> const names = Names(category);
        // The title and ten names.
        ASSERT_EQ(names.size(), 11u);
        EXPECT_EQ(names[0], "C" + std::to_string(category));
        EXPECT_EQ(names[1], "P" + std::to_string(category) + "0");
        EXPECT_EQ(names[10], "P" + std::to_string(category) + "9");
    }
}

TEST_F(CreditsTest, MissingOrDamagedCreditsLeaveTheRollEmpty)
{
    // Nothing has been registered yet, so this is the missing-file case.
    LoadCreditsNames("credits.xml");
    EXPECT_TRUE(CreditsNames.empty());
    // In turn: an empty file, a tag cut off, a category under the wrong root, and bytes that are
    // not XML.
    char const* const texts[] = {"", "<Categories", "<Other><Category name=\"A\"/></Other>", "\x01\x02\x03"};
    for (char const* text : texts) {
        SCOPED_TRACE(text);
        UseCredits(text);
        LoadCreditsNames("credits.xml");
        EXPECT_TRUE(CreditsNames.empty());
    }
}

TEST_F(CreditsTest, TheShippedCreditsAllCheckOut)
{
    std::string const path = std::string(CANOPY_BINARY_DIR) + "/assets/credits.xml";
    TFile::ScanFolderForResources((std::string(CANOPY_BINARY_DIR) + "/assets").c_str(), ".");
    LoadCreditsNames("credits.xml");
    // Fatal, because the loop below would pass without checking anything on an empty list.
    ASSERT_FALSE(CreditsNames.empty()) << path;
    // More than one entry means that at least one name besides the title passed its guid check.
    for (auto const& category : CreditsNames)
        EXPECT_GT(category.size(), 1u) << category[0].c_str();
}
