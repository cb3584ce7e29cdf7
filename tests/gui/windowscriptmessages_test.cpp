// The window script inside a window system: messages for scripts, scripted windows and
// modal windows.
#include <gtest/gtest.h>

#include <string>

#include "files/file.h"
#include "gui/windowscript.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "script/luawrapper.h"
#include "support/scripttext.h"
#include "support/tempfolder.h"
#include "support/windowprobe.h"
#include "windows/button.h"
#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/windowmanager.h"

namespace {

// A window script is attached to a real window manager with one modal screen. Tests put in
// messages with OnMessage, mouse events or posted script messages, then read the script's queues
// and globals. What OnMessage does depends on the script: with none running it queues, a waiting
// one is resumed, and one suspended elsewhere gets just the command run.
class ScriptedWindowsTest : public testing::Test {
protected:
    ScriptedWindowsTest()
    {
        mScreen->SetName("screen");
        mScreen->SetWindowSize(800, 600);
        // The screen becomes the top modal window before the script is attached, so windows made
        // by scripts have a parent. Its width of 800 is what centring is worked out from.
        mManager.PushModal(mScreen);
        mManager.AttachWindowScript(&mScript);
    }

    void Run(std::string const& text) { RunScript(L, text); }
    std::string Text(std::string const& expression) { return ScriptResult(L, expression); }
    bool Inject(char const* name)
    {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        lua_pushnumber(L, 0);
        return mScript.InjectFunction();
    }
    // A command made from the script function expression.
    TLuaFunction* Command(char const* expression)
    {
        // The function goes through a global because TLuaFunction takes it from the top of the Lua
        // stack. The caller owns the returned object and deletes it.
        Run((std::string("gCommand = ") + expression).c_str());
        lua_pushstring(L, "gCommand");
        lua_gettable(L, LUA_GLOBALSINDEX);
        return new TLuaFunction(L);
    }
    // The event goes in through the manager, as real input does, and reaches the script as a
    // message named mouse:up.
    void MouseUp()
    {
        TEvent event = MakeEvent(TEvent::kMouseUp, 10, 10);
        mManager.HandleEvent(&event);
    }

