// Money text, zero fill and UTF-8 character counts.
#include "Torvane/runtime/textformat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Larger amounts are shown as this one: every cent still fits a 64-bit count exactly.
constexpr double kLargestAmount = 1e15;

std::string Grouped(unsigned long long cents)
{
    unsigned long long whole = cents / 100;
    char part[32];
    std::snprintf(part, sizeof part, "%03llu.%02llu", whole % 1000, cents % 100);
    std::string text = part;
    for (whole /= 1000; whole != 0; whole /= 1000) {
        if (whole < 1000)
            std::snprintf(part, sizeof part, "%llu,", whole);
        else
            std::snprintf(part, sizeof part, "%03llu,", whole % 1000);
        text = part + text;
    }
    return text;
}

}  // namespace

void FormatString(char* text, size_t size)
{
    if (!text || size == 0)
        return;
    double value = 0;
    if (std::sscanf(text, "%lf", &value) != 1 || !std::isfinite(value))
        value = 0;
    std::string money;
    if (value < 1000) {
        char part[64];
        std::snprintf(part, sizeof part, "%.2f", value);
        money = part;
    } else {
        // Rounded to the nearest cent: a float's error must not cut a cent off.
        money = Grouped((unsigned long long)std::llround(std::fmin(value, kLargestAmount) * 100));
    }
    std::snprintf(text, size, "$%s", money.c_str());
}

void ZeroMemory(void* p, unsigned n)
{
    if (p)
        std::memset(p, 0, n);
}

unsigned UnicodeStrLength(char const* s)
{
    unsigned count = 0;
    if (!s)
        return 0;
    for (size_t i = 0; s[i] != 0; ++count) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const size_t length = lead >= 240 ? 4 : lead >= 224 ? 3 : lead >= 192 ? 2 : 1;
        for (size_t k = 0; k < length && s[i] != 0; ++k)
            ++i;
    }
    return count;
}
