// The window manager: the modal stack, focus, mouse listeners, messages and deferred destruction.
#include "windows/windowmanager.h"

#include <algorithm>

#include "script/lpcd.h"
#include "windows/message.h"
#include "windows/modalwindow.h"
#include "windows/screen.h"
#include "windows/windowhost.h"
#include "windows/windowmanagerscript.h"

TWindowManager* TWindowManager::sInstance = nullptr;

namespace {

// Every window of the popped window's subtree, each after its own descendants.
class TModalPoppedSpider : public TWindowSpider {
public:
    // Children are visited before the window itself is told, which gives the order from the leaves
    // up.
    bool Process(TWindow* window) override
    {
        window->ForEachChild(this);
        window->OnParentModalPopped();
        return true;
    }
};

bool Contains(std::vector<TWindow*> const& windows, TWindow* window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// True when the window is the target or one of the target's ancestors.
bool Encloses(TWindow* window, TWindow* target)
{
    // A null target gives false, so messages without a target are left alone by SafeDestroyWindow.
    for (; target; target = target->GetParent()) {
        if (target == window)
            return true;
    }
    return false;
}

}  // namespace

void InvalidateWindowScreen()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
}

TWindowManager::TWindowManager()
{
    sInstance = this;
}

// The order matters: popping only queues the modal windows, clearing the queue deletes them, and
// messages still waiting are deleted last. sInstance stays set until the end because code run on
// the way, such as InvalidateWindowScreen, finds the manager through it.
TWindowManager::~TWindowManager()
{
    mMouseListeners.clear();
    while (!mModalStack.empty())
        _PopModal();
    ClearDestroyedWindows();
    for (TMessage* message : mMessages)
        delete message;
    mMessages.clear();
    sInstance = nullptr;
}

TWindowManager* TWindowManager::GetInstance()
{
    return sInstance;
}

