// "pack" and "unpack" as scripts see them, run through canopy-lua.
#include <gtest/gtest.h>

#include "scriptrunner.h"

// Checks the byte layouts written by string.pack and read back by string.unpack. Each test hands a
// list of Lua snippets to ScriptRunner::ExpectCases, which runs them in one interpreter state and
// compares the printed text with the expected text. Packed data holds zero and high bytes, so the
// writing tests pass this prelude, whose hex function turns a result into readable pairs.
static const char* const kHex =
    "function hex(s) local t = {} for i = 1, string.len(s) do "
    "t[i] = string.format('%02X', string.byte(s, i)) end return table.concat(t, ' ') end";

// Covers numeric codes. Without a mark the order is little-endian. Values outside the unsigned
// 32-bit range are clamped (-5 gives 0, 5e9 gives FF FF FF FF), while bytes wrap: 300 - 256 = 44,
// which is 2C.
TEST(Pack, WritesNumbersInTheSelectedOrder) {
  ScriptRunner runner;
  // A count repeats a code only when it follows it: 'B2' takes two values, but '>3h' writes one.
  // Repeats use up arguments, so 'i2' with one value complains about argument 3, the format being
  // argument 1.
  runner.ExpectCases(
      {
          {"print(hex(string.pack('<i', 1)), hex(string.pack('>i', 1)), hex(string.pack('h', -2)))",
           "01 00 00 00\t00 00 00 01\tFE FF"},
          {"print(hex(string.pack('I', -5)), hex(string.pack('I', 5e9)), hex(string.pack('>3h', 1)))",
           "00 00 00 00\tFF FF FF FF\t00 01"},
          {"print(hex(string.pack('b, c', 300, -1)), hex(string.pack('bw', 1)), hex(string.pack('>d', 1)))",
           "2C FF\t01\t3F F0 00 00 00 00 00 00"},
          {"print(hex(string.pack('B2', true, false)))", "01 00"},
          {"string.pack('B', 1)", "error: t:1: expected a boolean"},
          {"string.pack('q')", "error: t:1: bad argument #1 to `pack' (bad code `q')"},
          {"string.pack('w@')", "error: t:1: bad argument #1 to `pack' (bad code `@')"},
          {"string.pack('i2', 1)", "error: t:1: bad argument #3 to `pack' (number expected, got no value)"},
      },
      kHex);
}

// Covers text codes and padded fields. The count before wide text is in units, not bytes, so L"ab"
// under 'wP' starts with 02 00 and not 04 00.
TEST(Pack, WritesTextsAndFields) {
  ScriptRunner runner;
  // A field such as '@4:255A@' fills up to its width with the given byte, or with zero if none is
  // given. It doesn't cut longer content: 'abcd' in a field of 2 keeps all four bytes.
  runner.ExpectCases(
      {
          {"print(hex(string.pack('wP', L\"ab\")), hex(string.pack('>wP', L\"ab\")))",
           "02 00 61 00 62 00\t00 02 00 61 00 62"},
          {"print(hex(string.pack('wz', L\"ab\")), hex(string.pack('z', 'ab')))", "61 00 62 00 00 00\t61 62 00"},
          {"print(hex(string.pack('pa', 'x', 'yz')), string.pack('A3', 'x', 'y', 'z'), string.pack('A', 12))",
           "01 78 02 00 00 00 79 7A\txyz\t12"},
          {"print(hex(string.pack('wA', 12)))", "31 00 32 00"},
          {"print(hex(string.pack('@8b@', 1)))", "01 00 00 00 00 00 00 00"},
          {"print(hex(string.pack('@4:255A@', 'ab')), hex(string.pack('@2A@', 'abcd')))", "61 62 FF FF\t61 62 63 64"},
          {"print(hex(string.pack('@2b@@2b@', 1, 2)))", "01 00 02 00"},
          {"local s = string.pack('>wA', towstring(string.rep('\\1', 1000))); print(string.len(s), hex(string.sub(s, 1, 4)))",
           "2000\t00 01 00 01"},
          {"string.pack('wA', {})", "error: t:1: bad argument #2 to `pack' (wstring expected, got table)"},
      },
      kHex);
}

// The first result is the position after the last item read. A short item ends the reading without
// an error, so '\3ab' under 'p', which promises three bytes and has two, returns just 1.
TEST(Pack, UnpackReadsBackAndStopsAtShortData) {
  ScriptRunner runner;
  // In the long round trip the items take 1+2+4+4+4+8+1+3+2+4+7 = 40 bytes, hence position 41.
  // Counts near the 32-bit limit check that length arithmetic doesn't wrap and read past the data.
  runner.ExpectCases({
      {"local p, w = string.unpack(string.pack('wP', L\"ab\"), 'wP'); print(p, w, type(w))", "7\tab\twstring"},
      {"print(string.unpack(string.pack('>wP', L\"ab\"), '>wP'), string.unpack(string.pack('wz', L\"ab\"), 'wz'))",
       "7\t7\tab"},
      {"print(string.unpack('xyz', 'A3'), string.unpack('xyz', 'A'))", "4\t2\tx"},
      {"print(string.unpack('\\1\\2', 'b3'))", "3\t1\t2"},
      {"print(string.unpack('\\2', 'B'), string.unpack('\\128', 'c'), string.unpack('\\128', 'b'))", "2\t2\t2\t128"},
      {"print(string.unpack('\\3ab', 'p'))", "1"},
      {"local s = string.pack('<bhiIfdBzpPa', 200, -300, -70000, 70000, 1.5, 2.25, true, 'zt', 'p', 'pp', 'aaa')\n"
       "print(string.unpack(s, '<bhiIfdBzpPa'))",
       "41\t200\t-300\t-70000\t70000\t1.5\t2.25\ttrue\tzt\tp\tpp\taaa"},
      {"print(string.unpack(string.pack('f', 0.1), 'f'), string.unpack(string.pack('f', 1e300), 'f'))",
       "5\t5\tinf"},
      {"print(string.unpack('abc', 'b', 2), string.unpack('abc', 'b', 10))", "3\t10"},
      {"print(string.unpack('ab', 'zz'))", "4\tab"},
      {"print(string.unpack('ab', 'b4000000000'), string.unpack('ab', 'A4000000000'))", "3\t1"},
      {"print(string.unpack('ab', 'wA4000000000'), string.unpack('\\255\\255\\255\\255', 'a'))", "1\t1"},
      {"string.unpack('abc', 'b', 0)", "error: t:1: bad argument #3 to `unpack' (initial position out of range)"},
      {"string.unpack('x', '@')", "error: t:1: bad argument #1 to `unpack' (bad code `@')"},
  });
}
