// Blowfish: published test vectors, the pad count of decrypted strings, and short inputs.
#include "core/blowfish.h"

#include "support/cheatcode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Key and blocks are written as 64-bit numbers with the first byte highest, so the left half of a
// block is the upper 32 bits.
struct Vector {
    uint64_t key, plain, cipher;
};

// Published Blowfish vectors (8-byte keys, one block each).
const Vector kVectors[] = {
    {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
    {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
    {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
    {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
    {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
};

void KeyFrom(uint64_t value, unsigned char key[8])
{
    // Highest byte first: for 0x0123456789ABCDEF the shift is 56 at i = 0, giving 0x01, and 0 at i
    // = 7, giving 0xEF.
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<unsigned char>(value >> (56 - 8 * i));
}

TBlowfish CipherWithKey(uint64_t value)
{
    unsigned char key[8];
    KeyFrom(value, key);
    TBlowfish cipher;
    cipher.Init(key, 8);
    return cipher;
}

std::string Decrypt(TBlowfish& cipher, const std::string& data)
{
    // Starts at an impossible length, so a call that failed to set it could not pass for an empty
    // result.
    int length = -1;
    std::unique_ptr<char[]> bytes = cipher.DecryptString(data.data(), int(data.size()), &length);
    // Built with the reported length because decrypted data may contain zero bytes.
    return std::string(bytes.get(), size_t(length));
}

}  // namespace

TEST(TBlowfish, MatchesThePublishedVectorsBothWays)
{
    for (const Vector& v : kVectors) {
        TBlowfish cipher = CipherWithKey(v.key);
        uint32_t left = uint32_t(v.plain >> 32), right = uint32_t(v.plain);
        cipher.EncryptBlock(left, right);
        EXPECT_EQ((uint64_t(left) << 32) | right, v.cipher) << std::hex << "key " << v.key;
        // Works in place on the output of EncryptBlock, so the second check covers the round trip.
        cipher.DecryptBlock(left, right);
        EXPECT_EQ((uint64_t(left) << 32) | right, v.plain) << std::hex << "key " << v.key;
    }
}

TEST(TBlowfish, DecryptStringOfTheZeroKeyVectorGivesEightZeroBytes)
{
    TBlowfish cipher = CipherWithKey(0);
    const std::string cipherText("\x4E\xF9\x97\x45\x61\x98\xDD\x78", 8);
    // The last decrypted byte is 0, which as a pad count drops nothing, so the full block comes
    // back.
    EXPECT_EQ(Decrypt(cipher, cipherText), std::string(8, '\0'));
}

TEST(TBlowfish, DecryptStringDropsThePadCount)
{
    struct Case {
        std::string plain;
        std::string expected;
    };
    // The last byte says how many bytes to drop: 3 of 8 leaves 5, and 8 of 24 leaves 16. A count
    // equal to the length leaves nothing, and the larger counts 9 and 255 give an empty string
    // too, not a negative length.
    const Case cases[] = {
        {std::string("abcde\x03\x03\x03", 8), "abcde"},
        {std::string("0123456789ABCDEF\x08\x08\x08\x08\x08\x08\x08\x08", 24), "0123456789ABCDEF"},
        {std::string("1234567\x08", 8), ""},
        {std::string("1234567\x09", 8), ""},
        {std::string("1234567\xFF", 8), ""},
    };
    TBlowfish cipher = CipherWithKey(0x0123456789ABCDEF);
    for (const Case& c : cases)
        EXPECT_EQ(Decrypt(cipher, EncryptBlocks(cipher, c.plain)), c.expected)
            << "pad byte " << int(static_cast<unsigned char>(c.plain.back()));
}

TEST(TBlowfish, EmptyAndShortInputsStayInsideTheirLength)
{
    TBlowfish cipher = CipherWithKey(0);
    int length = -1;
    cipher.DecryptString("", 0, &length);
    EXPECT_EQ(length, 0);
    cipher.DecryptString(nullptr, 5, &length);
    EXPECT_EQ(length, 0);
    // A short last block is zero-filled; whatever its pad byte says, no more than the
    // input's own bytes come back.
    const std::string inputs[] = {"a", "abc", "abcdefghi", "abcdefghijklmno"};
    // Lengths 1 and 3 are less than a block; 9 and 15 are one full block followed by 1 or 7 bytes.
    for (const std::string& input : inputs)
        EXPECT_LE(Decrypt(cipher, input).size(), input.size()) << input;
}