void TWindowManager::AttachWindowScript(TWindowManagerScript* script)
{
    mScript = script;
    if (!script)
        return;
    LPCD::Register(script->GetState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
    // A modal window pushed before the script was attached has not been announced to it, so the
    // current top is handed over now.
    if (TModalWindow* top = GetTopModalWindow())
        script->PushWindow(top);
    if (TWindowHost* host = TWindowHost::GetInstance())
        host->AdoptTask(script);
}

bool TWindowManager::EnableStringTable(bool enable)
{
    return mScript ? mScript->EnableStringTable(enable) : false;
}

bool TWindowManager::StringTableEnabled() const
{
    return mScript && mScript->StringTableEnabled();
}

TModalWindow* TWindowManager::GetTopModalWindow() const
{
    return mModalStack.empty() ? nullptr : mModalStack.back();
}

void TWindowManager::PushModal(TModalWindow* modal)
{
    if (!modal)
        return;
    mMouseWindow = nullptr;
    std::vector<TWindow*> listeners;
    // The list is emptied before anyone is told, so a handler that adds or removes listeners
    // changes the new list and not the one being walked.
    listeners.swap(mMouseListeners);
    for (TWindow* listener : listeners)
        listener->OnMouseLeave();
    // Must be read before the push, or the new window would be taken for its own predecessor.
    TModalWindow* previous = GetTopModalWindow();
    mModalStack.push_back(modal);
    // Each modal window becomes a child of the one it covers, a chain that PopModal and
    // OnDestroyWindow climb through GetParent. The covered window's clock stands still until
    // PopModal starts it again.
    if (previous) {
        previous->AdoptChild(modal, false);
        previous->GetClock()->Pause();
    }
    SetFocus(modal);
    if (mScript)
        mScript->NewModalWindow(modal);
    modal->OnNewParent();
    TWindow* parent = modal->GetParent();
    // Width 0 stands for no size yet, and the window then takes both dimensions of its parent. The
    // test follows OnNewParent, so a width set there is kept.
    if (modal->GetWindowWidth() == 0 && parent)
        modal->SetWindowSize(parent->GetWindowWidth(), parent->GetWindowHeight());
    InvalidateScreen();
}

// Needs a stack that is not empty, as back() has no meaning otherwise; both callers check first.
void TWindowManager::_PopModal()
{
    TModalWindow* top = mModalStack.back();
    if (TWindow* parent = top->GetParent())
        parent->OrphanChild(top);
    // This only queues the window, so top can still be used below and by PopModal after this
    // returns. The deletion comes with ClearDestroyedWindows.
    SafeDestroyWindow(top);
    mModalStack.pop_back();
    top->DestroyTasks();
    TModalWindow* uncovered = GetTopModalWindow();
    if (mScript)
        mScript->NewModalWindow(uncovered);
    if (uncovered)
        SetFocus(uncovered);
    // The walk starts at the children, so the popped window itself is not told.
    TModalPoppedSpider spider;
    top->ForEachChild(&spider);
    InvalidateScreen();
    // DrawLayer looks at this flag to stop walking a stack that has changed under it.
    mStackChanged = true;
}

bool TWindowManager::IsModalMatch(TWindow* window, str const& name) const
{
    return window->GetName() == name || window->GetWindowIdText() == name;
}

// Looks for the name before popping anything, so an unknown name leaves the stack whole. With A,
// B, C stacked, popping "B" removes C and then B, and A is on top again.
void TWindowManager::PopModal(str const& name)
{
    mMouseWindow = nullptr;
    TWindow* match = GetTopModalWindow();
    while (match && !IsModalMatch(match, name))
        match = match->GetParent();
    if (match) {
        while (!mModalStack.empty()) {
            TModalWindow* popped = mModalStack.back();
            _PopModal();
            if (IsModalMatch(popped, name))
                break;
        }
    }
    // Runs even when nothing matched; the top window's clock is then simply told to start again.
    if (TModalWindow* top = GetTopModalWindow())
        top->GetClock()->Start();
}

void TWindowManager::SetFocus(TWindow* window)
{
    TWindow* previous = mFocus;
    // Set before the window is told, so its handler already sees the new focus and may move it on.
    // Null leaves nothing focused.
    mFocus = window;
    if (window)
        window->OnSetFocus(previous);
}

void TWindowManager::AddMouseListener(TWindow* window)
{
    // A window is listed at most once, so the single erase in RemoveMouseListener is enough to
    // take it out.
    if (!IsMouseListener(window))
        mMouseListeners.push_back(window);
}

void TWindowManager::RemoveMouseListener(TWindow* window)
{
    auto found = std::find(mMouseListeners.begin(), mMouseListeners.end(), window);
    if (found != mMouseListeners.end())
        mMouseListeners.erase(found);
}

bool TWindowManager::IsMouseListener(TWindow* window) const
{
    return Contains(mMouseListeners, window);
}

bool TWindowManager::OnMouseHover(TWindow*, TPoint const&)
{
    return false;
}

void TWindowManager::PostWindowMessage(TMessage* message)
{
    mMessages.push_back(message);
}

void TWindowManager::DispatchMessages()
{
    while (!mMessages.empty()) {
        TMessage* message = mMessages.front();
        // Taken off the queue before dispatch, since handlers may post messages or destroy
        // windows, which walks this queue. Messages posted meanwhile are dispatched in the same
        // run.
        mMessages.pop_front();
        DispatchWindowMessage(message);
    }
}

void TWindowManager::DispatchWindowMessage(TMessage* message)
{
    // Type and target are read from the content, but the outer message is the one that travels and
    // is deleted. This method takes ownership of it.
    TMessage* content = message->GetContent();
    if (content->mType == TMessage::kQuitNow) {
        delete message;
        if (TWindowHost* host = TWindowHost::GetInstance())
            host->Exit(0);
        return;
    }
    // The message's own target comes first, then the focus window, then the top modal window. With
    // none of these it is deleted.
    TWindow* target = content->mTarget;
    if (!target)
        target = mFocus ? mFocus : GetTopModalWindow();
    if (target)
        target->SendWindowMessage(message);
    else
        delete message;
}

void TWindowManager::OnScriptMessage(TMessage* message, TLuaFunction* function)
{
    if (mScript)
        mScript->OnMessage(message, function);
    else
        delete message;
}

// A handler may ask for the destruction of a window that is still running code, so the window is
// only detached and queued here.
void TWindowManager::SafeDestroyWindow(TWindow* window)
{
    if (!window)
        return;
    mMouseWindow = nullptr;
    if (TWindow* parent = window->GetParent())
        parent->OrphanChild(window);
    // Queued once however often it is asked for; a second entry would mean a second delete.
    if (!Contains(mDestroyList, window))
        mDestroyList.push_back(window);
    // Waiting messages aimed at the window or at something inside it lose their target. They are
    // still delivered, to the focus or the top modal window.
    for (TMessage* message : mMessages) {
        TMessage* content = message->GetContent();
        if (Encloses(window, content->mTarget))
            content->mTarget = nullptr;
    }
    mMouseListeners.erase(std::remove(mMouseListeners.begin(), mMouseListeners.end(), window),
                          mMouseListeners.end());
}

void TWindowManager::ClearDestroyedWindows()
{
    if (mDestroyList.empty())
        return;
    mMouseWindow = nullptr;
    while (!mDestroyList.empty()) {
        // Removed from the list before the delete, and the front is read afresh each time, because
        // OnDestroyWindow erases from the same list and would upset an iterator.
        TWindow* window = mDestroyList.front();
        mDestroyList.erase(mDestroyList.begin());
        delete window;
    }
    InvalidateScreen();
}

// Whatever still points at the window forgets it, so no pointer outlives it.
void TWindowManager::OnDestroyWindow(TWindow* window)
{
    mMouseWindow = nullptr;
    if (mFocus == window)
        mFocus = nullptr;
    RemoveMouseListener(window);
    // Climbs the chain of modal windows from the top and stops at the first ancestor that is not
    // modal.
    for (TWindow* modal = GetTopModalWindow(); modal; modal = modal->GetParent()) {
        TModalWindow* ancestor = modal->GetCast<TModalWindow>();
        if (!ancestor)
            break;
        if (ancestor->GetDefaultFocus() == window)
            ancestor->SetDefaultFocus(nullptr);
    }
    // Only an exact target is cleared here, while SafeDestroyWindow also covers the window's
    // descendants.
    for (TMessage* message : mMessages) {
        TMessage* content = message->GetContent();
        if (content->mTarget == window)
            content->mTarget = nullptr;
    }
    mDestroyList.erase(std::remove(mDestroyList.begin(), mDestroyList.end(), window), mDestroyList.end());
    mModalStack.erase(std::remove(mModalStack.begin(), mModalStack.end(), window), mModalStack.end());
    if (mScreen == window)
        mScreen = nullptr;
    if (mScript)
        mScript->OnWindowDestroyed(window);
}
