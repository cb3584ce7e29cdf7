// A text the renderer draws over the frame, the statistics overlay's; the text layer makes it.
#pragma once

#include "core/rect.h"
#include "core/str.h"

class TOverlayText {
public:
    virtual ~TOverlayText() = default;
    virtual void SetText(str text) = 0;
    // On the screen at full scale and opacity.
    virtual void Draw(TRect const& box) = 0;
};
