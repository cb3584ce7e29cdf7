// The window manager: the modal stack, focus, mouse capture, the message queue, deferred
// destruction and the drawing of the stack; it ties the window tree to the event loop.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/event.h"
#include "core/rect.h"
#include "windows/window.h"

class TLuaFunction;
class TMessage;
class TModalWindow;
class TScreen;
class TWindowManagerScript;

class TWindowManager {
public:
    // Draw periods in milliseconds.
    static constexpr uint32_t kForegroundPeriod = 12;
    static constexpr uint32_t kBackgroundPeriod = 200;

    // The window manager the platform made; it is the only one while it exists.
    TWindowManager();
    TWindowManager(TWindowManager const&) = delete;
    TWindowManager& operator=(TWindowManager const&) = delete;
    virtual ~TWindowManager();

    // The window manager; null before it is made and after it is gone.
    static TWindowManager* GetInstance();

    void InvalidateScreen() { mInvalid = true; }
    bool IsInvalid() const { return mInvalid; }
    TWindowManagerScript* GetScript() const { return mScript; }
    // Takes the script; it becomes a task of the platform's task list.
    void AttachWindowScript(TWindowManagerScript* script);
    bool EnableStringTable(bool enable);
    bool StringTableEnabled() const;

    TScreen* GetScreen() const { return mScreen; }
    void SetScreen(TScreen* screen);
    void PushModal(TModalWindow* modal);
    // Pops down to the modal window with that name or "%8x" id; nothing when none has it.
    void PopModal(str const& name);
    TModalWindow* GetTopModalWindow() const;
    void SetTopModalOnly(bool only) { mTopModalOnly = only; }
    void SetDrawingDisabled(bool disabled) { mDrawingDisabled = disabled; }
    bool IsDrawingDisabled() const { return mDrawingDisabled; }

    TWindow* GetFocus() const { return mFocus; }
    // The window becomes the focus and is told the previous one, which is not told.
    void SetFocus(TWindow* window);
    TWindow* GetMouseWindow() const { return mMouseWindow; }

    void AddMouseListener(TWindow* window);
    void RemoveMouseListener(TWindow* window);
    bool IsMouseListener(TWindow* window) const;
    bool OnMouseHover(TWindow* window, TPoint const& point);

    // The queue owns the message.
    void PostWindowMessage(TMessage* message);
    void DispatchMessages();
    void DispatchWindowMessage(TMessage* message);
    // Takes the message: the script gets it, or it is deleted.
    void OnScriptMessage(TMessage* message, TLuaFunction* function);

    // Queues the window for deletion at the start of the next event, orphaning it first.
    void SafeDestroyWindow(TWindow* window);
    void ClearDestroyedWindows();
    void OnDestroyWindow(TWindow* window);

    void HandleEvent(TEvent* event);
    void DrawStack();
    void DrawLayer(TWindow::EDrawMode mode);

private:
    void _PopModal();
    bool IsModalMatch(TWindow* window, str const& name) const;
    void RouteMouse(TEvent const& event, TModalWindow* top);
    void ServeListener(TWindow* listener, TEvent const& event);
    void TellListenersLeave(TModalWindow* top);
    bool ReadyToDraw();

    TScreen* mScreen = nullptr;
    bool mStackChanged = false;
    uint32_t mLastDrawTime = 0;
    // The back is the top.
    std::vector<TModalWindow*> mModalStack;
    std::vector<TWindow*> mDestroyList;
    bool mDrawingDisabled = false;
    bool mTopModalOnly = false;
    bool mInvalid = true;
    TWindow* mMouseWindow = nullptr;
    std::vector<TWindow*> mMouseListeners;
    TWindow* mFocus = nullptr;
    TWindowManagerScript* mScript = nullptr;
    std::deque<TMessage*> mMessages;

    static TWindowManager* sInstance;
};

// Marks the screen for redrawing when there is a window manager.
void InvalidateWindowScreen();
