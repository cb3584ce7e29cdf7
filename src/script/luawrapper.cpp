// Script values kept alive for the host, and typed reads of anchored tables.
#include "script/luawrapper.h"

#include "lua/lua.h"
#include "script/script.h"

// Keeps script values alive by storing them in the Lua registry under the wrapper's own address,
// and reads table fields through that anchor. Constructing a wrapper pops the top value, Push
// brings it back, and destruction clears the slot. The guard records the stack height so that each
// read can restore it.
TLuaStackGuard::TLuaStackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L))
{
}

TLuaStackGuard::~TLuaStackGuard()
{
    lua_settop(mState, mTop);
}

// A wrapper can outlive the coroutine it was made in, never the main thread.
TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mState(lua_mainthread(L))
{
    lua_pushlightuserdata(L, this);
    // Puts the key beneath the value, the order lua_rawset expects; that call then pops both.
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper()
{
    // Assigning nil removes the entry, so the Lua state must still be open here.
    lua_pushlightuserdata(mState, this);
    lua_pushnil(mState);
    lua_rawset(mState, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const
{
    lua_pushlightuserdata(mState, const_cast<TLuaObjectWrapper*>(this));
    lua_rawget(mState, LUA_REGISTRYINDEX);
}

// Leaves the value on the stack when true and nothing when false. Only nil counts as absent; a
// stored false is found.
bool TLuaTable::PushValue(double key)
{
    Push();
    lua_pushnumber(mState, key);
    lua_gettable(mState, -2);
    lua_remove(mState, -2);
    if (!lua_isnil(mState, -1))
        return true;
    lua_pop(mState, 1);
    return false;
}

double TLuaTable::GetNumber(double key, double fallback)
{
    TLuaStackGuard guard(mState);
    // The fallback covers absent keys only; a value that is no number reads as 0.
    return PushValue(key) ? lua_tonumber(mState, -1) : fallback;
}

str TLuaTable::GetString(double key, str const& fallback)
{
    TLuaStackGuard guard(mState);
    if (!PushValue(key))
        return fallback;
    char const* text = lua_tostring(mState, -1);
    // The text is copied before the guard pops the value that owns it.
    return text ? str(text) : str();
}

// The caller owns the returned wrapper and must delete it.
TLuaTable* TLuaTable::GetTable(double key)
{
    TLuaStackGuard guard(mState);
    if (!PushValue(key) || !lua_istable(mState, -1))
        return nullptr;
    return new TLuaTable(mState);
}

TColor TLuaTable::GetColor(double key, TColor const& fallback)
{
    TLuaTable* table = GetTable(key);
    if (!table)
        return fallback;
    TColor color;
    // Each missing component takes its own fallback: {1, 0.5} over an opaque black fallback with
    // alpha 1 gives r 1, g 0.5, b 0, a 1.
    color.a = float(table->GetNumber(4, fallback.a));
    color.b = float(table->GetNumber(3, fallback.b));
    color.g = float(table->GetNumber(2, fallback.g));
    color.r = float(table->GetNumber(1, fallback.r));
    delete table;
    return color;
}

void TLuaTable::DeferDelete(TLuaTable* table)
{
    // A script found here takes over the table, so the caller must not delete it.
    TScript* script = TScript::FromState(table->GetState());
    if (script)
        script->DeferDeleteTable(table);
    else
        delete table;
}
