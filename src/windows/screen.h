// The screen: the root modal window at the bottom of the stack, filling the frame behind the rest.
#pragma once

#include "core/color.h"
#include "windows/modalwindow.h"

class TScreen : public TModalWindow {
public:
    TScreen();

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "TScreen"; }
    bool IsKindOf(intptr_t classId) const override;

    // Fills the viewport with the fill colour while the screen is the top modal window, or always.
    void Draw() override;

    void SetFillColour(TColor const& colour) { mFillColour = colour; }
    void SetAlwaysFill(bool always) { mAlwaysFill = always; }
    void SetNoFill(bool never) { mNoFill = never; }

private:
    bool mAlwaysFill = false;
    bool mNoFill = false;
    TColor mFillColour;
};
