// The script task the window manager keeps: what it tells the script about modal windows,
// destroyed windows, close requests and messages. The scripted GUI implements it.
#pragma once

#include "script/script.h"

class TLuaFunction;
class TMessage;
class TWindow;

class TWindowManagerScript : public TScript {
public:
    using TScript::TScript;

    virtual void PushWindow(TWindow* window) = 0;
    // The given window, null too, becomes the only entry of the creation stack.
    virtual void NewModalWindow(TWindow* window) = 0;
    // A window being deleted leaves the creation stack.
    virtual void OnWindowDestroyed(TWindow* window) = 0;
    // Takes the message: it is delivered to a waiting script, queued for one, or deleted.
    // A command is only borrowed.
    virtual bool OnMessage(TMessage* message, TLuaFunction* command) = 0;
    // Stops a playing movie and resumes the script waiting for it.
    virtual void CloseRequested() = 0;
    // Returns the previous setting.
    virtual bool EnableStringTable(bool enable) = 0;
    virtual bool StringTableEnabled() const = 0;
};
