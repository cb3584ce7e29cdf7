// Text-edit windows, in the form the engine needs so far: their class identity.
#pragma once

#include "core/window.h"

void* TTextEditDynamicCreate();

class TTextEdit : public TWindow {
public:
    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TTextEdit"; }
    bool IsKindOf(intptr_t classId) const override;
};
