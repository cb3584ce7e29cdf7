// Running script text on a state and reading a result back, for the script bridge's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lua/lauxlib.h"
#include "lua/lua.h"

inline void RunScript(lua_State* L, std::string const& text)
{
    ASSERT_EQ(lua_dostring(L, text.c_str()), 0) << text;
}

// The value of expression as text; empty when it has no text form.
inline std::string ScriptResult(lua_State* L, std::string const& expression)
{
    RunScript(L, "gResult = " + expression);
    lua_pushstring(L, "gResult");
    lua_gettable(L, LUA_GLOBALSINDEX);
    char const* text = lua_tostring(L, -1);
    std::string result = text ? text : "";
    lua_pop(L, 1);
    return result;
}
