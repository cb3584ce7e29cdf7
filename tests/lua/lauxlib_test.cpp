// The auxiliary library and the library set-up, driven from the host side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/file.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "lua/lualib.h"

namespace {

// Checks the auxiliary library, file loading and library set-up by calling the C API directly
// rather than through printed script output. The fixture opens a fresh state with the base, string
// and table libraries before each test, empties the stack, and afterwards closes the state and
// then the file system that the loading tests fill with memory files. Tests work on the Lua stack
// by position, so most clear it between steps to keep the indexes simple. A small C function and
// two globals record what the library sends to the _ALERT hook. Chunks, buffers and numbers are
// then compared with values built in C++.
class AuxLib : public ::testing::Test {
protected:
  // The base library has to come before the string library, because the registry test relies on
  // the string slot being replaced after the base library has published the type tables. The final
  // lua_settop drops whatever the openers left, so tests can count stack positions from 1.
  void SetUp() override {
    L = lua_open();
    ASSERT_NE(L, nullptr);
    luaopen_base(L);
    luaopen_string(L);
    luaopen_table(L);
    lua_settop(L, 0);
  }
  void TearDown() override {
    lua_close(L);
    TFile::ShutDownFileSystem();
  }

  // Runs a chunk that returns one value, leaving it on the stack.
  void Eval(const char* source) {
    ASSERT_EQ(luaL_loadbuffer(L, source, strlen(source), "=eval"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
  }

  // lua_tostring may convert the value in place, so it comes before lua_strlen, which then
  // measures the converted text. Passing the length keeps embedded zero bytes. A value with no
  // text form gives a placeholder, since building a std::string from a null pointer is undefined.
  std::string TopText() {
    const char* s = lua_tostring(L, -1);
    return s ? std::string(s, lua_strlen(L, -1)) : std::string("(no text)");
  }

  lua_State* L = nullptr;
};

// Global because a lua_CFunction is a plain function with no access to the fixture. The value
// outlives a test, so a test that counts alerts resets it first.
int AlertCount = 0;
std::string AlertText;

// Expects text as argument 1, since a null pointer cannot be assigned to a std::string. The test
// that registers it removes it again before raising an error whose value is a table.
int RecordAlert(lua_State* L) {
  AlertCount++;
  AlertText = lua_tostring(L, 1);
  return 0;
}

}  // namespace

TEST_F(AuxLib, RegistryNamesTheTypeTablesAsTheyWereWhenOpened) {
  // Paired by index with tags below, so both lists must keep the same order and length as the loop
  // count.
  const char* const names[] = {"_boolean", "_lightuserdata", "_number", "_table", "_function",
                               "_userdata", "_thread", "_wstring"};
  const int tags[] = {LUA_TBOOLEAN, LUA_TLIGHTUSERDATA, LUA_TNUMBER, LUA_TTABLE,
                      LUA_TFUNCTION, LUA_TUSERDATA, LUA_TTHREAD, LUA_TWSTRING};
  for (int i = 0; i < 8; i++) {
    lua_pushstring(L, names[i]);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_getdefaultmetatable(L, tags[i]);
    // Needed beside the comparison, because two nils would also compare as raw equal.
    EXPECT_TRUE(lua_istable(L, -2)) << names[i];
    EXPECT_TRUE(lua_rawequal(L, -1, -2)) << names[i];
    lua_settop(L, 0);
  }
  // The string library replaced the string slot after the base library had published it.
  lua_pushliteral(L, "_string");
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_getdefaultmetatable(L, LUA_TSTRING);
  lua_pushliteral(L, "string");
  lua_gettable(L, LUA_GLOBALSINDEX);
  // The stack now holds the registry's table at 1, the current string slot at 2 and the global
  // `string' table at 3. The slot and the global are the same table, while the registry still has
  // the earlier one.
  EXPECT_TRUE(lua_istable(L, 1));
  EXPECT_FALSE(lua_rawequal(L, 1, 2));
  EXPECT_TRUE(lua_rawequal(L, 2, 3));
  // A nil key starts a traversal. lua_next returning 0 at once means the registry's earlier table
  // has no entries.
  lua_pushnil(L);
  EXPECT_EQ(lua_next(L, 1), 0);
}

TEST_F(AuxLib, ChunkErrorsGoToAlertOrTheErrorStream) {
  EXPECT_EQ(lua_dostring(L, "x = 1"), 0);
  lua_register(L, "_ALERT", RecordAlert);
  AlertCount = 0;
  EXPECT_EQ(lua_dostring(L, "error('boom')"), LUA_ERRRUN);
  EXPECT_EQ(AlertCount, 1);
  // lua_dostring uses the source text as the chunk name, so the script itself appears in the
  // brackets.
  EXPECT_EQ(AlertText, "[string \"error('boom')\"]:1: boom");
  // 7 is the length of "x = = 1" without its terminating zero.
  EXPECT_EQ(lua_dobuffer(L, "x = = 1", 7, "named"), LUA_ERRSYNTAX);
  EXPECT_EQ(AlertCount, 2);
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // parser's wording open.
  EXPECT_EQ(AlertText.rfind("[string \"named\"]:1:", 0), 0u);
  // lua_settable wants the key below the value, so the key is pushed last and moved under the nil.
  // Storing nil removes the hook, which sends the next errors to stderr.
  lua_pushnil(L);
  lua_pushliteral(L, "_ALERT");
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
  testing::internal::CaptureStderr();
  // A table has no text, so a description of its type is written instead. Level 0 in the next call
  // keeps the position out, leaving just "plain".
  EXPECT_EQ(lua_dostring(L, "error({})"), LUA_ERRRUN);
  EXPECT_EQ(lua_dostring(L, "error('plain', 0)"), LUA_ERRRUN);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "(error object is a table value)\nplain\n");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(AuxLib, LoadfileReadsResourcesAndPicksBinaryModeByTheFirstByte) {
  // In text mode a memory file loses its carriage returns, which would break this UTF-16 source.
  std::string const source = "return 5\r\n";
  // FF FE is the little-endian UTF-16 byte order mark. The loop then writes each ASCII character
  // as its own byte followed by a zero, so the 10 characters become 22 bytes with the mark.
  std::vector<char> wide = {'\xFF', '\xFE'};
  for (char c : source) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  TFile::AddMemoryFile("wide.lua", wide.data(), static_cast<unsigned>(wide.size()));
  ASSERT_EQ(luaL_loadfile(L, "wide.lua"), 0) << TopText();
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << TopText();
  EXPECT_EQ(lua_tonumber(L, -1), 5);
  lua_settop(L, 0);

  // This file starts with an ordinary letter and is read in text mode, so the carriage return
  // vanishes even inside the long string. sizeof counts the terminating zero, hence the - 1.
  static const char text[] = "return [[a\r\nb]]";
  TFile::AddMemoryFile("text.lua", const_cast<char*>(text), sizeof(text) - 1);
  ASSERT_EQ(luaL_loadfile(L, "text.lua"), 0) << TopText();
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << TopText();
  EXPECT_EQ(TopText(), "a\nb");
  lua_settop(L, 0);

  EXPECT_EQ(luaL_loadfile(L, "missing.lua"), LUA_ERRFILE);
  EXPECT_EQ(TopText(), "cannot read missing.lua: not found");
  EXPECT_EQ(lua_gettop(L), 1);
}

// Appends by size because a compiled chunk can contain zero bytes and may arrive in several
// pieces.
int CollectChunk(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

TEST_F(AuxLib, LoadfileRunsPrecompiledAssetsButNoChunkFromTheUserFolders) {
  // The doubled backslashes leave the escapes to Lua, so the compiled string constant holds a real
  // carriage return and line feed.
  const char* source = "return '\\r\\n', 13";
  ASSERT_EQ(luaL_loadbuffer(L, source, strlen(source), "=dumped"), 0);
  std::string chunk;
  ASSERT_EQ(lua_dump(L, CollectChunk, &chunk), 1);
  lua_settop(L, 0);
  ASSERT_NE(chunk.find('\r'), std::string::npos);  // text mode would drop these bytes
  TFile::AddMemoryFile("compiled.lua", chunk.data(), static_cast<unsigned>(chunk.size()));
  ASSERT_EQ(luaL_loadfile(L, "compiled.lua"), 0) << TopText();
  ASSERT_EQ(lua_pcall(L, 0, 2, 0), 0) << TopText();
  EXPECT_EQ(lua_tonumber(L, -1), 13);
  lua_pop(L, 1);
  EXPECT_EQ(TopText(), "\r\n");
  lua_settop(L, 0);

  // Both names are refused for their prefix, and the reason given is "not an asset" rather than
  // "not found". The error text takes the place of the chunk on the stack.
  EXPECT_EQ(luaL_loadfile(L, "user:compiled.lua"), LUA_ERRFILE);
  EXPECT_EQ(TopText(), "cannot read user:compiled.lua: not an asset");
  EXPECT_EQ(luaL_loadfile(L, "Desktop:x.lua"), LUA_ERRFILE);
}

TEST_F(AuxLib, TostringOfABoxShowsThePointerItHolds) {
  int object = 0;
  lua_pushliteral(L, "tostring");
  lua_gettable(L, LUA_GLOBALSINDEX);
  // The box stores the address of object, and tostring must print that address, not the one of the
  // userdata block around it.
  lua_newuserdatabox(L, &object);
  ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0);
  char expected[64];
  snprintf(expected, sizeof(expected), "userdata: %p", static_cast<void*>(&object));
  EXPECT_EQ(TopText(), expected);
}

TEST_F(AuxLib, WideBuffersYieldWideStrings) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  std::vector<lua_WChar> units(3000);
  // Units run from 0x100 to 0xCB7, all too large for one byte, so any narrowing on the way would
  // change the result.
  for (size_t i = 0; i < units.size(); i++) units[i] = static_cast<lua_WChar>(0x100 + i);
  luaL_addlwstring(&b, units.data(), units.size());
  luaL_pushresult(&b);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  ASSERT_EQ(lua_strlen(L, -1), units.size());
  EXPECT_TRUE(std::equal(units.begin(), units.end(), lua_towstring(L, -1)));

