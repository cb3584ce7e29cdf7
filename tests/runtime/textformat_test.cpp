// Money text, zero fill and UTF-8 character counts.
#include "Torvane/runtime/textformat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text helpers against tables of inputs and results. Money copies an amount into a
// local buffer, lets FormatString rewrite it in place and returns the text; its size argument can
// claim less room than the buffer has, but must not exceed 64.
std::string Money(char const* amount, size_t size = 64)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "%s", amount);
    FormatString(text, size);
    return text;
}

TEST(FormatString, MoneyText)
{
    // Grouping is settled before rounding, so 999.999 becomes $1000.00 without a comma. Negative
    // amounts get no commas, text without a number counts as 0, and 1e300 is capped at 10 to the
    // 15th.
    struct Case {
        char const* in;
        char const* out;
    } cases[] = {
        {"12345.5", "$12,345.50"},   {"999.5", "$999.50"},       {"-5000", "$-5000.00"},
        {"1234.5", "$1,234.50"},     {"12", "$12.00"},           {"-5", "$-5.00"},
        {"1000000", "$1,000,000.00"}, {"999.999", "$1000.00"},   {"1000.35", "$1,000.35"},
        {"1234.57", "$1,234.57"},    {"1000", "$1,000.00"},      {"abc", "$0.00"},
        {"4294967296", "$4,294,967,296.00"}, {"1e300", "$1,000,000,000,000,000.00"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Money(c.in), c.out) << c.in;
}

TEST(FormatString, StaysInItsBuffer)
{
    // Six bytes hold five characters and the terminator. With size 0 not even a terminator may be
    // written.
    EXPECT_EQ(Money("12345.5", 6), "$12,3");
    char untouched[4] = {'1', 0, 'x', 'y'};
    FormatString(untouched, 0);
    EXPECT_EQ(untouched[0], '1');
}

TEST(UnicodeStrLength, CountsCharacters)
{
    // A cut-off sequence counts as one character and so does each stray continuation byte.
    struct Case {
        char const* text;
        unsigned count;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"\xc3\xa9t\xc3\xa9", 3}, {"\xe2\x82\xac", 1},
        {"\xf0\x9f\x8d\x80!", 2}, {"a\xe2\x82", 2}, {"\x80\x80", 2},
    };
    for (Case const& c : cases)
        EXPECT_EQ(UnicodeStrLength(c.text), c.count) << c.text;
    // 70000 is more than 16 bits can count.
    const std::string longText(70000, 'x');
    EXPECT_EQ(UnicodeStrLength(longText.c_str()), 70000u);
}

TEST(ZeroMemory, ClearsExactlyTheBytes)
{
    char bytes[4] = {1, 2, 3, 4};
    ZeroMemory(bytes, 3);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 4);
}

}  // namespace
