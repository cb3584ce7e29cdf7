// The window script: the scripting services the platform and the window system call.
// This form runs no script: every call answers without effect.
#pragma once

#include <cstdint>

#include "core/str.h"
#include "core/task.h"

struct lua_State;
class TLuaFunction;
class TMessage;
class TWindow;

class TWindowScript : public TTask {
public:
    explicit TWindowScript(lua_State* state);

    bool DoTask() override { return true; }

    lua_State* GetState() const { return mState; }
    // Called when the platform reports a close request; stops a playing movie.
    void CloseRequested() {}
    // Sets whether script text windows look their labels up; returns the previous setting.
    bool EnableStringTable(bool enable);
    void PushWindow(TWindow*) {}
    void NewModalWindow(TWindow*) {}
    void AddWindowType(str, intptr_t) {}
    // Takes the message; with no script to run it, the message is deleted.
    bool OnMessage(TMessage* message, TLuaFunction* function);

private:
    lua_State* mState;
    bool mStringTable = false;
};