  // An empty wide buffer has nothing to mark it as wide and yields an ordinary empty string.
  luaL_wbuffinit(L, &b);
  luaL_pushresult(&b);
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
}

TEST_F(AuxLib, NarrowBuffersMergePiecesAndTakeWideValuesNarrowed) {
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  std::string expected;
  for (int i = 0; i < 500; i++) {
    std::string piece = std::to_string(i) + ",";
    luaL_addstring(&b, piece.c_str());
    expected += piece;
    // The value is pushed only after luaL_addstring has finished, because the buffer may keep
    // pieces on the stack and luaL_addvalue takes whatever is on top. Every seventh piece is 1500
    // characters long, which mixes large values with small ones.
    lua_pushstring(L, std::string(i % 7 == 0 ? 1500 : 3, 'x').c_str());
    expected += std::string(i % 7 == 0 ? 1500 : 3, 'x');
    luaL_addvalue(&b);
  }
  // Narrowing keeps the low byte: 0x0141 becomes 0x41, which is A, and 0x0042 becomes B.
  static const lua_WChar units[] = {0x0141, 0x0042};
  lua_pushlwstring(L, units, 2);
  luaL_addvalue(&b);
  expected += "AB";
  luaL_pushresult(&b);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(TopText(), expected);
}

TEST_F(AuxLib, IntegerArgumentsAreHeldToTheirRange) {
  // Values beyond the range stop at its ends, fractions are cut toward zero, and NaN, which no
  // range comparison can place, gives 0.
  const lua_Number values[] = {1e300, -1e300, 3.9, -3.9, std::nan("")};
  const int expected[] = {INT_MAX, INT_MIN, 3, -3, 0};
  for (int i = 0; i < 5; i++) EXPECT_EQ(luaL_numbertointeger(values[i], INT_MIN, INT_MAX), expected[i]);
}
