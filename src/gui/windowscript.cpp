// The window script: start-up, window types, messages for waiting scripts and movies.
#include "gui/windowscript.h"

#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "core/encrypt.h"
#include "core/timer.h"
#include "files/stringtable.h"
#include "gui/luamessage.h"
#include "gui/xsellwindow.h"
#include "linux/flashhost.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"
#include "script/lpcd.h"
#include "windows/button.h"
#include "windows/image.h"
#include "windows/modalwindow.h"
#include "windows/text.h"
#include "windows/textedit.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"

// Runs the user interface script and links it to windows, messages and movies. The constructor
// binds the globals, defines the window constructors and then runs the built-in GUI script. A
// coroutine that wants a message yields in HandleGetMessage, which sets mWaitState, and OnMessage
// resumes it with the message; with no coroutine active, OnMessage appends to script queues
// instead. mCreationStack decides which window the creation commands act on, and mMovie holds the
// one movie that may be playing.
extern char const gScreenInit[];
extern std::size_t const gScreenInitSize;

namespace {

// Messages that no script waits for are queued for the whole run: past this many, far more
// than any dialog reads, the oldest goes.
constexpr int kMaxQueued = 1024;

bool ClipboardString(str text)
{
    TWindowHost* host = TWindowHost::GetInstance();
    return host && host->StringToClipboard(text);
}

TMessage* CreateNamedMessage(int type, str text)
{
    return new TMessage(type, text);
}

// Settings that are key material: the cheat-code cipher's and the texts that key the game's
// score and credits checks. Scripts read them as unset.
char const* const kSecretConfigKeys[] = {
    "encryptionkey", "cheatcode", kCheatKeyFillerKey, kCheatKeyTailKey, "scorespassphrase", "creditskey",
};

bool IsSecretConfigKey(str const& key)
{
    for (char const* secret : kSecretConfigKeys) {
        if (key == str(secret))
            return true;
    }
    return false;
}

// A key on the secret list yields the caller's fallback without asking TConfig.
str ScriptConfig(str key, str fallback)
{
    return IsSecretConfigKey(key) ? fallback : TConfig::GetConfig(key, fallback);
}

bool ScriptIsEnabled(str key)
{
    return !IsSecretConfigKey(key) && TConfig::IsEnabled(key);
}

}  // namespace

TWindowScript::TWindowScript(lua_State* L) : TWindowManagerScript(L)
{
    RegisterGlobals();
    AddWindowType("Bitmap", TImage::ClassId());
    AddWindowType("Button", TButton::ClassId());
    AddWindowType("Text", TText::ClassId());
    AddWindowType("TextEdit", TTextEdit::ClassId());
    AddWindowType("Window", TWindow::ClassId());
    CreateMessageMetatable(mState);
    // The script needs the globals, the constructors above and the message metatable, so it runs
    // after them. XSellWindow is defined later, so the script's top-level code cannot call it yet,
    // while functions called afterwards can.
    RunGuiScript();
    AddWindowType("XSellWindow", TXSellWindow::ClassId());
}

// mMovie is a raw pointer that no member destructor frees, so the movie is stopped and deleted
// here.
TWindowScript::~TWindowScript()
{
    StopMovie();
    mWindowTypes.clear();
    mCreationStack.clear();
}

