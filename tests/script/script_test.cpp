// Script tasks, table wrappers and the call dispatch of bound globals.
#include <gtest/gtest.h>

#include <string>

#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "script/lpcd.h"
#include "script/luawrapper.h"
#include "script/script.h"
#include "support/scripttext.h"

namespace {

// Exercises the Lua host layer: TLuaTable for reading tables, LPCD::Register for calling C++ from
// scripts, and TScript for running coroutines. Each test gets a fresh interpreter from the script
// member, runs source text in it and reads results back through expressions. Target supplies the
// bound methods and keeps what they received, so a test can look at it after the script has
// returned. L is initialised from script and therefore has to be declared after it.
struct ScriptTest : testing::Test {
    TScript script{nullptr};
    lua_State* L = script.GetState();

    void Run(std::string const& text) { RunScript(L, text); }
    // std::stod throws when the text does not begin with a number, so a wrong result type fails
    // the test.
    double Number(std::string const& expression) { return std::stod(Text(expression)); }
    std::string Text(std::string const& expression) { return ScriptResult(L, expression); }
    // A wrapper of the global table name.
    TLuaTable* Table(char const* name)
    {
        // lua_gettable replaces the name by the table, which the wrapper then takes from the top
        // of the stack. The caller owns the wrapper and must delete it.
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        return new TLuaTable(L);
    }
};

TEST_F(ScriptTest, TableReadsConvertAndRestoreTheStack)
{
    Run("t = { 'x', 12, '12', {}, true, { 0.5, 0.25, 0.125 } }");
    TLuaTable* t = Table("t");
    int top = lua_gettop(L);
    // The fallback is for missing entries. Text '12' converts to 12, but the table at 4 is present
    // without being a number and gives 0, or an empty string below.
    EXPECT_EQ(t->GetNumber(3, -1), 12);
    EXPECT_EQ(t->GetNumber(4, -1), 0);
    EXPECT_EQ(t->GetNumber(9, -1), -1);
    EXPECT_STREQ(t->GetString(2, "d").c_str(), "12");
    EXPECT_STREQ(t->GetString(4, "d").c_str(), "");
    EXPECT_STREQ(t->GetString(9, "d").c_str(), "d");
    TColor fallback(1, 1, 1, 0.75f);
    TColor color = t->GetColor(6, fallback);
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_EQ(color.b, 0.125f);
    // The list has three numbers, so alpha comes from the fallback. An entry that is not a table
    // gives the whole fallback.
    EXPECT_EQ(color.a, 0.75f);
    EXPECT_EQ(t->GetColor(2, fallback).r, 1.0f);
    EXPECT_EQ(t->GetTable(2), nullptr);
    // Each successful GetTable makes a new wrapper that belongs to the caller.
    TLuaTable* inner = t->GetTable(4);
    EXPECT_NE(inner, nullptr);
    delete inner;
    EXPECT_EQ(lua_gettop(L), top);
    // A missing value leaves nothing on the stack, so the caller pops only after a true result.
    EXPECT_FALSE(t->PushValue(9));
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_TRUE(t->PushValue(1));
    EXPECT_EQ(lua_gettop(L), top + 1);
    lua_settop(L, top);
    delete t;
}

TEST_F(ScriptTest, EachWrapperAnchorsItsOwnReference)
{
    Run("t = { 7 }");
    TLuaTable* first = Table("t");
    TLuaTable* second = Table("t");
    // With the global gone, only the wrappers keep the table alive. If they shared one reference,
    // deleting the first would let the collector take the table from the second.
    Run("t = nil; collectgarbage()");
    delete first;
    Run("collectgarbage()");
    EXPECT_EQ(second->GetNumber(1, 0), 7);
    delete second;
}

// Methods with the parameter and result types that the binding converts. Keep stores the bare
// pointer it is given, which stays owned by the binding.
struct Target {
    str Echo(str text) { return str::getFormatted("<%s>", text.c_str()); }
    int Add(int a, int b) { return a + b; }
    // Too large for a signed 32-bit integer, so a conversion through int would turn it negative.
    unsigned int Big() { return 4000000000u; }
    bool Flag(bool on) { return !on; }
    void Keep(TLuaTable* t, str label)
    {
        kept = t;
        keptNumber = t->GetNumber(1, -1);
        keptLabel = label;
    }
    void Narrow(float f) { narrowed = f; }
    // A method taking the lua_State works on the raw stack and returns how many results it pushed.
    // The count is read before the push, so it covers the arguments alone.
    int Arguments(lua_State* L)
    {
        lua_pushnumber(L, lua_gettop(L));
        return 1;
    }

