// The window script: the framework's script task for the user interface. It binds the GUI
// functions for scripts, defines the window types, runs the built-in GUI script and hands
// window messages to a script waiting for them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/str.h"
#include "windows/windowmanagerscript.h"

class TFlashHost;
class TLuaFunction;
class TLuaTable;
class TMessage;
class TModalWindow;
class TWindow;

class TWindowScript : public TWindowManagerScript {
public:
    // A null state means a state of its own.
    explicit TWindowScript(lua_State* L);
    ~TWindowScript() override;

    // Defines the script constructor of a window type; a later call replaces the id.
    void AddWindowType(str const& name, intptr_t classId);
    void PushWindow(TWindow* window) override;
    void NewModalWindow(TWindow* window) override;
    void OnWindowDestroyed(TWindow* window) override;
    bool OnMessage(TMessage* message, TLuaFunction* command) override;
    void CloseRequested() override;
    bool EnableStringTable(bool enable) override;
    bool StringTableEnabled() const override { return mStringTable; }
    // Starts the function under the argument on top of the stack as the script's coroutine;
    // refused while a script is suspended.
    bool InjectFunction() override;

    // Bound as script globals.
    int HandleGetMessage(lua_State* L);
    int SetCommand(lua_State* L);
    int CreateCustomWindow(lua_State* L);
    int PostWindowMessage(lua_State* L);
    int PostWindowMessageToParent(lua_State* L);
    TMessage* CreateCloseMessage();
    void PostChildCreate(TLuaTable* table, str typeName);
    void SetPosition(str name, int x, int y);
    void SetWindowName(str name);
    void FillRect(TLuaTable* rect, TLuaTable* color);
    bool EnableWindow(str name, bool on);
    void PopWindow();
    void SetFocus(str name);
    void UpdateWindow();
    str PushModal(str name);
    void ClearModalChildren();
    int GetWindowDepth();
    void PopModal(str name);
    str LookupString(str id, str p1, str p2, str p3, str p4, str p5);
    bool StartMovie(str name, bool translate, bool allowInput);
    bool IsMoviePlaying();
    void StopMovie();
    void DestroyWindow(str name);
    void FitToChildren();
    str GetLabel(str name);
    void SetLabel(str name, str text);
    void SetBitmap(str name, str image, float scale);
    bool ImageLoaded(str name);
    void SelectLayer(int layer);
    bool GetButtonToggleState(str name);
    void SetButtonToggleState(str name, bool on);

private:
    enum EWaitState { kFailed = 0, kNew = 1, kWaiting = 3 };

    void RegisterGlobals();
    void RunGuiScript();
    // The last entry of the creation stack; null when none.
    TWindow* CurrentWindow() const;
    // The window of that name under the top modal window.
    TWindow* FindInTopModal(str const& name) const;
    // The first window of that name under the top modal window or one of its ancestors.
    TWindow* FindFromTopModal(str const& name) const;
    // Drops the window and its subtree from the creation stack before it is destroyed.
    void ForgetWindow(TWindow* window);
    void PushMessageValue(TMessage* message);
    // Appends the value on top of the stack to the script's queue through the global.
    void RunQueued(char const* global, char const* queue);

    std::vector<TWindow*> mCreationStack;
    std::map<str, intptr_t> mWindowTypes;
    int mWaitState = kNew;
    bool mStringTable = false;
    TFlashHost* mMovie = nullptr;
};
