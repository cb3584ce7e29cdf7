// Window styles: the typed questions a window asks of its description table by tag name.
#pragma once

#include "core/str.h"

struct lua_State;
class TLuaFunction;
class TLuaTable;

// A tag missing from the table is looked up in the script's current default style and that
// style's "parent" chain.
class TWindowStyle {
public:
    // The table is not owned.
    explicit TWindowStyle(TLuaTable* table);
    virtual ~TWindowStyle() = default;

    // Each getter answers the default (or null) when the tag is missing.
    virtual double GetNumber(str const& tag, double fallback);
    virtual str GetString(str const& tag, str const& fallback);
    virtual bool GetBool(str const& tag, bool fallback);
    // A new wrapper of the value, whatever its kind, owned by the caller.
    TLuaFunction* GetFunction(str const& tag);
    TLuaTable* GetTable(str const& tag);

protected:
    // For styles that answer from elsewhere than a script table.
    TWindowStyle() = default;

private:
    // Leaves the tag's value on the stack and answers true when it is found.
    bool PushTag(str const& tag);

    TLuaTable* mTable = nullptr;
};
