// Window styles over script tables: tag lookup through the default style chain.
#include "windows/windowstyle.h"

#include "core/debuglog.h"
#include "lua/lua.h"
#include "script/luawrapper.h"

namespace {

// A loop of "parent" fields would otherwise recurse without end.
constexpr int kMaxStyleDepth = 32;

// With the style value on top: leaves the tag's value above it when found.
bool LookUp(lua_State* L, str const& tag, bool useDefault, int depth)
{
    lua_pushlstring(L, tag.c_str(), tag.length());
    // A style that is not a table is passed over and the tag is looked up among the globals. A nil
    // result counts as absent, but false counts as found.
    lua_gettable(L, lua_istable(L, -2) ? -2 : LUA_GLOBALSINDEX);
    if (!lua_isnil(L, -1))
        return true;
    lua_pop(L, 1);
    // Checked after the lookup, so depths 0 to 32 are searched, 33 tables at most.
    if (depth >= kMaxStyleDepth)
        return false;
    // Only the first step goes to the default style; from there on the "parent" fields are
    // followed. Recursion enters tables only, so indexing "parent" is valid.
    if (useDefault) {
        lua_pushstring(L, "gCurrentDefaultStyle");
        lua_gettable(L, LUA_GLOBALSINDEX);
    } else {
        lua_pushstring(L, "parent");
        lua_gettable(L, -2);
    }
    if (lua_istable(L, -1) && LookUp(L, tag, false, depth + 1)) {
        // Takes out the table in between, leaving the value directly above the caller's style as
        // promised at each depth.
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    return false;
}

}  // namespace

TWindowStyle::TWindowStyle(TLuaTable* table) : mTable(table)
{
}

// On success exactly one value, the tag's, is left on the stack for the caller; on failure nothing
// is.
bool TWindowStyle::PushTag(str const& tag)
{
    lua_State* L = mTable->GetState();
    mTable->Push();
    if (LookUp(L, tag, true, 0)) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    return false;
}

double TWindowStyle::GetNumber(str const& tag, double fallback)
{
    TLuaStackGuard guard(mTable->GetState());
    // The fallback is for a missing tag only. A value that cannot be read as a number gives 0,
    // while the string "12" gives 12.
    return PushTag(tag) ? lua_tonumber(mTable->GetState(), -1) : fallback;
}

str TWindowStyle::GetString(str const& tag, str const& fallback)
{
    TLuaStackGuard guard(mTable->GetState());
    if (!PushTag(tag))
        return fallback;
    char const* text = lua_tostring(mTable->GetState(), -1);
    // A tag that is found but has no text form, such as a table, gives an empty string and not the
    // fallback.
    return text ? str(text) : str();
}

bool TWindowStyle::GetBool(str const& tag, bool fallback)
{
    lua_State* L = mTable->GetState();
    TLuaStackGuard guard(L);
    if (!PushTag(tag))
        return fallback;
    // Once the tag is found the fallback plays no part: any number but 0 is true, and strings and
    // other types are logged and give false, even the string "true".
    switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN:
        return lua_toboolean(L, -1) != 0;
    case LUA_TNUMBER:
        return lua_tonumber(L, -1) != 0;
    case LUA_TSTRING:
        WriteDbg("PopBool used on lua string %s", lua_tostring(L, -1));
        return false;
    default:
        WriteDbg("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", lua_type(L, -1));
        return false;
    }
}

TLuaFunction* TWindowStyle::GetFunction(str const& tag)
{
    TLuaStackGuard guard(mTable->GetState());
    // The caller receives a new object, or null when the tag is missing. The value's type is not
    // checked here.
    return PushTag(tag) ? new TLuaFunction(mTable->GetState()) : nullptr;
}

TLuaTable* TWindowStyle::GetTable(str const& tag)
{
    TLuaStackGuard guard(mTable->GetState());
    return PushTag(tag) ? new TLuaTable(mTable->GetState()) : nullptr;
}
