// Small text helpers of the engine: money amounts, zero fill and UTF-8 length.
#pragma once

#include <cstddef>

// Rewrites the number in text as money, in place, within size bytes: "$12,345.50".
// Amounts below 1000, negative ones of any size too, are "$" and printf's "%.2f", ungrouped:
// "$999.50", "$-1234.50".
void FormatString(char* text, size_t size);
void ZeroMemory(void* p, unsigned n);
// The number of UTF-8 characters before the terminator.
unsigned UnicodeStrLength(char const* s);
