// Configuration map: stored and fallback values, and the cheat-mode check its two keys trigger.
#include "core/config.h"

#include <gtest/gtest.h>

#include <string>

#include "support/cheatcode.h"

namespace {

// Fallback handed to GetConfig, which lets the tests tell a key that was never stored from one
// stored as an empty string.
const char* const kAbsent = "<absent>";
// Already in the form the key rule produces, nine characters followed by "Cn1", so the rule leaves
// it as it is.
const char* const kKey = "Zm9vYmFyQCn1";
const char* const kId = "K7M2Q9WX4RT6ZC3P";

// The map is reached through static functions and shared by the whole process, so it is emptied on
// both sides of each test.
class TConfigTest : public ::testing::Test {
protected:
    void SetUp() override { TConfig::Clear(); }
    void TearDown() override { TConfig::Clear(); }

    static std::string Get(const char* key) { return TConfig::GetConfig(key, kAbsent).c_str(); }
};

}  // namespace

TEST_F(TConfigTest, GetGivesTheStoredValueElseTheFallbackAndAddsNothing)
{
    EXPECT_EQ(Get("gamename"), kAbsent);
    // The second read shows that the first did not store its fallback.
    EXPECT_EQ(Get("gamename"), kAbsent);
    TConfig::SetConfig("gamename", "");
    EXPECT_EQ(Get("gamename"), "");
    TConfig::SetConfig("gamename", "canopy cash");
    TConfig::SetConfig("GameName", "other");
    EXPECT_EQ(Get("gamename"), "canopy cash");
    TConfig::Clear();
    EXPECT_EQ(Get("gamename"), kAbsent);
}

TEST_F(TConfigTest, CheatCodeWithoutKeyCreatesAnEmptyKeyAndNoCheatMode)
{
    TConfig::SetConfig("cheatcode", MakeCheatCode(kKey, kId));
    // The check reads the key and leaves it behind as an empty entry, then stops before touching
    // the computer id or the mode.
    EXPECT_EQ(Get("encryptionkey"), "");
    EXPECT_EQ(Get("cheatmode"), kAbsent);
    EXPECT_EQ(Get("computerid"), kAbsent);
}

TEST_F(TConfigTest, CheatModeFollowsWhetherTheCodeDecryptsToTheComputerId)
{
    struct Case {
        const char* name;
        str code;
        const char* key;
        const char* mode;
    };
    // In the second row "abcde" is filled up to "abcdeAAAACn1", the key its code was made with.
    // The wrong key differs from kKey in a single character.
    const Case cases[] = {
        {"right code", MakeCheatCode(kKey, kId), kKey, "1"},
        {"key rule applied", MakeCheatCode("abcdeAAAACn1", kId), "abcde", "1"},
        {"another machine", MakeCheatCode(kKey, "AAAAAAAAAAAAAAAA"), kKey, "0"},
        {"wrong key", MakeCheatCode(kKey, kId), "Zm9vYmFzQCn1", "0"},
        {"corrupt code", "!!not base64!!", kKey, "0"},
    };
    for (const Case& c : cases) {
        TConfig::Clear();
        TConfig::SetConfig("computerid", kId);
        TConfig::SetConfig("encryptionkey", c.key);
        EXPECT_EQ(Get("cheatmode"), kAbsent) << c.name;
        // The code goes in last: until then one input is missing and the mode must stay unset.
        TConfig::SetConfig("cheatcode", c.code);
        EXPECT_EQ(Get("cheatmode"), c.mode) << c.name;
    }
}

TEST_F(TConfigTest, CheckRunsOnEitherKeyAndKeepsTheModeWhenAnInputIsEmpty)
{
    TConfig::SetConfig("computerid", kId);
    TConfig::SetConfig("cheatcode", MakeCheatCode(kKey, kId));
    // Here the key arrives last and has to trigger the same check.
    TConfig::SetConfig("encryptionkey", kKey);
    EXPECT_EQ(Get("cheatmode"), "1");
    // An empty code skips the check, so the mode stays "1" even when the wrong key is stored next.
    // It drops to "0" once a code is present again.
    TConfig::SetConfig("cheatcode", "");
    EXPECT_EQ(Get("cheatmode"), "1");
    TConfig::SetConfig("encryptionkey", "Zm9vYmFzQCn1");
    EXPECT_EQ(Get("cheatmode"), "1");
    TConfig::SetConfig("cheatcode", MakeCheatCode(kKey, kId));
    EXPECT_EQ(Get("cheatmode"), "0");
}

TEST_F(TConfigTest, CodeThatDecryptsToNothingNeverMatchesAnEmptyId)
{
    TConfig::SetConfig("encryptionkey", kKey);
    TConfig::SetConfig("cheatcode", MakeCheatCode(kKey, ""));
    EXPECT_EQ(Get("computerid"), "");
    // Both texts are empty and equal, yet the result is "0": equality alone does not turn the mode
    // on.
    EXPECT_EQ(Get("cheatmode"), "0");
}
