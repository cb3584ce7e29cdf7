// Values read from window styles: whole numbers and tables.
#include "windows/stylevalue.h"

#include <cmath>
#include <limits>

#include "lua/lua.h"
#include "script/luawrapper.h"
#include "windows/windowstyle.h"

int ToWhole(double value)
{
    if (std::isnan(value))
        return 0;
    // Truncation drops the fraction toward zero: -2.7 gives -2.
    value = std::trunc(value);
    // The limits are compared as doubles, because converting a double outside the int range is
    // undefined. 3e9 gives 2147483647.
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

int StyleInt(TWindowStyle& style, str const& tag, int fallback)
{
    return ToWhole(style.GetNumber(tag, fallback));
}

TLuaTable* StyleTable(TWindowStyle& style, str const& tag)
{
    TLuaTable* table = style.GetTable(tag);
    if (!table)
        return nullptr;
    lua_State* L = table->GetState();
    TLuaStackGuard guard(L);
    table->Push();
    if (lua_istable(L, -1))
        return table;
    // The caller gets null and could not free the wrapper, so it is deleted here.
    delete table;
    return nullptr;
}
