// Cheat-code cipher: the key rule and its settings, decryption of texts and of sized buffers.
#include "core/encrypt.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "support/cheatcode.h"

namespace {

// The key rule takes its filler and tail from the shared TConfig map, so each test starts and ends
// with that map empty and the built-in values in force.
class TEncryptTest : public ::testing::Test {
protected:
    void SetUp() override { TConfig::Clear(); }
    void TearDown() override { TConfig::Clear(); }
};

const char* const kKey = "Zm9vYmFyQCn1";

}  // namespace

TEST_F(TEncryptTest, KeyTextIsTwelveCharactersEndingInTheTail)
{
    // A null filler or tail means that the setting is not stored at all, as opposed to stored with
    // an unusable value.
    struct Case {
        const char* filler;
        const char* tail;
        const char* key;
        const char* expected;
    };
    // The key is cut or filled to nine characters and the three-character tail is added: "abcde" +
    // "AAAA" + "Cn1". A key that already ends in the tail therefore stays the same, while
    // "abcdefghijkl" loses "jkl". In the last row a two-character filler and a two-character tail
    // are both passed over for the built-in ones.
    const Case cases[] = {
        {nullptr, nullptr, "abcde", "abcdeAAAACn1"},
        {nullptr, nullptr, "abcdefghijklmnopqrst", "abcdefghiCn1"},
        {nullptr, nullptr, "", "AAAAAAAAACn1"},
        {nullptr, nullptr, "abcdefghiCn1", "abcdefghiCn1"},
        {nullptr, nullptr, "abcdefghijkl", "abcdefghiCn1"},
        {"x", "Q9z", "abcde", "abcdexxxxQ9z"},
        {"x", "Q9z", "abcdefghijklmnopqrst", "abcdefghiQ9z"},
        {"xy", "Q9", "abcde", "abcdeAAAACn1"},
    };
    for (const Case& c : cases) {
        // Without this, settings from an earlier row would still apply to the rows that leave them
        // out.
        TConfig::Clear();
        if (c.filler)
            TConfig::SetConfig(kCheatKeyFillerKey, c.filler);
        if (c.tail)
            TConfig::SetConfig(kCheatKeyTailKey, c.tail);
        EXPECT_STREQ(TEncrypt::KeyText(c.key).c_str(), c.expected) << c.key;
    }
}

TEST_F(TEncryptTest, KeysThatShareTheirKeyTextDecryptAlike)
{
    // Made with the full key text, so "abcde" can decrypt it just because both expand to the same
    // twelve characters.
    str code = MakeCheatCode("abcdeAAAACn1", "K7M2Q9WX4RT6ZC3P");
    EXPECT_STREQ(TEncrypt("abcde").DecryptStr(code).c_str(), "K7M2Q9WX4RT6ZC3P");
    EXPECT_STRNE(TEncrypt("abcdf").DecryptStr(code).c_str(), "K7M2Q9WX4RT6ZC3P");
}

TEST_F(TEncryptTest, DecryptStrStopsAtTheFirstZeroByte)
{
    struct Case {
        std::string plain;
        const char* expected;
    };
    // The explicit length 5 keeps the bytes behind the embedded zero in the plain text; they are
    // encrypted but must not appear in the result.
    const Case cases[] = {
        {"K7M2Q9WX4RT6ZC3P", "K7M2Q9WX4RT6ZC3P"},
        {"short", "short"},
        {std::string("AB\0CD", 5), "AB"},
        {std::string("\0tail", 5), ""},
    };
    TEncrypt cipher(kKey);
    for (const Case& c : cases)
        EXPECT_STREQ(cipher.DecryptStr(MakeCheatCode(kKey, c.plain)).c_str(), c.expected);
}

TEST_F(TEncryptTest, CorruptCodesGiveTextsWithoutFailing)
{
    TEncrypt cipher(kKey);
    EXPECT_STREQ(cipher.DecryptStr("").c_str(), "");
    EXPECT_STREQ(cipher.DecryptStr("=").c_str(), "");
    const char* corrupt[] = {"!!!!", "Zm9", "\xff\xfe\xfd\xfc\xfb", "AAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    // The decrypted content is of no interest here, so the check is a bound on its length.
    for (const char* code : corrupt)
        EXPECT_LE(cipher.DecryptStr(code).length(), 24u) << code;
}

TEST_F(TEncryptTest, DecryptBinaryReportsTheSizeUnlessTheBufferHoldsIt)
{
    TEncrypt cipher(kKey);
    str code = MakeCheatCode(kKey, "0123456789");
    // Zeroed so that the check after the refused call can see whether text was written.
    char out[16] = {};
    EXPECT_EQ(cipher.DecryptBinary(code.c_str(), code.length(), nullptr, 0, true), 10u);
    // Nine bytes are one too few for the ten-byte text, so the needed size is returned. Zero means
    // the data was delivered, which lets a caller ask for the size first and call again.
    EXPECT_EQ(cipher.DecryptBinary(code.c_str(), code.length(), out, 9, true), 10u);
    EXPECT_EQ(std::string(out), "");
    EXPECT_EQ(cipher.DecryptBinary(code.c_str(), code.length(), out, 10, true), 0u);
    EXPECT_EQ(std::string(out, 10), "0123456789");
}
