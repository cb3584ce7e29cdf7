// Call dispatch: the conversions between script values and framework types.
#include "script/lpcd.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace LPCD {

// Converts script arguments to C++ values and results back to script values, and stores bound
// functions as closures. The header's templates run one Get per argument, call the function, then
// Push its result. Unconvertible text and numbers become empty text and 0 instead of raising an
// error.
str Get(TypeWrapper<str>, lua_State* L, int index)
{
    char const* text = lua_tostring(L, index);
    return text ? str(text) : str();
}

int Get(TypeWrapper<int>, lua_State* L, int index)
{
    // Out of range and NaN would be undefined in the cast.
    double number = std::trunc(lua_tonumber(L, index));
    if (std::isnan(number))
        return 0;
    // Clamps, so 3e9 gives 2147483647, while -2.9 was already truncated to -2.
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(number);
}

float Get(TypeWrapper<float>, lua_State* L, int index)
{
    return float(lua_tonumber(L, index));
}

bool Get(TypeWrapper<bool>, lua_State* L, int index)
{
    return lua_toboolean(L, index) != 0;
}

TLuaTable* Get(TypeWrapper<TLuaTable*>, lua_State* L, int index)
{
    // The TLuaTable constructor consumes the top value, so a copy is pushed and the argument stays
    // in place.
    lua_pushvalue(L, index);
    TLuaTable* table = new TLuaTable(L);
    TLuaTable::DeferDelete(table);
    return table;
}

void Push(lua_State* L, bool value)
{
    lua_pushboolean(L, value);
}

void Push(lua_State* L, int value)
{
    lua_pushnumber(L, value);
}

void Push(lua_State* L, unsigned int value)
{
    lua_pushnumber(L, value);
}

void Push(lua_State* L, str const& value)
{
    lua_pushlstring(L, value.c_str(), value.length());
}

void RegisterClosure(lua_State* L, int table, char const* name, lua_CFunction dispatcher, void const* target,
                     std::size_t size)
{
    lua_pushstring(L, name);
    // The bytes move into memory Lua owns, so the caller's target may be a local.
    std::memcpy(lua_newuserdata(L, size), target, size);
    lua_pushcclosure(L, dispatcher, 1);
    lua_rawset(L, table);
}

}  // namespace LPCD
