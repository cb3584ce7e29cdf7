// Drawing laid-out text through the glyph rasteriser, on the screen or into a texture.
#include <algorithm>
#include <cmath>

#include "graphics/renderer.h"
#include "text/minivecdraw.h"
#include "text/mvecfont.h"
#include "text/textdecode.h"
#include "text/textgraphic.h"
#include "text/texthost.h"

namespace {

// Draws the laid-out lines from the scroll position downwards, on the screen or into a texture.
// Draw hands the shared rasteriser the settings common to the pass, turns the box into target
// coordinates and works out the origin of each visible line. DrawRun then sets one run's colours,
// slant and outlines and walks a pen along its glyphs. Since the rasteriser keeps its settings
// between calls, DrawRun sets the slant and outline widths afresh for a run and clears them before
// the cursor and underline boxes.
int Truncate(float v)
{
    return int(std::fmax(-1.0e9f, std::fmin(1.0e9f, v)));
}

TColor ColourOf(float const* c)
{
    return TColor(c[0], c[1], c[2], c[3]);
}

} // namespace

void TTextGraphic::Draw(TRect const& box, float scale, int lineSpacing, float alpha, std::shared_ptr<TTexture> target)
{
    TTextHost* host = TTextHost::GetInstance();
    TKsMiniVecDraw* draw = host ? host->GetVecDraw() : nullptr;
    if (!draw || mLines.empty())
        return;
    draw->mCopyPixels = mCopyPixels;
    draw->mAccumulateAlpha = mAccumulateAlpha;
    draw->mRotCos = mRotCos;
    draw->mRotSin = mRotSin;
    TRect area = box;
    float viewportScale = 1;
    // Without a target the box is relative to the viewport, so the viewport's corner and the
    // host's scale are applied here; a texture takes the box as given.
    if (!target) {
        TRect viewport;
        TRenderer::GetInstance()->GetViewport(&viewport);
        area = TRect(box.left + viewport.left, box.top + viewport.top, box.right + viewport.left,
                     box.bottom + viewport.top);
        viewportScale = host->GetViewportScale();
        if (viewportScale != 1)
            scale *= viewportScale;
    }
    std::size_t first = std::size_t(std::max(0, int(mScroll)));
    if (first >= mLines.size() || scale <= 0)
        return;
    float top = mSpriteRender ? float(mAnchorY) / scale + mYOffset : float(mAnchorY) + scale * mYOffset;
    top -= (mScroll - float(first)) * float(mLines[first]->height);
    float height = float(area.bottom - area.top);
    for (std::size_t i = first; i < mLines.size(); ++i) {
        TTextLine const& line = *mLines[i];
        // A line starting below the box ends the loop, while a line wholly above it is skipped but
        // still moves top on.
        if (top * scale >= height)
            break;
        if ((top + float(line.height)) * scale > 0) {
            float x = float(area.left) + scale * line.xOffset + float(line.anchorX);
            // The rise is in quarters: 6 lowers the line by 1.5 units before scaling.
            float y = float(area.top) + (float(line.rise) / 4 + top) * scale;
            // Turns the line's origin about the rotation point, given relative to the area's
            // corner. With cosine 0 and sine 1 an offset of (10, 0) becomes (0, 10).
            if (mRotSin != 0) {
                float ox = float(area.left + mRotOriginX), oy = float(area.top + mRotOriginY);
                float dx = x - ox, dy = y - oy;
                x = ox + dx * mRotCos - dy * mRotSin;
                y = oy + dy * mRotCos + dx * mRotSin;
            }
            for (TTextRun const& run : line.runs)
                DrawRun(draw, run, x, y, scale, alpha, viewportScale, target);
        }
        top += float(lineSpacing + line.height);
    }
    draw->Stop();
}

void TTextGraphic::DrawRun(TKsMiniVecDraw* draw, TTextRun const& run, float x, float y, float scale, float alpha,
                           float viewportScale, std::shared_ptr<TTexture> const& target)
{
    // A run without characters, such as one with the default last of -2, is still drawn when it
    // carries the cursor.
    if (run.last < run.first && !run.cursor)
        return;
    bool hovered = run.linkId.length() > 0 && run.linkId == mHoverLink;
    TColor colour = ColourOf(hovered ? run.linkColor : run.color);
    draw->mItalic = run.italic;
    draw->mOutlineWidth[0] = draw->mOutlineWidth[1] = 0;
    // Bold is a thin outline in the text's own colour: size 16 at scale 1 and bold scale 1 gives a
    // width of 0.2.
    float bold = (run.bold || run.font->GetForceBold()) ? float(run.size) * scale * 0.0125f * run.font->GetBoldScale()
                                                        : 0;
    // Next free outline slot. An outline takes slot 0 and colour 255, which moves bold to slot 1
    // and colour 254; the outline is widened by bold so that it still shows around it.
    int k = 0;
    if (run.outlineSize > 0) {
        draw->mOutlineWidth[k++] = run.outlineSize + bold;
        draw->SetColor(255, ColourOf(run.outlineColor), alpha);
    }
    if (bold > 0) {
        draw->mOutlineWidth[k] = bold;
        draw->SetColor(255 - k, colour, alpha);
    }
    draw->mOutlineWidth[0] *= viewportScale;
    draw->mOutlineWidth[1] *= viewportScale;
    draw->Start(x, y, target);
    draw->SetColor(1, colour, alpha);

    float glyphScale = scale * run.scale;
    float pen = run.glyphPen * scale;
    // The pen stays fractional and is rounded only for each glyph drawn, so rounding errors do not
    // add up along the run.
    float penX = pen * mRotCos, penY = pen * mRotSin;
    int length = int(mText.length());
    char const* text = mText.c_str();
    for (int pos = run.first; pos <= run.last && pos < length;) {
        TDecodedChar c = DecodeTextChar(text, length, pos);
        // Zero bytes decoded would leave pos where it is and loop forever.
        if (c.bytes == 0)
            break;
        pos += c.bytes;
        int index = run.font->GetGlyphIndex(c.code);
        if (index < 0)
            continue;
        draw->mScaleX = glyphScale;
        draw->mScaleY = glyphScale * run.font->GetGlyphScaleY(index);
        draw->Draw(run.font->GetGlyphData(index), run.font->GetGlyphDataSize(index), RoundHalfAway(penX),
                   Truncate(penY));
        float advance = run.font->GetGlyphAdvance(index) * glyphScale;
        penX += advance * mRotCos;
        penY += advance * mRotSin;
    }
    draw->mItalic = 0;
    draw->mOutlineWidth[0] = draw->mOutlineWidth[1] = 0;
    if (run.cursor) {
        draw->mScaleX = 1;
        draw->mScaleY = glyphScale;
        // The cursor stands at the pen after the last glyph; the horizontal scale of 1 keeps it
        // equally wide at each text size.
        TKsMiniVecDraw::DrawBox(draw, 0, int(std::floor(-run.font->GetAscent() - 0.5f)), 3,
                                int(std::ceil(run.font->GetDescent() + 0.5f)), RoundHalfAway(penX), Truncate(penY));
    }
    if (run.underline && run.advance > 0) {
        // A box one unit wide is stretched to the run's whole advance.
        draw->mScaleX = glyphScale * run.advance;
        draw->mScaleY = 1;
        TKsMiniVecDraw::DrawBox(draw, 0, 8, 1, 11, RoundHalfAway(pen * mRotCos), Truncate(pen * mRotSin));
    }
}
