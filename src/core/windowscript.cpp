// The window script: start-up, window types, waiting scripts and movies.
#include "core/windowscript.h"

#include <cmath>

#include "core/lpcd.h"
#include "core/platform.h"
#include "core/stringtable.h"
#include "core/windowmanager.h"
#include "linux/flashhost.h"
#include "lua/lauxlib.h"
#include "lua/lua.h"

// Binds platform and window functions as Lua globals, then runs the built-in GUI script on the
// same state, so that script can already call them. A script suspends itself through
// HandleGetMessage, which sets a delay or pauses and then yields; CloseRequested resumes a
// suspended script after stopping its movie. At most one movie host is held at a time, and this
// class deletes it.
extern char const gScreenInit[];
extern std::size_t const gScreenInitSize;

namespace {

bool ClipboardString(str text)
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->StringToClipboard(text);
}

}  // namespace

TWindowScript::TWindowScript(lua_State* L) : TScript(L)
{
    RegisterGlobals();
    RunGuiScript();
}

TWindowScript::~TWindowScript()
{
    StopMovie();
    mWindowTypes.clear();
    mCreationStack.clear();
}

void TWindowScript::RegisterGlobals()
{
    LPCD::Register(mState, "GetTimer", &TPlatform::Timer);
    LPCD::Register(mState, "GetConfig", &TPlatform::GetConfig);
    LPCD::Register(mState, "IsEnabled", &TPlatform::IsEnabled);
    LPCD::Register(mState, "StringToClipboard", &ClipboardString);
    LPCD::Register(mState, "UpdateWindow", this, &TWindowScript::UpdateWindow);
    LPCD::Register(mState, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    LPCD::Register(mState, "_GetString", this, &TWindowScript::LookupString);
    LPCD::Register(mState, "StartMovie", this, &TWindowScript::StartMovie);
    LPCD::Register(mState, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    LPCD::Register(mState, "StopMovie", this, &TWindowScript::StopMovie);
}

void TWindowScript::RunGuiScript()
{
    lua_dobuffer(mState, gScreenInit, gScreenInitSize, "gScreenInit");
}

void TWindowScript::AddWindowType(str const& name, intptr_t classId)
{
    char const* n = name.c_str();
    // For the name Foo this defines a global function Foo(table) that calls Creating at once but
    // leaves DoWindow to the closure it returns. The name is pasted in as code, so it must be a
    // valid Lua identifier.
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

void TWindowScript::NewModalWindow(TWindow* window)
{
    mCreationStack.clear();
    mCreationStack.push_back(window);
}

void TWindowScript::CloseRequested()
{
    // Without a movie the request is ignored, even while a script is suspended.
    if (!mMovie)
        return;
    StopMovie();
    if (!CoroutineActive())
        return;
    // Restoring the old top drops whatever the resumed script leaves on the stack.
    int top = lua_gettop(mState);
    Resume(0);
    lua_settop(mState, top);
}

bool TWindowScript::EnableStringTable(bool enable)
{
    bool previous = mStringTable;
    mStringTable = enable;
    return previous;
}

bool TWindowScript::InjectFunction()
{
    if (CoroutineActive()) {
        // A refusal still consumes the function and its argument, so the caller must not pop them.
        lua_pop(mState, 2);
        return false;
    }
    // The nil is slid under the argument: function, argument becomes function, nil, argument,
    // which makes the two arguments passed to Resume.
    lua_pushnil(mState);
    lua_insert(mState, -2);
    return Resume(2) == 0;
}

int TWindowScript::HandleGetMessage(lua_State* L)
{
    if (lua_gettop(L) == 1) {
        // 250.9 becomes 250, negative numbers and NaN become 0, and large values stop at
        // kNoDeadline - 1 so that they never equal kNoDeadline.
        double ms = std::trunc(lua_tonumber(L, 1));
        unsigned delay = ms > 0 ? unsigned(std::fmin(ms, double(kNoDeadline - 1))) : 0;
        SetDelay(delay, true, true, false);
    } else {
        Pause();
    }
    mWaitState = kWaiting;
    lua_pushstring(L, "gYieldResult");
    lua_gettable(L, LUA_GLOBALSINDEX);
    // Lua requires the yield to be the return expression; the 1 hands over the value of
    // gYieldResult.
    return lua_yield(L, 1);
}

bool TWindowScript::StartMovie(str name, bool translate, bool allowInput)
{
    // A host left playing would keep drawing switched off.
    StopMovie();
    if (name.length() == 0)
        return false;
    mMovie = new TFlashHost(name.c_str());
    if (mMovie->Start(false, translate, allowInput))
        return true;
    // A failed start leaves no host behind, so a later CloseRequested does not resume a script for
    // it.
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

void TWindowScript::UpdateWindow()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager)
        manager->InvalidateScreen();
}

str TWindowScript::LookupString(str id, str p1, str p2, str p3, str p4, str p5)
{
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform || !platform->GetStringTable())
        return str();
    return platform->GetStringTable()->GetString(id, p1, p2, p3, p4, p5);
}