    TLuaTable* kept = nullptr;
    double keptNumber = 0;
    str keptLabel;
    float narrowed = 0;
};

str Joined(str a, str b)
{
    return a + b;
}

TEST_F(ScriptTest, BoundGlobalsConvertArgumentsAndResults)
{
    Target target;
    LPCD::Register(L, "Echo", &target, &Target::Echo);
    LPCD::Register(L, "Add", &target, &Target::Add);
    LPCD::Register(L, "Big", &target, &Target::Big);
    LPCD::Register(L, "Flag", &target, &Target::Flag);
    LPCD::Register(L, "Narrow", &target, &Target::Narrow);
    LPCD::Register(L, "Arguments", &target, &Target::Arguments);
    LPCD::Register(L, "Joined", &Joined);

    // A missing argument and a table both arrive as empty text, while a number becomes its digits.
    EXPECT_EQ(Text("Echo()"), "<>");
    EXPECT_EQ(Text("Echo(5)"), "<5>");
    EXPECT_EQ(Text("Echo({})"), "<>");
    // Fractions are cut towards zero: 2.9 becomes 2 and -1.9 becomes -1, with the sum 1. 1e12 is
    // held at 2147483647, so adding -1 gives 2147483646.
    EXPECT_EQ(Number("Add(2.9, -1.9)"), 1);
    EXPECT_EQ(Number("Add(1e12, -1)"), 2147483646);
    EXPECT_EQ(Number("Big()"), 4000000000.0);
    // Lua's truth rules apply: nil is false, but 0 is true. Flag returns the opposite.
    EXPECT_EQ(Text("tostring(Flag(nil))"), "true");
    EXPECT_EQ(Text("tostring(Flag(0))"), "false");
    Run("Narrow(0.1)");
    EXPECT_EQ(target.narrowed, 0.1f);
    EXPECT_EQ(Number("Arguments(1, 2, 3)"), 3);
    // Arguments beyond the declared ones are dropped.
    EXPECT_EQ(Text("Joined('a', 'b', 'c')"), "ab");
}

TEST_F(ScriptTest, TableArgumentsLiveUntilTheNextResume)
{
    Target target;
    LPCD::Register(L, "Keep", &target, &Target::Keep);
    Run("Keep({ 42 }, 'label'); collectgarbage()");
    EXPECT_EQ(target.keptNumber, 42);
    EXPECT_STREQ(target.keptLabel.c_str(), "label");
    // The wrapper outlives the call and a full collection, so the table can still be read here.
    EXPECT_EQ(target.kept->GetNumber(1, -1), 42);
    // Overwriting the script's global does not mislead the deferred deletion.
    Run("_SCRIPT = 5; Keep(7, '')");
    // Resume expects the function and then its arguments on the stack. This resume deletes the
    // deferred wrappers, so target.kept must not be used after it.
    lua_pushstring(L, "tostring");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_pushnumber(L, 1);
    EXPECT_EQ(script.Resume(1), 0);
}

TEST_F(ScriptTest, TableArgumentsFromACoroutineOutliveIt)
{
    Target target;
    LPCD::Register(L, "Keep", &target, &Target::Keep);
    Run("coroutine.wrap(function() Keep({ 42 }, 'inside') end)()");
    Run("collectgarbage()");
    ASSERT_NE(target.kept, nullptr);
    // The wrapper holds the main state, not that of the coroutine, which may be collected once it
    // has finished.
    EXPECT_EQ(target.kept->GetState(), L);
    EXPECT_EQ(target.kept->GetNumber(1, -1), 42);
}

// Scripts can set metamethods on every table the host reaches through the globals, the
// registry and the default tables; the host's own reads and writes take none of them.
TEST_F(ScriptTest, HostAccessIgnoresTheScriptsMetamethods)
{
    Target target;
    Run("local mt = getmetatable({}) mt.__index = error mt.__newindex = error "
        "getmetatable(mt).__index = error getmetatable(mt).__newindex = error");
    // gName and Echo are new keys, and storing a new key in the ordinary way would run the
    // __newindex that raises an error.
    script.SetGlobalString("gName", "value");
    LPCD::Register(L, "Echo", &target, &Target::Echo);
    // A wrapper can hold any Lua value, here a number. The inner block makes its destructor run
    // while the hostile metamethods are still in place.
    lua_pushnumber(L, 1);
    {
        TLuaTable anchored(L);
        anchored.Push();
        EXPECT_EQ(lua_tonumber(L, -1), 1);
        lua_pop(L, 1);
    }
    lua_pushstring(L, "Echo");
    // The test has to read raw as well, so that its own lookups cannot call the script's
    // metamethods.
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, "gName");
    lua_rawget(L, LUA_GLOBALSINDEX);
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0);
    EXPECT_STREQ(lua_tostring(L, -1), "<value>");
    lua_pop(L, 1);
}

