// The overlay text the renderer draws, as laid-out text.
#pragma once

#include "core/color.h"
#include "graphics/overlaytext.h"

// Lets the renderer show text through its overlay interface while a text graphic does the layout.
class TTextGraphic;

class TTextOverlay : public TOverlayText {
public:
    TTextOverlay(unsigned width, unsigned height, unsigned size, TColor const& colour);
    ~TTextOverlay() override;
    TTextOverlay(TTextOverlay const&) = delete;
    TTextOverlay& operator=(TTextOverlay const&) = delete;

    void SetText(str text) override;
    void Draw(TRect const& box) override;

private:
    // Owned: made in the constructor and destroyed with the overlay, hence no copying.
    TTextGraphic* mGraphic;
};
