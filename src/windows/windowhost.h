// What the window tree and the scripted GUI ask of the program that runs them. The platform
// implements it and is the installed host while it lives.
#pragma once

#include "core/installed.h"
#include "core/str.h"

class TStringTable;
class TTask;
class TTaskList;

class TWindowHost : public TInstalled<TWindowHost> {
public:
    virtual TStringTable* GetStringTable() const = 0;
    virtual TTaskList* GetTaskList() const = 0;
    virtual void AdoptTask(TTask* task) = 0;
    // Asks the program to end.
    virtual void Exit(int code) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool IsForeground() const = 0;
    virtual bool GetDisplayReady() const = 0;
    virtual int GetCursorMode() const = 0;
    virtual void OpenBrowser(char const* url) = 0;
    virtual bool StringToClipboard(str text) = 0;
    virtual str StringFromClipboard() = 0;

protected:
    ~TWindowHost() = default;
};
