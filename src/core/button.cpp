// Button identity.
#include "core/button.h"

// Registers TButton's factory on the first ClassId call; IsKindOf then matches that id or defers
// to TWindow.
void* TButtonDynamicCreate()
{
    return static_cast<TWindow*>(new TButton);
}

intptr_t TButton::ClassId()
{
    static intptr_t const id = RegisterFactory(&TButtonDynamicCreate);
    return id;
}

bool TButton::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}
