// Modal windows: windows that take over input while on top of the modal stack, with the task
// list and clock of the windows inside them, a default focus window and the Enter key.
#pragma once

#include <set>

#include "core/clock.h"
#include "core/task.h"
#include "windows/window.h"

class TModalWindow : public TWindow {
public:
    TModalWindow();
    // Posts that the window closed, then deletes its tasks.
    ~TModalWindow() override;

    // Not made by id: the id is the address of this function.
    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TModalWindow"; }
    bool IsKindOf(intptr_t classId) const override;

    void AdoptTask(TTask* task);
    void DoModalProcess(TTask::ETaskContext context);
    void DestroyTasks();
    TClock* GetClock() { return &mClock; }

    TWindow* GetDefaultFocus() const { return mDefaultFocus; }
    // Null is allowed; a modal window holding the focus hands it on at once.
    void SetDefaultFocus(TWindow* window);
    // Keeps the set of descendants that are opaque and cover the screen, and the opaque flag with it.
    void SetOpaqueChild(TWindow* window, bool opaque);
    bool HasOpaqueChild(TWindow* window) const { return mOpaqueChildren.count(window) != 0; }

    // Starts the clock.
    bool OnNewParent() override;
    void PostChildrenInit(TWindowStyle& style) override;
    // A close message pops the modal windows down to the one it names.
    bool OnMessage(TMessage* message) override;
    // Enter runs the default button, else sends the default action.
    bool OnChar(char key) override;
    void OnSetFocus(TWindow* previous) override;

protected:
    TTaskList* mTasks;
    TWindow* mDefaultFocus = nullptr;
    std::set<TWindow*> mOpaqueChildren;
    TClock mClock;
};