    // Members are destroyed in reverse order, so the script declared first is still there while
    // the manager goes away.
    TWindowScript mScript{nullptr};
    lua_State* L = mScript.GetState();
    TWindowManager mManager;
    TModalWindow* mScreen = new TModalWindow;
};

TEST_F(ScriptedWindowsTest, AttachingAddsTheManagersGlobals)
{
    char const* const globals = "type(SetTopModalOnly) .. ' ' .. type(XSellWindow)";
    // The cross-sell window type is the scripted GUI's own; the manager adds the modal switch.
    TWindowScript unattached{nullptr};
    EXPECT_EQ(ScriptResult(unattached.GetState(), "type(SetTopModalOnly)"), "nil");
    EXPECT_EQ(Text(globals), "function function");
    Run("function DoWindow(t) gMade = t end");
    // The constructor returns a function, and the second pair of brackets calls it so that
    // DoWindow receives the table.
    Run("XSellWindow({ name = 'offer' })()");
    EXPECT_EQ(Text("gMade.typename"), "XSellWindow");
    Run("SetTopModalOnly(false)");
}

TEST_F(ScriptedWindowsTest, MessagesWithNoScriptWaitingAreQueued)
{
    MouseUp();
    MouseUp();
    EXPECT_EQ(Text("table.getn(gMessageQueue)"), "2");
    EXPECT_EQ(Text("gMessageQueue[1].type .. ' ' .. gMessageQueue[1].name"), "4 mouse:up");
    EXPECT_EQ(Text("tostring(gMessageQueue[1].target)"), "nil");
    TLuaFunction* command = Command("function() gRan = true end");
    EXPECT_TRUE(mScript.OnMessage(nullptr, command));
    // The text joins one command and two messages. A command that comes without a message adds
    // nothing to the message queue.
    EXPECT_EQ(Text("table.getn(gCommandQueue) .. table.getn(gMessageQueue)"), "12");
    // The newest queued message comes first; no wait happens.
    Run("function Body() gGot = WaitForMessage().name end");
    mScript.OnMessage(new TMessage(TMessage::kButtonPress, "newest"), nullptr);
    // The wait finds a queued message and returns at once, so the script has finished by the time
    // Inject returns. It gets the last message although two older ones are queued.
    EXPECT_TRUE(Inject("Body"));
    EXPECT_EQ(Text("gGot"), "newest");
    delete command;
}

TEST_F(ScriptedWindowsTest, QueuesKeepTheNewestMessagesAndCommands)
{
    TLuaFunction* command = Command("function() end");
    // The loop queues 1030 of each, but the queues hold 1024. The six oldest, 0 to 5, are dropped,
    // so the first message left is 6 and the last is 1029.
    for (int i = 0; i < 1030; ++i) {
        mScript.OnMessage(new TMessage(TMessage::kButtonPress, str::getFormatted("%d", i)), nullptr);
        mScript.OnMessage(nullptr, command);
    }
    EXPECT_EQ(Text("table.getn(gMessageQueue) .. ' ' .. table.getn(gCommandQueue)"), "1024 1024");
    EXPECT_EQ(Text("gMessageQueue[1].name .. ' ' .. gMessageQueue[1024].name"), "6 1029");
    delete command;
}

// A script may trap every table it can reach; the host still queues what reaches the script.
TEST_F(ScriptedWindowsTest, TrappedTablesLeaveTheHostRunning)
{
    // Setting the three globals to false first makes them exist. Lua consults __newindex only for
    // absent keys, so later assignments to them do not run into the trap.
    Run("gResult = false gCommand = false Body = false "
        "local mt = getmetatable({}) mt.__index = error mt.__newindex = error "
        "getmetatable(mt).__index = error getmetatable(mt).__newindex = error");
    MouseUp();
    MouseUp();
    EXPECT_EQ(Text("table.getn(gMessageQueue)"), "2");
    // Without _ALERT, the host also has to manage when the script has taken away Lua's error
    // output function.
    Run("_ALERT = nil");
    TLuaFunction* command = Command("function() gResult = 'ran' end");
    Run("function Body() Yield() end");
    ASSERT_TRUE(Inject("Body"));
    // The coroutine is suspended in Yield, not in a wait, so the command runs at once and the call
    // answers false.
    EXPECT_FALSE(mScript.OnMessage(nullptr, command));
    EXPECT_EQ(Text("gResult"), "ran");
    delete command;
}

// Buttons' commands and posted messages made while a coroutine runs live on after it.
TEST_F(ScriptedWindowsTest, ValuesMadeInACoroutineOutliveIt)
{
    Run("MakeDialog({ Button({ name = 'go' }) })");
    // The command and the message are created on the coroutine's own Lua thread, which ends with
    // this call.
    Run("coroutine.wrap(function()"
        "  SetCommand('go', function() gPressed = 'yes' end)"
        "  PostMessage(CreateNamedMessage(kButtonPress, 'posted'))"
        "end)()");
    // The collection may free the finished thread, so the button and the posted message must not
    // depend on it when they are used below.
    Run("collectgarbage()");
    mManager.DispatchMessages();
    mScreen->GetChildWindow("go")->GetCast<TButton>()->DoCommand();
    // The posted message was dispatched before the button was pressed, so it comes first in the
    // queue, and the 1 is the single queued command.
    EXPECT_EQ(Text("gMessageQueue[1].name .. ' ' .. table.getn(gCommandQueue)"), "posted 1");
    Run("gCommandQueue[1]()");
    EXPECT_EQ(Text("gPressed"), "yes");
}

TEST_F(ScriptedWindowsTest, AWaitingScriptIsResumedWithTheMessageAndCommand)
{
    // The message is the return value of the wait, while the command's result arrives in the
    // global gYieldResult.
    Run("function Body() local m = WaitForMessage(nil, true) gGot = m.type .. m.name .. tostring(gYieldResult) end");
    ASSERT_TRUE(Inject("Body"));
    ASSERT_TRUE(mScript.CoroutineActive());
    TLuaFunction* command = Command("function() return 'ran' end");
    // The command has run by the time the script goes on, so the script sees both. The expected
    // text joins type 3, the name ok and the result ran.
    EXPECT_TRUE(mScript.OnMessage(new TMessage(TMessage::kButtonPress, "ok"), command));
    EXPECT_FALSE(mScript.CoroutineActive());
    EXPECT_EQ(Text("gGot"), "3okran");
    delete command;
}

TEST_F(ScriptedWindowsTest, AScriptSuspendedElsewhereRunsOnlyTheCommand)
{
    Run("function Body() Yield() gAfter = true end");
    ASSERT_TRUE(Inject("Body"));
    TLuaFunction* command = Command("function() gRan = 'yes' end");
    // A script stopped by a bare Yield is not waiting for messages, so the message is dropped
    // instead of queued and the call answers false. The command still runs.
    EXPECT_FALSE(mScript.OnMessage(new TMessage(TMessage::kButtonPress, "lost"), command));
    EXPECT_EQ(Text("gRan"), "yes");
    // An error inside the command is logged, but the suspended script stays active. Level 0 keeps
    // the source position out of the message.
    TLuaFunction* failing = Command("function() error('bad command', 0) end");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mScript.OnMessage(nullptr, failing));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Lua error: bad command\n");
    EXPECT_TRUE(mScript.CoroutineActive());
    EXPECT_EQ(Text("table.getn(gMessageQueue)"), "0");
    delete command;
    delete failing;
}

