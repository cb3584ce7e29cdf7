// Window styles read from script tables: the default style chain, kinds and defaults.
#include <gtest/gtest.h>

#include <string>

#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "script/luawrapper.h"
#include "script/script.h"
#include "windows/windowstyle.h"

namespace {

// The script is declared before L because L is read from it. The destructor deletes the table
// while the script, and so the Lua state, is still alive.
struct WindowStyleTest : testing::Test {
    TScript script{nullptr};
    lua_State* L = script.GetState();
    // Belongs to the fixture so that it outlives the style returned by Style. A second call
    // deletes it, so a test works with one style at a time.
    TLuaTable* table = nullptr;

    ~WindowStyleTest() override { delete table; }

    // A style over the value of expression, with the given default style set up first.
    TWindowStyle Style(char const* expression, char const* defaults = "gCurrentDefaultStyle = {}")
    {
        EXPECT_EQ(lua_dostring(L, defaults), 0);
        EXPECT_EQ(lua_dostring(L, (std::string("gStyleValue = ") + expression).c_str()), 0);
        lua_pushstring(L, "gStyleValue");
        lua_gettable(L, LUA_GLOBALSINDEX);
        delete table;
        table = new TLuaTable(L);
        return TWindowStyle(table);
    }
};

// For "w" the table's 10 beats the default 30; "font" is found one parent up the default chain and
// "x" two up.
TEST_F(WindowStyleTest, TagsComeFromTheTableThenTheDefaultChain)
{
    char const* defaults = "gCurrentDefaultStyle = { w = 30, parent = { font = 'big', parent = { x = 9 } } }";
    TWindowStyle style = Style("{ w = 10, parent = { h = 5 } }", defaults);
    // Lookups walk nested tables on the Lua stack and must leave it at the height they found.
    int top = lua_gettop(L);
    EXPECT_EQ(style.GetNumber("w", -1), 10);
    EXPECT_STREQ(style.GetString("font", "").c_str(), "big");
    EXPECT_EQ(style.GetNumber("x", -1), 9);
    // The window's own "parent" is not followed.
    EXPECT_EQ(style.GetNumber("h", -1), -1);
    EXPECT_EQ(lua_gettop(L), top);
}

// Only a missing value sends the search on. A false in the table is an answer, so neither the true
// in the default style nor the true argument is used.
TEST_F(WindowStyleTest, FalseStopsTheSearch)
{
    TWindowStyle style = Style("{ close = false }", "gCurrentDefaultStyle = { close = true }");
    EXPECT_FALSE(style.GetBool("close", true));
}

// The default argument counts only when the tag is missing. A value of the wrong kind converts
// instead: a table gives 0 rather than 5 as a number, and an empty string rather than "d".
TEST_F(WindowStyleTest, KindsConvertAsTheGettersSay)
{
    TWindowStyle style = Style("{ type = 2.9, length = '12', on = 1, nan = 0/0, label = 7, t = {} }");
    EXPECT_EQ(int(style.GetNumber("type", 0)), 2);
    EXPECT_EQ(style.GetNumber("length", 0), 12);
    EXPECT_EQ(style.GetNumber("t", 5), 0);
    EXPECT_TRUE(style.GetBool("on", false));
    // 0/0 is not equal to zero, so it counts as true.
    EXPECT_TRUE(style.GetBool("nan", false));
    EXPECT_STREQ(style.GetString("label", "").c_str(), "7");
    EXPECT_STREQ(style.GetString("t", "d").c_str(), "");
    EXPECT_STREQ(style.GetString("missing", "d").c_str(), "d");
    EXPECT_EQ(style.GetTable("missing"), nullptr);
    // GetTable hands out a new wrapper that the caller must delete.
    TLuaTable* t = style.GetTable("t");
    EXPECT_NE(t, nullptr);
    delete t;
}

// The default is true in both calls, so a false can only come from the conversion. Even the text
// 'true' is not read as a boolean.
TEST_F(WindowStyleTest, BoolOfOtherKindsIsFalseAndLogged)
{
    TWindowStyle style = Style("{ text = 'true', t = {} }");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(style.GetBool("text", true));
    EXPECT_FALSE(style.GetBool("t", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PopBool used on lua string true\n"
              "PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)\n");
}

// The style value is the number 3, so the tag is looked up among the globals. 0.5 is exact in
// binary, which makes the plain comparison sound.
TEST_F(WindowStyleTest, AStyleThatIsNoTableAnswersFromGlobals)
{
    EXPECT_EQ(lua_dostring(L, "alpha = 0.5"), 0);
    TWindowStyle style = Style("3");
    EXPECT_EQ(style.GetNumber("alpha", 1), 0.5);
}

// The default style is its own parent. The search must notice this and fall back to the default
// argument instead of going round forever.
TEST_F(WindowStyleTest, ParentLoopsEndTheSearch)
{
    TWindowStyle style = Style("{}", "local s = {} s.parent = s gCurrentDefaultStyle = s");
    EXPECT_EQ(style.GetNumber("x", -1), -1);
}

TEST_F(WindowStyleTest, FunctionsAreAnchored)
{
    TWindowStyle style = Style("{ command = function() return 4 end }");
    TLuaFunction* command = style.GetFunction("command");
    ASSERT_NE(command, nullptr);
    // Drops the global name of the style table and forces a collection; the function must still be
    // callable afterwards.
    EXPECT_EQ(lua_dostring(L, "gStyleValue = nil; collectgarbage()"), 0);
    command->Push();
    lua_call(L, 0, 1);
    EXPECT_EQ(lua_tonumber(L, -1), 4);
    lua_pop(L, 1);
    delete command;
    EXPECT_EQ(style.GetFunction("missing"), nullptr);
}

}  // namespace
