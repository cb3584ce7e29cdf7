// Script values kept alive for the host: each wrapper anchors one value in the registry.
#pragma once

#include "core/color.h"
#include "core/str.h"

struct lua_State;

// Restores the stack height it found, whichever way a read leaves.
class TLuaStackGuard {
public:
    explicit TLuaStackGuard(lua_State* L);
    TLuaStackGuard(TLuaStackGuard const&) = delete;
    TLuaStackGuard& operator=(TLuaStackGuard const&) = delete;
    ~TLuaStackGuard();

private:
    lua_State* mState;
    int mTop;
};

// Anchors the value on top of the stack (popped) under the wrapper's own address. Reads and
// the release go through the main thread, also for a wrapper made inside a coroutine.
class TLuaObjectWrapper {
public:
    explicit TLuaObjectWrapper(lua_State* L);
    TLuaObjectWrapper(TLuaObjectWrapper const&) = delete;
    TLuaObjectWrapper& operator=(TLuaObjectWrapper const&) = delete;
    virtual ~TLuaObjectWrapper();

    lua_State* GetState() const { return mState; }
    // Pushes the anchored value.
    void Push() const;

protected:
    lua_State* mState;
};

class TLuaTable : public TLuaObjectWrapper {
public:
    explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}

    // Leaves the field on the stack and answers true unless it is nil.
    bool PushValue(double key);
    double GetNumber(double key, double fallback);
    str GetString(double key, str const& fallback);
    // A new wrapper owned by the caller when the field is a table; else null.
    TLuaTable* GetTable(double key);
    TColor GetColor(double key, TColor const& fallback);

    // The wrapper lives until its script task next resumes or is destroyed.
    static void DeferDelete(TLuaTable* table);
};

class TLuaFunction : public TLuaObjectWrapper {
public:
    explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}
};

class TLuaMessage : public TLuaObjectWrapper {
public:
    explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};