TEST_F(ScriptedWindowsTest, PostedScriptMessagesComeBackAsTheSameObject)
{
    Run("gPosted = CreateNamedMessage(kButtonPress, 'mine') PostMessage(gPosted)");
    mManager.DispatchMessages();
    // The queue holds the very object the script created, not a copy, so a script can compare
    // messages with ==.
    EXPECT_EQ(Text("tostring(gMessageQueue[1] == gPosted)"), "true");
    Run("PostMessage(CreateCloseMessage())");
    mManager.DispatchMessages();
    // A message to the parent of the top modal, which has none, goes to the focus.
    Run("PostMessageToParent(CreateNamedMessage(kButtonPress, 'up'))");
    mManager.DispatchMessages();
    // The entry is the second in the queue, right after the first posted message, so the close
    // message did not get queued for the script.
    EXPECT_EQ(Text("gMessageQueue[2].name"), "up");
    // The close message named the screen, which is popped.
    EXPECT_EQ(mManager.GetTopModalWindow(), nullptr);
}

TEST_F(ScriptedWindowsTest, MessageObjectsAreGuarded)
{
    struct Case {
        char const* text;
        char const* logged;
    };
    // Nil, a plain table and a number are turned away with an ordinary Lua argument error, which
    // names the function the script called.
    Case const cases[] = {
        {"PostMessage(nil)", "bad argument #1 to `PostMessage' (message expected, got nil)"},
        {"PostMessage({})", "bad argument #1 to `PostMessage' (message expected, got table)"},
        {"PostMessageToParent(5)", "bad argument #1 to `PostMessageToParent' (message expected, got number)"},
    };
    for (Case const& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_NE(lua_dostring(L, c.text), 0);
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.logged), std::string::npos) << c.text << ": " << logged;
    }
    // Lua returns the __metatable field in place of the real metatable, so scripts get a string
    // and cannot reach the methods behind it.
    EXPECT_EQ(Text("getmetatable(CreateNamedMessage(1, ''))"), "message");
    // The first collection runs while m still holds the message and the second after it has been
    // let go, so both keeping and releasing are covered.
    Run("m = CreateNamedMessage(1, '') collectgarbage() m = nil collectgarbage()");
}

