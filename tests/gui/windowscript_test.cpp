// The window script on its own state: the GUI script's definitions, waiting scripts and
// scripts that fail.
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "gui/windowscript.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "platform/platform.h"
#include "support/scripttext.h"

namespace {

// The script has no window manager here, so these tests cover what it does with its own Lua state:
// running text, starting coroutines and waking them from Animate. The script is declared before L,
// which is taken from it.
struct WindowScriptTest : testing::Test {
    TWindowScript script{nullptr};
    lua_State* L = script.GetState();

    void Run(std::string const& text) { RunScript(L, text); }
    std::string Text(std::string const& expression) { return ScriptResult(L, expression); }
    // Starts the global function name as the script's coroutine with the argument.
    bool Inject(char const* name, double argument)
    {
        // The function goes on the stack first and its argument after it, which is the order
        // InjectFunction expects. The argument arrives as the second parameter, so the script
        // functions that use it name the first one _.
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        lua_pushnumber(L, argument);
        return script.InjectFunction();
    }
};

TEST(WindowScriptStartUp, GuiScriptLoadsWithoutErrors)
{
    // The capture has to start before the constructor, because the GUI script is loaded there and
    // would log its errors then.
    testing::internal::CaptureStderr();
    TWindowScript script(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(script.IsPaused());
    EXPECT_FALSE(script.CoroutineActive());
}

TEST_F(WindowScriptTest, GuiScriptDefinesItsHelpers)
{
    struct Case {
        char const* expression;
        char const* result;
    };
    // Color scales its parts from 255 to 1 and adds an alpha of 1, while FColor takes them as they
    // are. DistributeX and DistributeY space n points with n + 1 gaps: 400 / 4 gives 100, 200 and
    // 300, and 40 / 2 gives 20. GetTag searches the parents of the current default style but not a
    // parent inside the tag's own table. Applying the same style twice must not make that search
    // endless.
    Case const cases[] = {
        {"table.concat(Color(255, 0, 0), ',')", "1,0,0,1"},
        {"table.concat(FColor(1, 0, 0, 0.5), ',')", "1,0,0,0.5"},
        {"kModalClosed .. kPushButtonAlignment .. kMax", "65160000"},
        {"LUA_PATH", "?;../?;../../?"},
        {"kHiscoreAnonymous .. kMaxLevel", "hiscoreanonmaxlevel"},
        {"(function() gDialogWidth = 400 return table.concat(DistributeX(3), ',') end)()", "100,200,300"},
        {"(function() gDialogHeight = 40 return table.concat(DistributeY(1), ',') end)()", "20"},
        {"(function() gCurrentDefaultStyle = { parent = { x = 5 } } return GetTag({}, 'x') end)()", "5"},
        {"(function() gCurrentDefaultStyle = {} return tostring(GetTag({ parent = { x = 5 } }, 'x')) end)()",
         "nil"},
        {"(function() local s = {} AppendStyle(s)() AppendStyle(s)() return tostring(GetTag({}, 'x')) end)()",
         "nil"},
    };
    // The cases share one Lua state, so globals such as gCurrentDefaultStyle carry over from one
    // case to the next.
    for (Case const& c : cases)
        EXPECT_EQ(Text(c.expression), c.result) << c.expression;
}

TEST_F(WindowScriptTest, GuiScriptWrappersPassConvertedArguments)
{
    // The host function behind the wrapper is replaced by one that records its arguments. The five
    // separators in the expected text stand for six arguments: the wrapper fills the missing ones
    // with empty strings.
    Run("function _GetString(...) gArgs = table.concat(arg, '|') return 'text' end");
    EXPECT_EQ(Text("GetString('id')"), "text");
    EXPECT_EQ(Text("gArgs"), "id|||||");
    // The wrapper turns true into 1 and false into 0 before the host function sees the value.
    Run("function _SetState(key, value) gArgs = key .. '=' .. value end");
    Run("SetState('mute', true)");
    EXPECT_EQ(Text("gArgs"), "mute=1");
    Run("SetState(kLevel, false)");
    EXPECT_EQ(Text("gArgs"), "level=0");
    // DebugOut is replaced so that the message can be read back. DisplayDialog reports an empty
    // script there and returns nil instead of raising an error.
    Run("function DebugOut(text) gArgs = text end");
    Run("gResult = DisplayDialog({ '' })");
    EXPECT_EQ(Text("tostring(gResult)"), "nil");
    EXPECT_EQ(Text("gArgs"), "DisplayDialog called with empty script; aborting");
}

TEST_F(WindowScriptTest, WaitingScriptTimesOut)
{
    // Each wait that times out returns nil, so two rounds leave the text nilnil.
    Run("function Body(_, n) gSeen = '' for i = 1, n do gSeen = gSeen .. tostring(WaitForMessage(5, true)) end end");
    ASSERT_TRUE(Inject("Body", 2));
    EXPECT_TRUE(script.CoroutineActive());
    EXPECT_FALSE(script.IsPaused());
    // A second script is refused while one waits.
    EXPECT_FALSE(Inject("Body", 1));
    // One Animate call ends one wait. The first resumes the script, which waits again, and the
    // second lets it finish.
    script.Animate();
    EXPECT_TRUE(script.CoroutineActive());
    script.Animate();
    EXPECT_FALSE(script.CoroutineActive());
    EXPECT_TRUE(script.IsPaused());
    EXPECT_EQ(Text("gSeen"), "nilnil");
}

TEST_F(WindowScriptTest, WaitWithoutTimeOutPausesTheTask)
{
    Run("function Body() HandleGetMessage() end");
    // The delay set here does not keep the task running once the script waits without a time
    // limit: the coroutine stays active while the task is paused. In the test above, a wait with a
    // time limit left the task unpaused.
    script.SetDelay(10, true, true, false);
    ASSERT_TRUE(Inject("Body", 0));
    EXPECT_TRUE(script.CoroutineActive());
    EXPECT_TRUE(script.IsPaused());
}

TEST_F(WindowScriptTest, BadScriptsFailCleanly)
{
    struct Case {
        char const* text;
        char const* logged;
    };
    // The first two scripts run directly on the main state, not in a coroutine, so there is
    // nothing to yield from. The others fail on a bad dialog entry and on a missing file.
    Case const cases[] = {
        {"WaitForMessage()", "attempt to yield across metamethod/C-call boundary"},
        {"Pause(10)", "attempt to yield across metamethod/C-call boundary"},
        {"MakeDialog({ 5 })", "attempt to call local `cmd' (a number value)"},
        {"ReadFile('missing.lua')", "cannot read assets/missing.lua"},
    };
    for (Case const& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_NE(lua_dostring(L, c.text), 0);
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("Lua error: "), std::string::npos) << c.text;
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.text << ": " << logged;
    }
    testing::internal::CaptureStderr();
    // A Lua name cannot start with a digit, so defining a constructor called 1bad fails, and the
    // failure is logged.
    script.AddWindowType("1bad", 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Lua error: "), std::string::npos);
    // Level 0 keeps Lua from putting a source position before the message, so the whole log line
    // can be compared. A coroutine that fails is logged with a different prefix from a script run
    // directly, and it does not stay active.
    Run("function Failing() error('inside', 0) end");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Inject("Failing", 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lua_resume ERROR: inside\n");
    EXPECT_FALSE(script.CoroutineActive());
}

TEST_F(WindowScriptTest, WindowTypesBecomeConstructors)
{
    script.AddWindowType("Gadget", 0);
    // DoWindow is replaced to catch the table. The constructor returns a function, and it is the
    // call of f that hands over the table with its type name filled in.
    Run("function DoWindow(t) gMade = t end");
    Run("f = Gadget({ x = 1 }); f()");
    EXPECT_EQ(Text("gMade.typename"), "Gadget");
}

TEST_F(WindowScriptTest, MoviesThatCannotPlayLeaveNoHost)
{
    Run("function Body(_, name) gStarted = StartMovie(name, false, false) WaitForMessage(5, true) gWoken = true end");
    for (char const* name : {"", "intro.swf"}) {
        // Both names run on the same script, so the results of the first round are cleared before
        // the second.
        Run("gStarted, gWoken = nil, nil");
        // The stack is filled by hand because Inject passes a number and this script needs a name.
        lua_pushstring(L, "Body");
        lua_gettable(L, LUA_GLOBALSINDEX);
        lua_pushstring(L, name);
        ASSERT_TRUE(script.InjectFunction()) << name;
        EXPECT_EQ(Text("tostring(gStarted)"), "false") << name;
        EXPECT_EQ(Text("tostring(IsMoviePlaying())"), "false") << name;
        // A host left behind would take the close request and wake the waiting script.
        script.CloseRequested();
        EXPECT_TRUE(script.CoroutineActive()) << name;
        EXPECT_EQ(Text("tostring(gWoken)"), "nil") << name;
        // The wait has a time limit, so Animate should end it. The cap of five turns makes a
        // script that never wakes fail the test instead of hanging it.
        for (int turn = 0; turn < 5 && script.CoroutineActive(); ++turn)
            script.Animate();
        EXPECT_FALSE(script.CoroutineActive()) << name;
    }
}

TEST_F(WindowScriptTest, StringTableFlagIsExchanged)
{
    // The call returns the former setting: false at the start, then the true that was just set.
    EXPECT_FALSE(script.EnableStringTable(true));
    EXPECT_TRUE(script.EnableStringTable(false));
}

TEST_F(WindowScriptTest, SecretSettingsReadAsUnsetToScripts)
{
    for (char const* key :
         {"encryptionkey", "cheatcode", "cheatkeyfiller", "cheatkeytail", "scorespassphrase", "creditskey"}) {
        // The key is given a value first, so the answer unset shows that the value is withheld
        // from scripts and not merely absent. IsEnabled must not give it away either.
        TPlatform::SetConfig(key, "12345");
        std::string const quoted = std::string("'") + key + "'";
        EXPECT_EQ(Text("GetConfig(" + quoted + ", 'unset') .. tostring(IsEnabled(" + quoted + "))"), "unsetfalse")
            << key;
    }
    // An ordinary setting is read normally, which shows that the checks above do not pass just
    // because reading is broken.
    TPlatform::SetConfig("fullscreen", "1");
    EXPECT_EQ(Text("GetConfig('fullscreen', 'unset') .. tostring(IsEnabled('fullscreen'))"), "1true");
    // The settings are not part of the fixture, so they are cleared here to keep them out of later
    // tests.
    TConfig::Clear();
}

}  // namespace
