// What the renderer and its back end need from the program that runs them: the frame's start
// and end on the system's window, the screen window's size, whether the drawn cursor shows, and
// the statistics overlay's text. The platform implements it and is the installed host while it
// lives.
#pragma once

#include "core/color.h"
#include "core/installed.h"

class TOverlayText;

class TRenderHost : public TInstalled<TRenderHost> {
public:
    virtual bool BeginFrame(bool copyFront) = 0;
    virtual void EndFrame(bool present) = 0;
    // The screen window's size; false without a screen window.
    virtual bool GetScreenSize(unsigned* width, unsigned* height) const = 0;
    virtual bool IsFullscreen() const = 0;
    // True while the program is in front, draws its own cursor and the mouse is over the content.
    virtual bool ShowsDrawnCursor() = 0;
    // A text in the given box size, font size and colour; the caller owns it.
    virtual TOverlayText* CreateOverlayText(unsigned width, unsigned height, unsigned size,
                                            TColor const& colour) = 0;

protected:
    ~TRenderHost() = default;
};
