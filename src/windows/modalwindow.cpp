// Modal windows: tasks, clock, default focus, the opaque set and the Enter key.
#include "windows/modalwindow.h"

#include "windows/button.h"
#include "windows/message.h"
#include "windows/windowmanager.h"

namespace {

// Front to back, depth first: the last enabled default button in that order wins. A default
// button's own children are not searched.
class FindDefault : public TWindowSpider {
public:
    bool Process(TWindow* window) override
    {
        TButton* button = window->GetCast<TButton>();
        if (button && button->IsDefault() && button->IsEnabled()) {
            mFound = button;
            return false;
        }
        // The result of the nested walk is dropped, so a button found deeper down does not end the
        // walk at this level, and a later find replaces mFound.
        window->ForEachChild(this);
        return true;
    }

    TButton* mFound = nullptr;
};

}  // namespace

TModalWindow::TModalWindow() : mTasks(new TTaskList)
{
    mFlags |= kWindowModal | kWindowFocusable;
}

TModalWindow::~TModalWindow()
{
    // The manager may already be gone, in which case no message is posted. The text carries this
    // window's id, so receivers need no pointer to a window being destroyed.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PostWindowMessage(new TMessage(TMessage::kModalClosed, GetWindowIdText()));
    delete mTasks;
    mTasks = nullptr;
}

intptr_t TModalWindow::ClassId()
{
    return reinterpret_cast<intptr_t>(&TModalWindow::ClassId);
}

bool TModalWindow::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}

void TModalWindow::AdoptTask(TTask* task)
{
    if (mTasks)
        mTasks->AdoptTask(task);
}

void TModalWindow::DoModalProcess(TTask::ETaskContext context)
{
    if (mTasks)
        mTasks->DoAll(context);
}

void TModalWindow::DestroyTasks()
{
    if (mTasks)
        mTasks->DestroyAll();
}

void TModalWindow::SetDefaultFocus(TWindow* window)
{
    mDefaultFocus = window;
    TWindowManager* manager = TWindowManager::GetInstance();
    // The focus moves only when this window itself holds it; a focused child keeps it.
    if (manager && manager->GetFocus() == this)
        manager->SetFocus(window);
}

void TModalWindow::SetOpaqueChild(TWindow* window, bool opaque)
{
    if (opaque)
        mOpaqueChildren.insert(window);
    else
        mOpaqueChildren.erase(window);
    // The opaque flag follows the set, not the last call: with two opaque children, removing one
    // keeps the flag and removing the second clears it.
    if (mOpaqueChildren.empty())
        SetFlags(mFlags & ~kWindowOpaque);
    else
        SetFlags(mFlags | kWindowOpaque);
}

bool TModalWindow::OnNewParent()
{
    mClock.Start();
    return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style)
{
    FitToChildren();
    TWindow::PostChildrenInit(style);
}

bool TModalWindow::OnMessage(TMessage* message)
{
    // Other messages are reported as not handled. A close message counts as handled even without a
    // manager.
    if (message->mType != TMessage::kCloseWindow)
        return false;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->PopModal(message->mText);
    return true;
}

void TModalWindow::OnSetFocus(TWindow*)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // Focus given to the modal window is passed on to its default focus; without one it stays
    // here.
    if (mDefaultFocus && manager)
        manager->SetFocus(mDefaultFocus);
}

bool TModalWindow::OnChar(char key)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* focus = manager ? manager->GetFocus() : nullptr;
    if (key != TEvent::kEnter)
        return false;
    FindDefault search;
    ForEachChild(&search);
    // True means the command took the button away, so neither this window nor the focus is touched
    // afterwards. With no default button, or when DoCommand returns false, the default action is
    // sent to the focused window, or to this one when nothing has the focus.
    if (search.mFound && search.mFound->DoCommand())
        return true;
    TMessage* message = new TMessage(TMessage::kDefaultAction, "");
    (focus ? focus : this)->SendWindowMessage(message);
    return true;
}
