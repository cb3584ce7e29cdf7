// Buttons, in the form the modal windows need: class identity, the default flag and the command.
#pragma once

#include "core/window.h"

void* TButtonDynamicCreate();

class TButton : public TWindow {
public:
    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TButton"; }
    bool IsKindOf(intptr_t classId) const override;

    bool IsDefault() const { return mDefault; }
    void SetDefault(bool on) { mDefault = on; }
    // Runs the button's command; true when the command took the button away.
    virtual bool DoCommand() { return false; }

private:
    bool mDefault = false;
};
