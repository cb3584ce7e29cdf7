// Source text: UTF-16 little-endian chunks after FF FE, and chunks read in small blocks.
#include <gtest/gtest.h>

#include <string>

#include "script.h"

namespace {

// The text as UTF-16LE units with the FF FE mark.
std::string utf16(const std::u16string& text, bool mark = true) {
  // The explicit length takes exactly the two bytes of the mark.
  std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(Source, WideSourceLexesLikeBytes) {
  Script s;
  ASSERT_EQ(0, s.run(utf16(u"local t = {1, 2} -- comment\nprint(t[2] .. 'x', [[long]], 0x1F)")));
  EXPECT_EQ("2x\tlong\t31\n", s.output());
}

// 0x0141 keeps only 0x41 in a narrow string, which is 'A'; the wide literal keeps the whole unit.
TEST(Source, NarrowStringsKeepTheLowByte) {
  Script s;
  ASSERT_EQ(0, s.run(utf16(u"print('\u0141' == 'A', L\"\u0141\" == L\"\\x0141\")")));
  EXPECT_EQ("true\ttrue\n", s.output());
}

TEST(Source, WideUnitOutsideStringsFails) {
  Script s;
  EXPECT_EQ(LUA_ERRSYNTAX, s.run(utf16(u"x = 1 \u0141")));
  EXPECT_EQ("test:1: invalid wide char near `char(321)'", s.message());
}

// The added byte is half a unit. It has to vanish without an error or a stray token.
TEST(Source, OddFinalByteIsDropped) {
  Script s;
  ASSERT_EQ(0, s.run(utf16(u"print(7)") + "\x20"));
  EXPECT_EQ("7\n", s.output());
}

// Read as bytes, each ASCII letter is followed by a zero byte, which breaks the syntax.
TEST(Source, WithoutMarkItIsReadAsBytes) {
  Script s;
  EXPECT_EQ(LUA_ERRSYNTAX, s.run(utf16(u"print(7)", false)));
}

TEST(Source, LinesCountedInWideMode) {
  Script s;
  EXPECT_EQ(LUA_ERRRUN, s.run(utf16(u"\n\nlocal x = nil + 1")));
  EXPECT_EQ("test:3: attempt to perform arithmetic on a nil value", s.message());
}

// Reader state: the text and the index of the next byte to hand out.
struct Blocks {
  const std::string* text;
  size_t pos;
};

const char* readByteAtATime(lua_State*, void* data, size_t* size) {
  Blocks* b = static_cast<Blocks*>(data);
  if (b->pos >= b->text->size()) return nullptr;
  *size = 1;
  // Returns a pointer into the text itself, so the string must outlive the load.
  return b->text->data() + b->pos++;
}

TEST(Source, ByteAtATimeReader) {
  Script s;
  std::string text = "print('one', 2 .. 3, L\"w\")";
  Blocks b{&text, 0};
  ASSERT_EQ(0, lua_load(s.L, readByteAtATime, &b, "=bytes"));
  ASSERT_EQ(0, lua_pcall(s.L, 0, 0, 0));
  EXPECT_EQ("one\t23\tw\n", s.output());
  // A one-byte chunk ends before a second byte can arrive, so the check for a two-byte mark must
  // cope with the end of input and still pass the first byte on.
  std::string one = "x";
  Blocks single{&one, 0};
  EXPECT_EQ(LUA_ERRSYNTAX, lua_load(s.L, readByteAtATime, &single, "=bytes"));
  EXPECT_EQ("bytes:1: `=' expected near `<eof>'", s.message());
}

// The reader delivers a block of size zero here, which must count as an empty program.
TEST(Source, EmptyChunkRuns) {
  Script s;
  EXPECT_EQ(0, s.run(""));
}

}  // namespace
