// Text-edit window identity.
#include "core/textedit.h"

// Registers the text-edit factory once, on the first ClassId call, and matches that id before
// asking the base class.
void* TTextEditDynamicCreate()
{
    return static_cast<TWindow*>(new TTextEdit);
}

intptr_t TTextEdit::ClassId()
{
    static intptr_t const id = RegisterFactory(&TTextEditDynamicCreate);
    return id;
}

bool TTextEdit::IsKindOf(intptr_t classId) const
{
    return classId == ClassId() || TWindow::IsKindOf(classId);
}
