// Base64 decoding (RFC 4648 alphabet) for the cheat-code cipher.
#pragma once

// Value of each 7-bit character: 0-63 for the alphabet, 64 for "=", 255 for anything else.
extern const unsigned char BASE64_DECODE_TABLE[128];
constexpr unsigned BASE64_DECODE_INPUT = 4;
constexpr unsigned BASE64_DECODE_OUTPUT = 3;

// Room needed to decode `length` characters: whole groups of four give three bytes each.
unsigned long Base64DecodeGetLength(unsigned long length);

// Decodes `length` characters into `out` (Base64DecodeGetLength(length) bytes of room) and
// returns the byte count. A short last group is taken as padded with "="; characters outside
// the alphabet are not reported.
unsigned long Base64Decode(void* out, const void* in, unsigned long length);
