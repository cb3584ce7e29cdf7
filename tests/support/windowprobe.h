// Windows that write what reaches them into a shared log, for the window system's tests.
#pragma once

#include <string>
#include <vector>

#include "support/events.h"
#include "windows/button.h"
#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/windowmanager.h"

typedef std::vector<std::string> ProbeLog;

inline std::string Describe(TMessage const* message)
{
    std::string target = message->mTarget ? message->mTarget->GetName().c_str() : "-";
    return std::to_string(message->mType) + " " + message->mText.c_str() + " " + target;
}

// Logs every handler call as "name handler x,y"; handles the kinds of event it is told to.
class Probe : public TWindow {
public:
    Probe(ProbeLog* log, char const* name, TRect rect) : mLog(log)
    {
        SetName(name);
        SetWindowPos(rect.left, rect.top);
        SetWindowSize(unsigned(rect.right - rect.left), unsigned(rect.bottom - rect.top));
    }

    bool OnMouseDown(TPoint const& p) override { return Note("down", p, mHandlesMouse); }
    bool OnMouseUp(TPoint const& p) override { return Note("up", p, mHandlesMouse); }
    bool OnMouseMove(TPoint const& p) override { return Note("move", p, mHandlesMouse); }
    bool OnMouseLeave() override { return Note("leave", TPoint(), false); }
    bool OnKeyDown(char key, unsigned int) override { return Note(std::string("key ") + key, TPoint(), mHandlesKeys); }
    bool OnChar(char key) override { return Note(std::string("char ") + key, TPoint(), false); }
    bool OnMessage(TMessage* message) override
    {
        mLog->push_back(std::string(GetName().c_str()) + " message " + Describe(message));
        return false;
    }

    bool mHandlesMouse = false;
    bool mHandlesKeys = false;

protected:
    bool Note(std::string const& what, TPoint p, bool handled)
    {
        mLog->push_back(std::string(GetName().c_str()) + " " + what + " " + std::to_string(p.x) + ","
                        + std::to_string(p.y));
        return handled;
    }

    ProbeLog* mLog;
};

// A modal window that logs the messages it is offered before answering as a modal window does.
class ProbeModal : public TModalWindow {
public:
    ProbeModal(ProbeLog* log, char const* name) : mLog(log) { SetName(name); }

    bool OnMessage(TMessage* message) override
    {
        mLog->push_back(std::string(GetName().c_str()) + " message " + Describe(message));
        return TModalWindow::OnMessage(message);
    }

private:
    ProbeLog* mLog;
};

// Holds the mouse from a press until the release or until the mouse leaves it.
class PressButton : public Probe {
public:
    using Probe::Probe;

    bool OnMouseDown(TPoint const& p) override
    {
        TWindowManager::GetInstance()->AddMouseListener(this);
        return Note("down", p, true);
    }
    bool OnMouseUp(TPoint const& p) override
    {
        TWindowManager::GetInstance()->RemoveMouseListener(this);
        return Note("up", p, true);
    }
    bool OnMouseLeave() override
    {
        TWindowManager::GetInstance()->RemoveMouseListener(this);
        return Note("leave", TPoint(), true);
    }
};

inline TEvent MakeEvent(int32_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0)
{
    return EventOf(type, code, x, y);
}