// Bindings made with this keep a pointer to the object, so scripts must not call them once it is
// gone. Members that take a lua_State read their arguments from the stack and return the number of
// results.
void TWindowScript::RegisterGlobals()
{
    lua_State* L = mState;
    LPCD::Register(L, "PostCreate", this, &TWindowScript::PostChildCreate);
    LPCD::Register(L, "GetLabel", this, &TWindowScript::GetLabel);
    LPCD::Register(L, "SetLabel", this, &TWindowScript::SetLabel);
    LPCD::Register(L, "_SetBitmap", this, &TWindowScript::SetBitmap);
    LPCD::Register(L, "SetPosition", this, &TWindowScript::SetPosition);
    LPCD::Register(L, "SetCommand", this, &TWindowScript::SetCommand);
    LPCD::Register(L, "SetWindowName", this, &TWindowScript::SetWindowName);
    LPCD::Register(L, "FillRect", this, &TWindowScript::FillRect);
    LPCD::Register(L, "GetTimer", &TTimer::Now);
    LPCD::Register(L, "GetConfig", &ScriptConfig);
    LPCD::Register(L, "IsEnabled", &ScriptIsEnabled);
    LPCD::Register(L, "DoSelectLayer", this, &TWindowScript::SelectLayer);
    LPCD::Register(L, "EnableWindow", this, &TWindowScript::EnableWindow);
    LPCD::Register(L, "GetButtonToggleState", this, &TWindowScript::GetButtonToggleState);
    LPCD::Register(L, "SetButtonToggleState", this, &TWindowScript::SetButtonToggleState);
    LPCD::Register(L, "PopWindow", this, &TWindowScript::PopWindow);
    LPCD::Register(L, "RealSetFocus", this, &TWindowScript::SetFocus);
    LPCD::Register(L, "StringToClipboard", &ClipboardString);
    LPCD::Register(L, "UpdateWindow", this, &TWindowScript::UpdateWindow);
    LPCD::Register(L, "PushModal", this, &TWindowScript::PushModal);
    LPCD::Register(L, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
    LPCD::Register(L, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
    LPCD::Register(L, "DoPopModal", this, &TWindowScript::PopModal);
    LPCD::Register(L, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    LPCD::Register(L, "GenericCreate", this, &TWindowScript::CreateCustomWindow);
    LPCD::Register(L, "CreateNamedMessage", &CreateNamedMessage);
    LPCD::Register(L, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
    LPCD::Register(L, "PostMessage", this, &TWindowScript::PostWindowMessage);
    LPCD::Register(L, "PostMessageToParent", this, &TWindowScript::PostWindowMessageToParent);
    LPCD::Register(L, "_GetString", this, &TWindowScript::LookupString);
    LPCD::Register(L, "StartMovie", this, &TWindowScript::StartMovie);
    LPCD::Register(L, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    LPCD::Register(L, "StopMovie", this, &TWindowScript::StopMovie);
    LPCD::Register(L, "ImageLoaded", this, &TWindowScript::ImageLoaded);
    LPCD::Register(L, "DestroyWindow", this, &TWindowScript::DestroyWindow);
    LPCD::Register(L, "DoFitToChildren", this, &TWindowScript::FitToChildren);
}

void TWindowScript::RunGuiScript()
{
    // The script is passed with its explicit size; the last argument is the chunk name that Lua
    // puts in error messages.
    lua_dobuffer(mState, gScreenInit, gScreenInitSize, "gScreenInit");
}

// For "Text" the generated code defines a function Text(table) that calls Creating('Text', table),
// sets table.typename to 'Text' and returns a closure. DoWindow(table) runs when that closure is
// called, not when the table is written. The name is pasted in as it is, so it must be a valid Lua
// identifier without quotes. CreateCustomWindow later finds the class id through the typename.
void TWindowScript::AddWindowType(str const& name, intptr_t classId)
{
    char const* n = name.c_str();
    str constructor = str::getFormatted(
        "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n"
        "\treturn function() DoWindow( table ) end end;",
        n, n, n);
    lua_dostring(mState, constructor.c_str());
    mWindowTypes[name] = classId;
}

void TWindowScript::PushWindow(TWindow* window)
{
    mCreationStack.push_back(window);
}

// Entries of the previous window are dropped, not destroyed, so that creation commands now act on
// the new modal window.
void TWindowScript::NewModalWindow(TWindow* window)
{
    mCreationStack.clear();
    mCreationStack.push_back(window);
}

// Removes every entry for the window, since a pointer left behind would be handed out by
// CurrentWindow after the window has gone.
void TWindowScript::OnWindowDestroyed(TWindow* window)
{
    mCreationStack.erase(std::remove(mCreationStack.begin(), mCreationStack.end(), window), mCreationStack.end());
}

TWindow* TWindowScript::CurrentWindow() const
{
    return mCreationStack.empty() ? nullptr : mCreationStack.back();
}

// Takes over the message and leaves one value on the stack. A null message becomes an empty
// kLuaAction, so a waiting script still receives a message object; a plain message goes into a new
// box that owns it.
void TWindowScript::PushMessageValue(TMessage* message)
{
    if (!message) {
        LPCD::Push(mState, new TMessage(TMessage::kLuaAction, str()));
    } else if (message->IsKindOf(TLuaMessageWrapper::ClassId())) {
        // The script gets back the object it posted rather than a copy. It is pushed before the
        // wrapper is deleted, because the stack then keeps it alive once the wrapper's anchor is
        // released.
        static_cast<TLuaMessageWrapper*>(message)->PushObject();
        delete message;
    } else {
        LPCD::Push(mState, message);
    }
}

// With gMessageToQueue and gMessageQueue the chunk inserts the value, clears the global so that it
// holds no extra reference, and trims the queue. When an insert makes 1025 entries, entry 1 is
// removed and 1024 remain.
void TWindowScript::RunQueued(char const* global, char const* queue)
{
    lua_pushstring(mState, global);
    // Moves the name below the value, the key and value order that lua_rawset expects.
    lua_insert(mState, -2);
    lua_rawset(mState, LUA_GLOBALSINDEX);
    str append = str::getFormatted(
        "table.insert(%s,%s); %s=nil; if table.getn(%s) > %d then table.remove(%s, 1) end", queue, global,
        global, queue, kMaxQueued, queue);
    lua_dostring(mState, append.c_str());
}

// The message is taken over on every path. A waiting coroutine is resumed with it and, if given,
// the command; a coroutine suspended for another reason loses the message but has the command run
// at once, and this is the case that returns false. With no coroutine, both go to their queues.
bool TWindowScript::OnMessage(TMessage* message, TLuaFunction* command)
{
    if (CoroutineActive() && mWaitState == kWaiting) {
        PushMessageValue(message);
        if (command)
            command->Push();
        // A nonzero result means the run failed, so the waiting state is withdrawn and later
        // messages are not resumed into it.
        if (Resume(command ? 2 : 1) != 0)
            mWaitState = kFailed;
        return true;
    }
    if (CoroutineActive()) {
        delete message;
        if (command) {
            // _ALERT lands at top + 1 and the command at top + 2, which is why top + 1 is the
            // error handler. Restoring top afterwards drops the handler and whatever the call left
            // behind.
            int top = lua_gettop(mState);
            lua_pushstring(mState, "_ALERT");
            lua_rawget(mState, LUA_GLOBALSINDEX);
            command->Push();
            if (lua_isfunction(mState, -1))
                lua_pcall(mState, 0, 0, top + 1);
            lua_settop(mState, top);
        }
        return false;
    }
    if (message) {
        PushMessageValue(message);
        RunQueued("gMessageToQueue", "gMessageQueue");
    }
    if (command) {
        command->Push();
        RunQueued("gMessageCommand", "gCommandQueue");
    }
    return true;
}

// Acts only while a movie host exists. The movie is stopped first, so a script resumed here
// already sees IsMoviePlaying return false.
void TWindowScript::CloseRequested()
{
    if (!mMovie)
        return;
    StopMovie();
    if (CoroutineActive())
        Resume(0);
}

// Returns the former setting so that a caller can put it back.
bool TWindowScript::EnableStringTable(bool enable)
{
    bool previous = mStringTable;
    mStringTable = enable;
    return previous;
}

// Expects the function with its argument above it. On refusal both are popped, so the stack is the
// same height either way the caller is turned down.
bool TWindowScript::InjectFunction()
{
    if (CoroutineActive()) {
        lua_pop(mState, 2);
        return false;
    }
    // The stack goes from function, argument to function, nil, argument, so the function receives
    // nil first and the argument second.
    lua_pushnil(mState);
    lua_insert(mState, -2);
    return Resume(2) == 0;
}

// A single argument is a delay; any other number of arguments takes the Pause path. The state is
// set to kWaiting before the yield, because OnMessage resumes with a message only in that state.
// The value of the global gYieldResult is passed to whoever resumed the coroutine.
int TWindowScript::HandleGetMessage(lua_State* L)
{
    if (lua_gettop(L) == 1) {
        double ms = std::trunc(lua_tonumber(L, 1));
        // 250.9 becomes 250, while negatives and NaN become 0. Large values stop at kNoDeadline -
        // 1, so a long delay cannot turn into the value for no deadline.
        unsigned delay = ms > 0 ? unsigned(std::fmin(ms, double(kNoDeadline - 1))) : 0;
        SetDelay(delay, true, true, false);
    } else {
        Pause();
    }
    mWaitState = kWaiting;
    lua_pushstring(L, "gYieldResult");
    lua_gettable(L, LUA_GLOBALSINDEX);
    // lua_yield has to be the return expression of a C function, so nothing may follow it.
    return lua_yield(L, 1);
}

// The text is the id of the current window, or empty when the creation stack is.
TMessage* TWindowScript::CreateCloseMessage()
{
    TWindow* current = CurrentWindow();
    return new TMessage(TMessage::kCloseWindow, current ? current->GetWindowIdText() : str());
}

int TWindowScript::PostWindowMessage(lua_State* L)
{
    // luaL_typerror raises a Lua error and does not return, so the code below can rely on a
    // message box.
    if (!IsMessageObject(L, 1))
        luaL_typerror(L, 1, "message");
    // Drops extra arguments so that the message is on top, where the wrapper's constructor takes
    // it from.
    lua_settop(L, 1);
    TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager)
        manager->PostWindowMessage(wrapper);
    else
        delete wrapper;
    return 0;
}

// Works like PostWindowMessage but aims at the parent of the top modal window; with no modal
// window the target is null.
int TWindowScript::PostWindowMessageToParent(lua_State* L)
{
    if (!IsMessageObject(L, 1))
        luaL_typerror(L, 1, "message");
    lua_settop(L, 1);
    TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) {
        delete wrapper;
        return 0;
    }
    TWindow* top = manager->GetTopModalWindow();
    // Dispatch reads the boxed message, so both carry the new target.
    wrapper->mTarget = top ? top->GetParent() : nullptr;
    wrapper->GetContent()->mTarget = wrapper->mTarget;
    manager->PostWindowMessage(wrapper);
    return 0;
}

// Any running movie is stopped before the name is checked, so an empty name ends the old movie and
// returns false.
bool TWindowScript::StartMovie(str name, bool translate, bool allowInput)
{
    // A host left playing would keep drawing switched off.
    StopMovie();
    if (name.length() == 0)
        return false;
    mMovie = new TFlashHost(name.c_str());
    if (mMovie->Start(false, translate, allowInput))
        return true;
    // A host that failed to start is removed at once, so a non-null mMovie means that its start
    // succeeded.
    delete mMovie;
    mMovie = nullptr;
    return false;
}

bool TWindowScript::IsMoviePlaying()
{
    return mMovie && mMovie->IsPlaying();
}

void TWindowScript::StopMovie()
{
    if (!mMovie)
        return;
    mMovie->Stop();
    delete mMovie;
    mMovie = nullptr;
}

// Without a host or a string table the result is an empty string, not the id.
str TWindowScript::LookupString(str id, str p1, str p2, str p3, str p4, str p5)
{
    TWindowHost* host = TWindowHost::GetInstance();
    if (!host || !host->GetStringTable())
        return str();
    return host->GetStringTable()->GetString(id, p1, p2, p3, p4, p5);
}