TEST_F(ScriptTest, AnAlertThatFailsIsWrittenInstead)
{
    Run("_ALERT = function(message) error('alert failed: ' .. message, 0) end");
    testing::internal::CaptureStderr();
    // Level 0 keeps the source position out of the message. The handler fails in turn, and its own
    // error is what gets written; the stack must still end up empty.
    EXPECT_NE(lua_dostring(L, "error('boom', 0)"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "alert failed: boom\n");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, ErrorsReachTheDebugLog)
{
    struct Case {
        char const* text;
        std::string logged;
    };
    // A syntax error names the chunk by its source text. An error value that cannot be shown as
    // text is replaced by a note of its type.
    Case const cases[] = {
        {"x = = 1", "Lua error: [string \"x = = 1\"]:1: unexpected symbol near `='\n"},
        {"error('boom', 0)", "Lua error: boom\n"},
        {"error({})", "Lua error: (error object is a table value)\n"},
    };
    for (Case const& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_NE(lua_dostring(L, c.text), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged) << c.text;
    }
}

TEST_F(ScriptTest, DumpsNestedTablesFiveLevelsDeep)
{
    // Tables a to e are opened, and the contents of the sixth, f, become dots. The second argument
    // is the starting indent, and each level adds two spaces.
    Run("t = { a = { b = { c = { d = { e = { f = { g = 1 } } } } } } }");
    std::string dump = Text("_Internal_DumpTable(t, 2)");
    EXPECT_EQ(dump,
              "  a -> {\n"
              "    b -> {\n"
              "      c -> {\n"
              "        d -> {\n"
              "          e -> {\n"
              "            ...\n"
              "          }\n"
              "        }\n"
              "      }\n"
              "    }\n"
              "  }\n");
    testing::internal::CaptureStderr();
    Run("DebugOut('x'); DumpTable(t)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The global used while collecting the dump is left empty, so one dump does not run into the
    // next.
    EXPECT_EQ(Text("_accumulated_table_data"), "");
}

TEST_F(ScriptTest, TaskPausesWhenTheScriptEndsOrFails)
{
    Run("function Body() coroutine.yield() end");
    lua_pushstring(L, "Body");
    lua_gettable(L, LUA_GLOBALSINDEX);
    // The first resume runs up to the yield and leaves the coroutine active. The rest of the body
    // then runs inside Animate, which pauses the task at its end.
    EXPECT_EQ(script.Resume(0), 0);
    EXPECT_TRUE(script.CoroutineActive());
    script.SetDelay(0, true, true, false);
    EXPECT_TRUE(script.Animate());
    EXPECT_FALSE(script.CoroutineActive());
    EXPECT_TRUE(script.IsPaused());

    // The error comes after the yield, so it is raised during Animate. Animate still returns true,
    // with the message on stderr and the task paused.
    Run("function Failing() coroutine.yield() error('late', 0) end");
    lua_pushstring(L, "Failing");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(script.Resume(0), 0);
    script.SetDelay(0, true, true, false);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(script.Animate());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lua_resume ERROR: late\n");
    EXPECT_TRUE(script.IsPaused());

    // A finished script's result is not run by a later step.
    Run("function Returning() coroutine.yield() return function() gCalled = true end end");
    lua_pushstring(L, "Returning");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(script.Resume(0), 0);
    // This second resume finishes the script, whose result is a function. If that stayed on the
    // stack, the next step could take it for the function to run, hence the check for an empty
    // stack.
    EXPECT_EQ(script.Resume(0), 0);
    EXPECT_EQ(lua_gettop(L), 0);
    script.SetDelay(0, true, true, false);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(script.Animate());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(script.IsPaused());
    EXPECT_EQ(Text("tostring(gCalled)"), "nil");
}

TEST_F(ScriptTest, GlobalStringsAndPops)
{
    int top = lua_gettop(L);
    script.SetGlobalString("gName", "value");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(Text("gName"), "value");
    lua_newtable(L);
    // The table is popped although it has no text; otherwise each such call would leave a value
    // behind.
    EXPECT_STREQ(script.PopString().c_str(), "");
    EXPECT_EQ(lua_gettop(L), top);
}

}  // namespace
