// Window input and messages: an event or message not handled travels on toward the modal window.
#include <algorithm>

#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/window.h"
#include "windows/windowmanager.h"

namespace {

// Event type 10 asks the window under the pointer whether it hovers.
constexpr int32_t kMouseHover = 10;

// These are the types whose mX and mY DeliverUnhandled shifts from one window's coordinates to the
// next; events of other types pass on with mX and mY unchanged.
bool IsMouseType(int32_t type)
{
    return type == TEvent::kMouseDown || type == TEvent::kMouseExtended || type == TEvent::kMouseUp
           || type == TEvent::kMouseMove || type == kMouseHover;
}

bool CallHandler(TWindow* window, TEvent const& event)
{
    TPoint point(event.mX, event.mY);
    char key = char(event.mCode);
    switch (event.mType) {
    case TEvent::kMouseDown:
        return window->OnMouseDown(point);
    case TEvent::kMouseExtended:
        return window->OnExtendedMouseEvent(point, TEvent::ExtendedMouseEvents(event.mCode));
    case TEvent::kMouseUp:
        return window->OnMouseUp(point);
    case TEvent::kMouseMove:
        return window->OnMouseMove(point);
    case kMouseHover:
        return window->OnMouseHover(point);
    case TEvent::kKeyDown:
        return window->OnKeyDown(key, unsigned(event.mModifiers));
    case TEvent::kKeyUp:
        return window->OnKeyUp(key);
    case TEvent::kChar:
        return window->OnChar(key);
    // A type with no handler counts as unhandled, so HandleEvent sends it on toward the modal
    // window.
    default:
        return false;
    }
}

// A left button down gives the focus to the nearest focusable window at or above this one.
void TakeFocus(TWindow* window)
{
    // The climb ends with null when neither this window nor an ancestor is focusable, and the
    // focus then stays where it was.
    while (window && !(window->GetFlags() & TWindow::kWindowFocusable))
        window = window->GetParent();
    TWindowManager* manager = TWindowManager::GetInstance();
    if (window && manager)
        manager->SetFocus(window);
}

// Takes the message: the queue owns it from here, and without a manager it is deleted at once.
void Post(TMessage* message)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostWindowMessage(message);
    else
        delete message;
}

void ToScript(TMessage* message)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->OnScriptMessage(message, nullptr);
    else
        delete message;
}

}  // namespace

void TWindow::HandleEvent(TEvent const& event, bool focusDone)
{
    bool handled = CallHandler(this, event);
    // Focus follows the button press whether or not the handler consumed it, and only after the
    // handler has run. The flag travels with the event, so windows reached later do not take the
    // focus again.
    if (event.mType == TEvent::kMouseDown && !focusDone) {
        TakeFocus(this);
        focusDone = true;
    }
    if (handled)
        return;
    // Input stops at a modal window, so nothing beneath it sees the event. An unhandled button
    // release or key press becomes a message instead: key 'a' posts "raw:a".
    if (mFlags & kWindowModal) {
        if (event.mType == TEvent::kMouseUp)
            Post(new TMessage(TMessage::kPressAnyKey, "mouse:up"));
        else if (event.mType == TEvent::kKeyDown)
            Post(new TMessage(TMessage::kPressAnyKey, str("raw:") + char(event.mCode)));
        return;
    }
    DeliverUnhandled(event, focusDone);
}

// What lies under the point behind this window gets the event first, then the parent.
void TWindow::DeliverUnhandled(TEvent const& event, bool focusDone)
{
    if (!mParent)
        return;
    TEvent copy = event;
    bool mouse = IsMouseType(event.mType);
    // The event arrives in this window's coordinates and the parent works in its own. A point (5,
    // 5) in a window at left 100, top 40 becomes (105, 45).
    if (mouse) {
        copy.mX += mRect.left;
        copy.mY += mRect.top;
    }
    TPoint point(copy.mX, copy.mY);
    ChildList const& siblings = mParent->mChildren;
    // The search resumes after this window's own place in the list, so the event is not offered to
    // it a second time. A window not in the list goes straight to the parent.
    auto self = std::find(siblings.cbegin(), siblings.cend(), this);
    TWindow* behind = self == siblings.cend() ? mParent : mParent->NextChildWindowFromPoint(point, std::next(self));
    if (behind == mParent) {
        mParent->HandleEvent(copy, focusDone);
        return;
    }
    TPoint inner(point.x - behind->mRect.left, point.y - behind->mRect.top);
    TWindow* target = behind->ChildWindowFromPoint(inner, -1);
    if (!target)
        target = behind;
    // The target may lie several levels below the sibling, so subtracting one rectangle is not
    // enough; going through screen coordinates works at any depth.
    if (mouse) {
        mParent->ClientToScreen(&point);
        target->ScreenToClient(&point);
        copy.mX = point.x;
        copy.mY = point.y;
    }
    target->HandleEvent(copy, focusDone);
}

// Takes the message: each way out of here deletes it or hands it to the script. It climbs from
// this window up to the first modal one.
void TWindow::SendWindowMessage(TMessage* message)
{
    TWindow* window = this;
    for (;;) {
        if (window->OnMessage(message)) {
            delete message;
            return;
        }
        // Tested after OnMessage, so the modal window itself has already had its chance when the
        // climb stops.
        if (window->mFlags & kWindowModal)
            break;
        if (!window->mParent) {
            delete message;
            return;
        }
        window = window->mParent;
    }
    // The last window asked is the modal window's default focus, which gets the content rather
    // than the message as sent. Only when it declines too does the script receive the message.
    TModalWindow* modal = window->GetCast<TModalWindow>();
    TWindow* focus = modal ? modal->GetDefaultFocus() : nullptr;
    if (focus && focus->OnMessage(message->GetContent())) {
        delete message;
        return;
    }
    ToScript(message);
}
