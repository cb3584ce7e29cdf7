// The script task: an animation task that owns an interpreter state and runs a script in it
// as a coroutine, resumed from the task list.
#pragma once

#include <vector>

#include "core/animtask.h"
#include "core/str.h"

struct lua_State;
class TLuaTable;

class TScript : public TAnimTask {
public:
    // Opens a new state when L is null. The task runs on the platform timer, paused.
    explicit TScript(lua_State* L);
    TScript(TScript const&) = delete;
    TScript& operator=(TScript const&) = delete;
    // Deletes the deferred wrappers and closes the state, also one handed in.
    ~TScript() override;

    // The task that owns the state; null for a state no task owns.
    static TScript* FromState(lua_State* L);

    lua_State* GetState() const { return mState; }
    // Returns the interpreter's status: 0 for success or a yield.
    int Resume(int nargs);
    bool Animate() override;
    // True while the state is suspended inside a yield.
    bool CoroutineActive() const;
    str PopString();
    void SetGlobalString(str const& name, str const& value);
    void DeferDeleteTable(TLuaTable* table);
    // Starts the function on the stack as the coroutine; here it only drops the top value.
    virtual bool InjectFunction();

protected:
    lua_State* mState;

private:
    void LuaInit();
    void DeleteDeferred();

    std::vector<TLuaTable*> mDeferred;
};

// The value at index as text for the debug log: wide text narrowed, other kinds by type name.
str ScriptValueText(lua_State* L, int index);
