// The window script: the framework's script task for the user interface. It binds the GUI
// functions for scripts, defines the window types, runs the built-in GUI script and hands
// window messages to a script waiting for them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/script.h"
#include "core/str.h"

class TFlashHost;
class TWindow;

class TWindowScript : public TScript {
public:
    // A null state means a state of its own.
    explicit TWindowScript(lua_State* L);
    ~TWindowScript() override;

    // Defines the script constructor of a window type; a later call replaces the id.
    void AddWindowType(str const& name, intptr_t classId);
    void PushWindow(TWindow* window);
    // The given window, null too, becomes the only entry of the creation stack.
    void NewModalWindow(TWindow* window);
    // Stops a playing movie and resumes the script waiting for it.
    void CloseRequested();
    // Returns the previous setting.
    bool EnableStringTable(bool enable);
    // Starts the function under the argument on top of the stack as the script's coroutine;
    // refused while a script is suspended.
    bool InjectFunction() override;

    // Bound as script globals.
    int HandleGetMessage(lua_State* L);
    bool StartMovie(str name, bool translate, bool allowInput);
    bool IsMoviePlaying();
    void StopMovie();
    void UpdateWindow();
    str LookupString(str id, str p1, str p2, str p3, str p4, str p5);

private:
    enum EWaitState { kFailed = 0, kNew = 1, kWaiting = 3 };

    void RegisterGlobals();
    void RunGuiScript();

    std::vector<TWindow*> mCreationStack;
    std::map<str, intptr_t> mWindowTypes;
    int mWaitState = kNew;
    bool mStringTable = false;
    TFlashHost* mMovie = nullptr;
};
