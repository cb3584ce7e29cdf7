// Event routing: input goes to the top modal window's tree, to the focus window or to the
// windows holding the mouse; an idle event runs the tasks, the messages and the drawing.
#include <vector>

#include "windows/modalwindow.h"
#include "windows/windowhost.h"
#include "windows/windowmanager.h"

namespace {

int CursorMode()
{
    TWindowHost* host = TWindowHost::GetInstance();
    return host ? host->GetCursorMode() : 0;
}

// Left and top are inside, right and bottom are not: a rectangle from 0 to 100 holds 0 and 99 but
// not 100.
bool Inside(TRect const& rect, int32_t x, int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

void TWindowManager::HandleEvent(TEvent* event)
{
    // Deletion waits until here, before any window is given the new event, so windows queued by
    // the previous event's handlers outlived those handlers.
    ClearDestroyedWindows();
    if (mModalStack.empty())
        return;
    TModalWindow* top = GetTopModalWindow();
    if (!top) {
        if (TWindowHost* host = TWindowHost::GetInstance())
            host->Exit(0);
        return;
    }
    switch (event->mType) {
    // Messages are dispatched twice: those from the tasks take effect before the frame is drawn,
    // and those posted while drawing need not wait for the next event.
    case TEvent::kIdle:
        top->DoModalProcess(TTask::kEventPass);
        DispatchMessages();
        DrawStack();
        DispatchMessages();
        break;
    case TEvent::kMouseDown:
    case TEvent::kMouseExtended:
    case TEvent::kMouseUp:
    case TEvent::kMouseMove:
        // In cursor mode 1 plain moves are dropped unless a listener wants them; buttons and
        // extended events still go through.
        if (!mMouseListeners.empty() || event->mType != TEvent::kMouseMove || CursorMode() != 1) {
            RouteMouse(*event, top);
            DispatchMessages();
        }
        break;
    case TEvent::kMouseLeave:
        TellListenersLeave(top);
        DispatchMessages();
        break;
    // Keys go to the focus window, or to the top modal window when nothing has the focus.
    case TEvent::kKeyDown:
    case TEvent::kKeyUp:
    case TEvent::kChar:
        (mFocus ? mFocus : top)->HandleEvent(*event, false);
        DispatchMessages();
        break;
    case TEvent::kActivate:
        break;
    default:
        DispatchMessages();
        top->HandleEvent(*event, false);
        break;
    }
}

// Listeners unregistered or destroyed by an earlier listener's handler are skipped.
void TWindowManager::TellListenersLeave(TModalWindow* top)
{
    // Handlers may change the list, so a copy is walked and each entry is checked against the live
    // list.
    std::vector<TWindow*> listeners = mMouseListeners;
    for (TWindow* listener : listeners) {
        if (!IsMouseListener(listener))
            continue;
        listener->OnMouseLeave();
        // A handler that pushed or popped a modal window ends the round, because the remaining
        // listeners were registered under the old top.
        if (GetTopModalWindow() != top)
            return;
    }
}

void TWindowManager::RouteMouse(TEvent const& event, TModalWindow* top)
{
    // With no listeners the event goes to the window under the pointer. The top window's
    // coordinates find it, and the event is then converted to that window's own.
    if (mMouseListeners.empty()) {
        TPoint point(event.mX, event.mY);
        top->ScreenToClient(&point);
        TWindow* window = top->ChildWindowFromPoint(point, -1);
        // Set before the event is handled, so that a handler which pushes, pops or destroys
        // windows can reset it.
        mMouseWindow = window;
        TEvent copy = event;
        TPoint inner(event.mX, event.mY);
        window->ScreenToClient(&inner);
        copy.mX = inner.x;
        copy.mY = inner.y;
        window->HandleEvent(copy, false);
        return;
    }
    std::vector<TWindow*> listeners = mMouseListeners;
    for (TWindow* listener : listeners) {
        if (!IsMouseListener(listener))
            continue;
        TRect rect;
        listener->GetWindowRect(&rect);
        // In cursor mode 0 a listener the pointer has left is told so first. It still gets the
        // event if it stays registered, so a drag can go on outside its window; in other modes no
        // leave is sent here.
        if (!Inside(rect, event.mX, event.mY) && CursorMode() == 0) {
            listener->OnMouseLeave();
            if (IsMouseListener(listener))
                ServeListener(listener, event);
        } else {
            ServeListener(listener, event);
        }
        if (mModalStack.empty() || GetTopModalWindow() != top)
            return;
    }
}

void TWindowManager::ServeListener(TWindow* listener, TEvent const& event)
{
    TEvent copy = event;
    // Moves in a cursor mode other than 0 keep their coordinates as they came. Everything else is
    // converted: (105, 45) on the screen is (5, 5) for a listener whose client area starts at
    // (100, 40).
    if (event.mType != TEvent::kMouseMove || CursorMode() == 0) {
        TPoint point(event.mX, event.mY);
        listener->ScreenToClient(&point);
        copy.mX = point.x;
        copy.mY = point.y;
    }
    listener->HandleEvent(copy, false);
}
