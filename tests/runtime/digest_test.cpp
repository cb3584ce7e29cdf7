// Record checksum: RFC 1321 test values, the key scramble, and records left untouched.
#include "Torvane/runtime/digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// MD5("abc"), the key made from the pass phrase "abc".
const unsigned char kAbcKey[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                   0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};

// Each word is padded to eight digits, so leading zeros survive: MD5 of "a" starts with 0cc175b9
// and would lose its first digit without the padding. Four words make 32 digits, and the 33rd char
// holds the terminator.
std::string Hex(unsigned a, unsigned b, unsigned c, unsigned d)
{
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", a, b, c, d);
    return text;
}

// Checksum of a record whose scrambled bytes are `plain`, so the result is MD5(plain).
std::string PlainDigest(CTVEncrypt& digest, const std::string& plain)
{
    // Encrypt XORs the record with the cycled key before digesting it. XORing here with the same
    // key first cancels that, so the digest runs over `plain` itself. This holds only for a digest
    // built from the pass phrase "abc".
    std::string record = plain;
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = char(record[i] ^ kAbcKey[i % 16]);
    unsigned a, b, c, d;
    digest.Encrypt(record.c_str(), a, b, c, d, unsigned(record.size()));
    return Hex(a, b, c, d);
}

}  // namespace

TEST(CTVEncrypt, GivesTheRfc1321TestValues)
{
    struct Case {
        const char* message;
        const char* md5;
    };
    // The lengths matter as much as the text. MD5 works on 64-byte blocks and appends at least one
    // padding byte and an 8-byte length, so the 62-byte message needs a second block for padding
    // alone, and the 80-byte one carries data into its second block.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // One object serves all the cases, so a state left over from one message would spoil the next
    // result.
    CTVEncrypt digest("abc");
    for (const Case& c : cases)
        EXPECT_EQ(PlainDigest(digest, c.message), c.md5) << '"' << c.message << '"';
}

TEST(CTVEncrypt, EmptyRecordGivesTheDigestOfTheEmptyMessage)
{
    // With no bytes to scramble the key has no effect, so whatever the phrase is, the result is
    // the plain MD5 of nothing.
    CTVEncrypt digest("any phrase");
    unsigned a, b, c, d;
    digest.Encrypt("", a, b, c, d, 0);
    EXPECT_EQ(Hex(a, b, c, d), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(CTVEncrypt, ScramblesExactlyTheGivenBytesCyclingTheKey)
{
    // The record is the key followed by its first byte again: 17 scrambled zero bytes,
    // which also shows that zero bytes inside the record are digested.
    std::string record(reinterpret_cast<const char*>(kAbcKey), 16);
    // Byte 16 is scrambled with key byte 16 % 16 = 0, so it turns to zero like the sixteen before
    // it. A key index that did not wrap would give another digest.
    record += char(kAbcKey[0]);
    record += "tail beyond the length";
    CTVEncrypt digest("abc");
    unsigned a, b, c, d;
    digest.Encrypt(record.data(), a, b, c, d, 17);
    EXPECT_EQ(Hex(a, b, c, d), "f3c8bdb6b9df478f227af2ce61c8a5a1");
}

TEST(CTVEncrypt, IsRepeatableAndLeavesTheRecordUnchanged)
{
    const std::string original = "credits=2000;bank=500";
    std::string record = original;
    CTVEncrypt first("pass phrase"), second("pass phrase"), other("another phrase");
    unsigned a1, b1, c1, d1, a2, b2, c2, d2, a3, b3, c3, d3;
    first.Encrypt(record.c_str(), a1, b1, c1, d1);
    // The same object digests the same record twice, which fails if the first call leaves anything
    // behind in the key or the running state.
    first.Encrypt(record.c_str(), a2, b2, c2, d2);
    EXPECT_EQ(record, original);
    EXPECT_EQ(Hex(a1, b1, c1, d1), Hex(a2, b2, c2, d2));
    second.Encrypt(record.c_str(), a2, b2, c2, d2);
    EXPECT_EQ(Hex(a1, b1, c1, d1), Hex(a2, b2, c2, d2));
    other.Encrypt(record.c_str(), a3, b3, c3, d3);
    EXPECT_NE(Hex(a1, b1, c1, d1), Hex(a3, b3, c3, d3));
}

TEST(CTVEncrypt, ANullPassPhraseKeysAsTheEmptyOne)
{
    CTVEncrypt none(nullptr);
    CTVEncrypt empty("");
    unsigned a, b, c, d, e, f, g, h;
    none.Encrypt("record", a, b, c, d);
    empty.Encrypt("record", e, f, g, h);
    EXPECT_EQ(Hex(a, b, c, d), Hex(e, f, g, h));
}
