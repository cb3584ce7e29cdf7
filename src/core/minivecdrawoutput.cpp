// The glyph rasteriser's output: the start position, targets and the flushing of line batches.
#include "core/minivecdraw.h"

#include <cmath>

bool TKsMiniVecDraw::Start(float x, float y, std::shared_ptr<TTexture> target)
{
    mOriginX = int(x);
    mOriginY = int(y);
    mPhaseX = int(std::trunc(4 * x)) % 4;
    mPhaseY = int(std::trunc(4 * y)) % 4;
    mTarget = target;
    return true;
}

void TKsMiniVecDraw::Stop()
{
    Flush();
}

void TKsMiniVecDraw::Flush()
{
    if (mPixels)
        FlushToPixelBuffer();
    mBatch.clear();
}
