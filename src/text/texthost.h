// What drawn text needs from the program that runs it: the shared font cache, the glyph
// rasteriser, the viewport's scale, and word that text went into a texture. The platform
// implements it and is the installed host while it lives.
#pragma once

#include "core/installed.h"

class TFontData;
class TKsMiniVecDraw;

class TTextHost : public TInstalled<TTextHost> {
public:
    virtual TFontData* GetFontData() const = 0;
    // Null before the first display set-up.
    virtual TKsMiniVecDraw* GetVecDraw() const = 0;
    virtual float GetViewportScale() const = 0;
    // Text was drawn into a texture's pixels: the screen is drawn again.
    virtual void InvalidateScreen() = 0;

protected:
    ~TTextHost() = default;
};
