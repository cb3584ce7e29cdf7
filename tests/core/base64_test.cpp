// Base64 decoding: RFC 4648 groups, padding of short input, characters outside the alphabet.
#include "core/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decodes into a buffer one byte larger than the room asked for. The spare last byte holds 0xAA
// and must survive, so each test that decodes through here also checks for writes past the end.
std::string Decode(const std::string& text)
{
    std::vector<unsigned char> out(Base64DecodeGetLength(text.size()) + 1, 0xAA);
    unsigned long count = Base64Decode(out.data(), text.data(), text.size());
    EXPECT_EQ(out.back(), 0xAA) << "wrote past the room asked for: " << text;
    return std::string(out.begin(), out.begin() + long(count));
}

}  // namespace

TEST(Base64, RoomIsThreeBytesPerStartedGroup)
{
    // A started group counts in full: 13 characters begin a fourth group, so the room is 4 * 3 =
    // 12.
    const unsigned long cases[][2] = {{0, 0}, {1, 3}, {4, 3}, {12, 9}, {13, 12}, {16, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(Base64DecodeGetLength(c[0]), c[1]) << c[0];
}

TEST(Base64, DecodesTheRfc4648Examples)
{
    const char* cases[][2] = {
        {"", ""},           {"Zg==", "f"},         {"Zm8=", "fo"},
        {"Zm9v", "foo"},    {"Zm9vYg==", "foob"},  {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c[0]), c[1]) << c[0];
}

TEST(Base64, ShortLastGroupIsTakenAsPadded)
{
    // Six characters are one full group plus "Yg", which is read as if "==" followed: 3 + 1 bytes.
    EXPECT_EQ(Decode("Zm9vYg"), "foob");
    EXPECT_EQ(Decode("Zm9vYmE"), "fooba");
    EXPECT_EQ(Decode("Zm9vY").size(), 4u);
}

TEST(Base64, CharactersOutsideTheAlphabetAreNotReported)
{
    EXPECT_EQ(Decode("Zm9v!!!!").size(), 6u);
    // Each accented letter is two bytes in UTF-8, so the text is 8 characters long and gives 6
    // bytes.
    EXPECT_EQ(Decode("Zm9v\xC3\xA9\xC3\xA9").size(), 6u);
    EXPECT_EQ(Decode("Zm9v\xC3\xA9\xC3\xA9").substr(0, 3), "foo");
}
