// The overlay text the renderer draws, as laid-out text.
#include "text/textoverlay.h"

#include "text/textgraphic.h"

// Passes each call on to one text graphic, which is drawn to the screen at scale 1 and full alpha.
TTextOverlay::TTextOverlay(unsigned width, unsigned height, unsigned size, TColor const& colour)
    : mGraphic(TTextGraphic::Create("", width, height, 0, nullptr, size, colour))
{
}

TTextOverlay::~TTextOverlay()
{
    // The graphic's destructor is private, so Destroy has to end it.
    mGraphic->Destroy();
}

void TTextOverlay::SetText(str text)
{
    mGraphic->SetText(text);
}

void TTextOverlay::Draw(TRect const& box)
{
    mGraphic->Draw(box, 1.0f, 0, 1.0f, nullptr);
}