TEST_F(ScriptedWindowsTest, TablesBecomeWindowsOfTheCurrentWindow)
{
    Run("MakeDialog({ Window({ name = 'panel', x = kCenter, w = 100, h = 50, Window({ name = 'inner' }) }) })");
    TWindow* panel = mScreen->GetChildWindow("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetWindowWidth(), 100u);
    // Centring puts the panel at (800 - 100) / 2 = 350.
    EXPECT_EQ(panel->GetRect().left, 350);
    ASSERT_NE(panel->GetChildWindow("inner"), nullptr);
    EXPECT_EQ(panel->GetChildWindow("inner")->GetParent(), panel);
    EXPECT_EQ(Text("gDialogWidth"), "0");
    // An unknown type makes nothing.
    Run("GenericCreate({ typename = 'Nothing' }) SetWindowName('renamed')");
    // SetWindowName acts on the current window. The unknown type created none, so the screen is
    // still current and takes the name.
    EXPECT_STREQ(mScreen->GetName().c_str(), "renamed");
}

TEST_F(ScriptedWindowsTest, DestroyedWindowsLeaveTheCreationStack)
{
    // GenericCreate makes the new window the current one. After it is destroyed the screen has to
    // be current again, or the new name would go to a window that is gone. The function returned
    // by Window is not called here, as GenericCreate makes the window from the table.
    Run("local t = { name = 'doomed' } Window(t) GenericCreate(t) DestroyWindow('doomed') SetWindowName('safe')");
    EXPECT_STREQ(mScreen->GetName().c_str(), "safe");
    // Clearing the children of the modal window has to take the new child off the stack in the
    // same way.
    Run("local t = { name = 'child' } Window(t) GenericCreate(t) ClearModalChildren() SetWindowName('again')");
    EXPECT_STREQ(mScreen->GetName().c_str(), "again");
    EXPECT_TRUE(mScreen->GetChildren().empty());
    // A window deleted by other code leaves the stack too.
    Run("local t = { name = 'other' } Window(t) GenericCreate(t)");
    TWindow* other = mScreen->GetChildWindow("other");
    // Here C++ code removes and deletes the window without any script call, and the stack still
    // has to forget it.
    mScreen->OrphanChild(other);
    delete other;
    Run("SetWindowName('last')");
    EXPECT_STREQ(mScreen->GetName().c_str(), "last");
}

TEST_F(ScriptedWindowsTest, ModalWindowsFromScripts)
{
    std::string id = Text("PushModal('dialog')");
    // PushModal returns an id of eight characters. DoPopModal takes this id further down, while
    // PopModal takes a window's name.
    EXPECT_EQ(id.size(), 8u);
    EXPECT_EQ(Text("GetWindowDepth()"), "2");
    EXPECT_STREQ(mManager.GetTopModalWindow()->GetName().c_str(), "dialog");
    Run("MakeDialog({ Window({ name = 'button' }) }) PopWindow() PopWindow()");
    // EnableWindow answers whether a window of that name was found, and passing false hides it.
    // The name may also be that of the screen below the top modal window.
    EXPECT_EQ(Text("tostring(EnableWindow('button', false))"), "true");
    EXPECT_EQ(mManager.GetTopModalWindow()->GetChildWindow("button")->GetFlags() & TWindow::kWindowShown, 0u);
    EXPECT_EQ(Text("tostring(EnableWindow('screen', true))"), "true");
    EXPECT_EQ(Text("tostring(EnableWindow('missing', true))"), "false");
    Run((std::string("DoPopModal('") + id + "')").c_str());
    EXPECT_EQ(Text("GetWindowDepth()"), "1");
    Run("PopModal('screen')");
    EXPECT_EQ(Text("GetWindowDepth()"), "0");
    // Without a current window, commands do nothing.
    Run("SetWindowName('x') DoFitToChildren() GenericCreate(Window({})) PopWindow() RealSetFocus('x')");
    // With no window open, a close message can still be made, but its name is empty.
    EXPECT_EQ(Text("CreateCloseMessage().name"), "");
}

TEST_F(ScriptedWindowsTest, ModalDialogFromAFileReturnsItsValue)
{
    TempFolder folder;
    folder.Write("assets/dialog.lua", "MakeDialog({ Window({ name = 'ok', w = 20, h = 10 }) })");
    // This is declared after the folder, so the former working directory is restored before the
    // folder object is destroyed. The scan comes after the change of directory so that it finds
    // the dialog file.
    ScopedWorkingDirectory here(folder.Path());
    TFile::ScanForResources();
    Run("function Body() gAnswer = DoModal('dialog.lua') end");
    // DoModal has to wait for the dialog, so it must run in a coroutine. The dialog takes its name
    // from the file.
    ASSERT_TRUE(Inject("Body"));
    ASSERT_TRUE(mScript.CoroutineActive());
    TWindow* dialog = mManager.GetTopModalWindow();
    ASSERT_STREQ(dialog->GetName().c_str(), "dialog.lua");
    EXPECT_NE(dialog->GetChildWindow("ok"), nullptr);
    Run("ModalReturn('yes') PostMessage(CreateCloseMessage())");
    // The steps are run by hand: the first dispatch handles the close message, the closed window
    // is then cleared away, and a second dispatch delivers what is still pending. The script is
    // checked after these three calls.
    mManager.DispatchMessages();
    mManager.ClearDestroyedWindows();
    mManager.DispatchMessages();
    EXPECT_FALSE(mScript.CoroutineActive());
    EXPECT_EQ(Text("gAnswer"), "yes");
    // The return value is cleared once it has been handed over, so a later dialog cannot pick up
    // an old answer.
    EXPECT_EQ(Text("tostring(gReturnValue)"), "nil");
    // The resources found in the temporary folder are dropped before the folder goes away.
    TFile::ShutDownFileSystem();
}

TEST_F(ScriptedWindowsTest, PauseKeepsMessagesUntilAKey)
{
    // The pause is far longer than the test, so it has to be ended by input and not by time.
    Run("function Body() Pause(100000, true) gDone = true end");
    ASSERT_TRUE(Inject("Body"));
    mScript.OnMessage(new TMessage(TMessage::kButtonPress, "first"), nullptr);
    mScript.OnMessage(new TMessage(TMessage::kButtonPress, "second"), nullptr);
    EXPECT_TRUE(mScript.CoroutineActive());
    MouseUp();
    EXPECT_FALSE(mScript.CoroutineActive());
    // The button messages did not end the pause and are kept in the order they came. The mouse
    // message that ended it is not in the queue, which therefore holds two.
    EXPECT_EQ(Text("gMessageQueue[1].name .. gMessageQueue[2].name .. table.getn(gMessageQueue)"), "firstsecond2");
}

TEST_F(ScriptedWindowsTest, FlushingDropsEveryMessageAndCommand)
{
    MouseUp();
    // One message is queued before the script starts, and another comes with a command while the
    // flush is under way.
    Run("function Body() FlushMessages() gDone = table.getn(gMessageQueue) + table.getn(gCommandQueue) end");
    ASSERT_TRUE(Inject("Body"));
    TLuaFunction* command = Command("function() gRan = true end");
    // The call answers true although both are thrown away. The script stays suspended until
    // Animate resumes it, and the command is never run.
    EXPECT_TRUE(mScript.OnMessage(new TMessage(TMessage::kButtonPress, "dropped"), command));
    EXPECT_TRUE(mScript.CoroutineActive());
    mScript.Animate();
    EXPECT_FALSE(mScript.CoroutineActive());
    EXPECT_EQ(Text("gDone"), "0");
    EXPECT_EQ(Text("tostring(gRan)"), "nil");
    delete command;
}

TEST_F(ScriptedWindowsTest, SplashWithNothingToShowLeavesNoWindow)
{
    Run("function Body() DisplaySplash('', nil, 10) gDone = true end");
    // With no picture to show, DisplaySplash returns without waiting, so the script has already
    // finished here. Inject answers true for a script that ran to its end as well as for one that
    // waits.
    ASSERT_TRUE(Inject("Body"));
    EXPECT_EQ(Text("tostring(gDone)"), "true");
    EXPECT_EQ(mManager.GetTopModalWindow(), mScreen);
}

}  // namespace
