// Drawing the reel set: symbols as bent strips, dimmed when unlit, the flasher and the reel mask.
#include <algorithm>
#include <cmath>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/drawing.h"

namespace {

// The flasher fades in over the second quarter of its phase and out over the third.
float FlasherAlpha(float phase)
{
    if (phase > 1)
        return phase > 1.5f ? 0 : 2 * (1.5f - phase);
    return phase >= 0.5f ? 2 * (phase - 0.5f) : 0;
}

}  // namespace

void CTVReelSet::LayOutReelArea()
{
    TRect client;
    GetClientRect(&client);
    // The sides are drawn in by the largest bulge, so that UpdateXPosition can push the reel edges
    // outwards and still stay within the client area.
    mBend.left = std::trunc(float(client.left) + mMaxBend);
    mBend.right = std::trunc(float(client.right) - mMaxBend);
    mBend.top = std::trunc(float(client.top) + mBorder);
    mBend.bottom = std::trunc(float(client.bottom) - mBorder);
    mBend.maxBend = mMaxBend;
    LayOutArea(mBend.right - mBend.left, mBend.bottom - mBend.top);
    // Copied after LayOutArea has been given the new size, so the bend works with the same symbol
    // height as the strips.
    mBend.symbolHeight = mSymbolHeight;
}

void CTVReelSet::PaintStrips(CTVAnimation& animation, float frame, float top, unsigned strips, float xLeft,
                             float xRight, TColor const& colour)
{
    animation.SetColor(colour.r, colour.g, colour.b, colour.a);
    const float step = mSymbolHeight / float(mSymbolDetail);
    for (unsigned j = 0; j < strips; ++j) {
        // The lower edge of one strip and the upper edge of the next come from the same
        // expression, so bent strips meet without gaps. Of 8 strips, strip 2 shows the image from
        // 0.25 to 0.375 of its height.
        const float y0 = mBend.UpdateTop(top + step * float(j));
        const float y1 = mBend.UpdateTop(top + step * float(j + 1));
        const float f0 = float(j) / float(strips);
        const float f1 = float(j + 1) / float(strips);
        const float l0 = mBend.UpdateXPosition(xLeft, y0), r0 = mBend.UpdateXPosition(xRight, y0);
        const float l1 = mBend.UpdateXPosition(xLeft, y1), r1 = mBend.UpdateXPosition(xRight, y1);
        // Without a sideways bend the strip is a plain rectangle, as l0 equals l1 and r0 equals
        // r1, so two corners are enough.
        if (mMaxBend == 0)
            animation.PaintPatternSub(int(l0), int(y0), int(r1), int(y1), frame, 0, f0, 1, f1, 0, 0, 0, false,
                                      false);
        else
            animation.Paint(l0, y0, r0, y0, r1, y1, l1, y1, f0, 0, f1, 1, frame, 0, 0, 0, false, false);
    }
}

void CTVReelSet::PaintSymbol(CTVAnimation& animation, unsigned heightRows, float frame, int k, unsigned reel,
                             bool lit, float alphaOfDraw)
{
    const unsigned frames = animation.GetPatternCount();
    const float drawn = frames == 0 ? 0 : std::min(frame, float(frames - 1));
    // Rows count upwards from the bottom of the area, and a tall symbol reaches up from its
    // anchor. With bottom 300, symbol height 100 and no offset, a two-row symbol at k = 1 starts
    // at 0 and covers rows 1 and 2.
    const float top = mBend.bottom + mSpin[reel].offset - mSymbolHeight * float(int(heightRows) + k);
    const float xLeft = mBend.left + float(reel) * mSymbolWidth + mSeparatorWidth;
    const float xRight = mBend.left + float(reel + 1) * mSymbolWidth - mSeparatorWidth;
    // Unlit symbols lose 30 percent of their colour but keep their alpha, so they darken without
    // turning transparent.
    const float shade = lit ? 1.0f : 0.7f;
    PaintStrips(animation, drawn, top, heightRows * mSymbolDetail, xLeft, xRight,
                TColor(red * shade, green * shade, blue * shade, alphaOfDraw));
}

void CTVReelSet::PaintReelMask()
{
    // The mask is one symbol taller than the visible rows and starts half a symbol above them, so
    // it runs past both ends.
    const float top = mBend.top - mSymbolHeight / 2;
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        PaintStrips(mReelMask, 0, top, mSymbolDetail * (mVisible + 1), mBend.left + float(reel) * mSymbolWidth,
                    mBend.left + float(reel + 1) * mSymbolWidth, TColor(red, green, blue, alpha));
}

void CTVReelSet::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    // The bounds must be current before the next line reads them for the draw area.
    UpdateBounds();
    PushDrawArea(GetBounds());
    LayOutReelArea();
    for (unsigned reel = 0; reel < mReelCount; ++reel)
        for (int k = -int(mMaxSymbolHeight); k <= int(mVisible) + 1; ++k) {
            // Rows start below the view because a tall symbol anchored there can still reach into
            // it, and they go past the top for symbols sliding in. The signed 64-bit sum keeps a
            // negative k from wrapping.
            ReelItem const& item = Item(reel, (long long)mSpin[reel].top + k);
            // A tall symbol is painted once, from its anchor; its other cells are skipped here.
            if (!item.anchor || !IsSymbol(item.symbol) || item.symbol >= mAnimations.size())
                continue;
            CTVAnimation& animation = *mAnimations[item.symbol];
            const unsigned height = mSymbols[item.symbol].height;
            // A symbol with a single pattern has nothing to play, so its frame serves as the
            // flasher's phase: the symbol is painted at pattern 0 and the flasher over it, at half
            // alpha for 0.75 and full for 1.
            const bool flash = item.animating && animation.GetPatternCount() < 2 && FlasherHasImage();
            PaintSymbol(animation, height, flash ? 0 : item.frame, k, reel, item.lit, alpha);
            if (flash)
                PaintSymbol(mFlasher, height, 0, k, reel, item.lit, FlasherAlpha(item.frame));
        }
    if (mReelMask.GetImage())
        PaintReelMask();
    PopDrawArea();
}
