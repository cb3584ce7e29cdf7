// The script task: state start-up, resumes and the deferred deletion of table wrappers.
#include "script/script.h"

#include "core/debuglog.h"
#include "lua/lauxlib.h"
#include "lua/lstate.h"
#include "lua/lua.h"
#include "lua/lualib.h"
#include "script/lpcd.h"
#include "script/luawrapper.h"

namespace {

// The registry key under which a state records the task that owns it; scripts cannot reach it.
char const kScriptKey = 0;

// DumpTable starts at indent 2 and each nested table adds 2, so tables at indents 2, 4, 6, 8 and
// 10 are written out and one at 12 becomes "...". That limit also ends the recursion for a table
// that contains itself.
char const kDumpSource[] =
    "function _Internal_DumpEntry(key, value, indent)\n"
    "  local text = string.rep(' ', indent) .. tostring(key) .. ' -> '\n"
    "  if type(value) == 'table' then\n"
    "    return text .. '{\\n' .. _Internal_DumpTable(value, indent + 2) .. string.rep(' ', indent) .. '}\\n'\n"
    "  end\n"
    "  return text .. tostring(value) .. '\\n'\n"
    "end\n"
    "function _Internal_DumpTable(t, indent)\n"
    "  indent = indent or 0\n"
    "  if indent > 10 then return string.rep(' ', indent) .. '...\\n' end\n"
    "  local text = ''\n"
    "  table.foreach(t, function(key, value) text = text .. _Internal_DumpEntry(key, value, indent) end)\n"
    "  return text\n"
    "end\n"
    "function DumpTable(t)\n"
    "  DebugOut('Dump Table: \\n' .. _Internal_DumpTable(t, 2))\n"
    "  _accumulated_table_data = ''\n"
    "end\n";

// Takes the message from the top of the stack and hands no results back to Lua.
int LuaError(lua_State* L)
{
    WriteDbg("Lua error: %s", ScriptValueText(L, -1).c_str());
    return 0;
}

void LuaDebugOut(str)
{
}

}  // namespace

// Leaves the stack height as it found it for each kind of value.
str ScriptValueText(lua_State* L, int index)
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING:
    case LUA_TNUMBER:
        // For a number, lua_tostring turns the stack slot itself into a string, so index must not
        // name a key that lua_next is still walking.
        return str(lua_tostring(L, index));
    case LUA_TWSTRING: {
        luaL_pushnarrow(L, index);
        // The text is copied before the pop, since the characters belong to Lua and may be
        // collected once the narrowed string is off the stack.
        str text(lua_tostring(L, -1));
        lua_pop(L, 1);
        return text;
    }
    default:
        return str::getFormatted("(error object is a %s value)", lua_typename(L, lua_type(L, index)));
    }
}

TScript::TScript(lua_State* L) : TAnimTask(nullptr), mState(L ? L : lua_open())
{
    Pause();
    LuaInit();
}

TScript::~TScript()
{
    // The wrappers go first because their release still needs an open state.
    DeleteDeferred();
    lua_close(mState);
}

TScript* TScript::FromState(lua_State* L)
{
    // The address of kScriptKey is the key, not its value. A state without the entry yields nil,
    // which lua_touserdata turns into null.
    lua_pushlightuserdata(L, const_cast<char*>(&kScriptKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    void* script = lua_touserdata(L, -1);
    lua_pop(L, 1);
    return static_cast<TScript*>(script);
}

void TScript::LuaInit()
{
    // The library openers leave values behind; restoring the height drops them all at once.
    int top = lua_gettop(mState);
    luaopen_base(mState);
    luaopen_string(mState);
    luaopen_table(mState);
    lua_settop(mState, top);
    lua_register(mState, "_ALERT", LuaError);
    LPCD::Register(mState, "DebugOut", &LuaDebugOut);
    // The size leaves out the terminating zero, which is not part of the source.
    lua_dobuffer(mState, kDumpSource, sizeof(kDumpSource) - 1, "DumpTable");
    lua_pushlightuserdata(mState, const_cast<char*>(&kScriptKey));
    lua_pushlightuserdata(mState, this);
    lua_rawset(mState, LUA_REGISTRYINDEX);
    lua_pushstring(mState, "_SCRIPT");
    lua_pushlightuserdata(mState, this);
    lua_settable(mState, LUA_GLOBALSINDEX);
}

void TScript::DeleteDeferred()
{
    std::vector<TLuaTable*> tables;
    // The member is emptied before the first delete, so a table deferred meanwhile joins a fresh
    // list instead of changing the one being walked.
    tables.swap(mDeferred);
    for (TLuaTable* table : tables)
        delete table;
}

int TScript::Resume(int nargs)
{
    DeleteDeferred();
    // A yield and a normal finish both give status 0; CoroutineActive tells them apart below.
    int status = lua_resume(mState, nargs);
    if (status != 0) {
        WriteDbg("lua_resume ERROR: %s", ScriptValueText(mState, -1).c_str());
        lua_pop(mState, 1);
    } else if (!CoroutineActive()) {
        // A finished script's results would pile up on the base of the stack.
        lua_settop(mState, 0);
    }
    return status;
}

bool TScript::Animate()
{
    // Resuming a script that is not suspended would call whatever lies on the stack.
    if (!CoroutineActive() || Resume(0) != 0 || !CoroutineActive())
        Pause();
    return true;
}

bool TScript::CoroutineActive() const
{
    // A suspended script has a call frame above the base one, marked as yielded; a fresh or
    // finished state has only the base frame.
    return mState->ci != mState->base_ci && (mState->ci->state & CI_YIELD) != 0;
}

str TScript::PopString()
{
    char const* text = lua_tostring(mState, -1);
    // A value that is neither string nor number gives null here and so an empty result; it is
    // popped all the same.
    str result = text ? str(text) : str();
    lua_pop(mState, 1);
    return result;
}

void TScript::SetGlobalString(str const& name, str const& value)
{
    lua_pushlstring(mState, name.c_str(), name.length());
    lua_pushlstring(mState, value.c_str(), value.length());
    // The raw write bypasses any metamethods on the globals table.
    lua_rawset(mState, LUA_GLOBALSINDEX);
}

void TScript::DeferDeleteTable(TLuaTable* table)
{
    // The list takes ownership, so a table may be queued only once.
    mDeferred.push_back(table);
}

bool TScript::InjectFunction()
{
    lua_pop(mState, 1);
    return false;
}
