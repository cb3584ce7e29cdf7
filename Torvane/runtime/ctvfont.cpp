// Bitmap fonts: UTF-8 decoding, the two layout passes into the font's own vertex buffer, and drawing.
#include "Torvane/runtime/ctvfont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"

namespace {

constexpr unsigned kLineEnd = 10;
constexpr unsigned kFirstCapacity = 128;

// Reads one character at p; false at the end of the text, also for a character cut short.
// Stray continuation bytes become 0xFF00 plus the byte; four-byte characters lie above 0xFFFF.
bool NextCharacter(unsigned char const*& p, unsigned& code)
{
    // The lead byte gives the number of continuation bytes, each of which adds six bits: C3 A9
    // starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    const unsigned lead = *p;
    if (lead == 0)
        return false;
    unsigned extra = 0;
    if (lead < 0x80)
        code = lead;
    else if (lead < 0xC0)
        code = 0xFF00 + lead;
    else if (lead < 0xE0)
        extra = 1, code = lead & 0x1F;
    else if (lead < 0xF0)
        extra = 2, code = lead & 0x0F;
    else
        extra = 3, code = lead & 0x07;
    ++p;
    for (unsigned i = 0; i < extra; ++i, ++p) {
        // p stays on the terminating zero, so a character cut short cannot lead the caller past
        // the end of the text.
        if (*p == 0)
            return false;
        code = code << 6 | (*p & 0x3F);
    }
    return true;
}

// Line ends count too, because the glyph list has one entry for each decoded character and not
// just for the drawn ones.
unsigned CharacterCount(char const* text)
{
    unsigned n = 0, code = 0;
    for (auto p = reinterpret_cast<unsigned char const*>(text); NextCharacter(p, code);)
        ++n;
    return n;
}

// Layout sizes are kept as whole units; negative or absurd sums from a broken file stay in range.
unsigned WholeUnits(float v) { return v > 0 ? unsigned(std::min(v, 4.0e9f)) : 0u; }

void SetCorner(TTransformedLitVert& v, float x, float y, float u, float t)
{
    v.position = TVec3(x, y, 0.5f);
    v.rhw = 0.5f;
    v.uv = TVec2(u, t);
}

}  // namespace

CTVFont::CTVFont() { AllocateBuffer(kFirstCapacity); }

CTVFont::~CTVFont() { FreeFontInfo(); }

void CTVFont::Create(str file)
{
    if (file == mName)
        return;
    if (mName.length() != 0)
        FreeFontInfo();
    // The name is kept even when loading fails, and mNativeSize then keeps its former value.
    mName = file;
    mInfo = AcquireFontInfo(file);
    if (mInfo)
        mNativeSize = mInfo->nativeSize;
}

void CTVFont::FreeFontInfo()
{
    ReleaseFontInfo(mInfo);
    mInfo = nullptr;
    // The entries point into the table just released, so they must not outlive it.
    std::fill(mTextGlyphs.begin(), mTextGlyphs.end(), nullptr);
}

// Grows the buffers and never shrinks them. At the limit of 16383 glyphs the last quad ends at
// vertex 4 * 16383 - 1 = 65531, which still fits an unsigned short.
void CTVFont::AllocateBuffer(unsigned n)
{
    n = std::min(n, kMostCharacters);
    if (n <= mCapacity)
        return;
    mIndices.resize(6 * size_t(n) + 1);
    mVertices.resize(4 * size_t(n) + 1);
    mTextGlyphs.assign(n, nullptr);
    // Only the new quads are filled in, since resize keeps the old ones. Quad 2 has base 8 and the
    // triangles 8, 9, 10 and 8, 10, 11, matching the corner order BuildQuads writes.
    for (unsigned k = mCapacity; k < n; ++k) {
        const unsigned short base = static_cast<unsigned short>(4 * k);
        const unsigned short quad[6] = {base, static_cast<unsigned short>(base + 1),
                                        static_cast<unsigned short>(base + 2), base,
                                        static_cast<unsigned short>(base + 2),
                                        static_cast<unsigned short>(base + 3)};
        std::copy(quad, quad + 6, &mIndices[6 * size_t(k)]);
        // Colour is set here and in SetColor only. BuildQuads writes just position, rhw and uv, so
        // a vertex left out here would have no text colour.
        for (unsigned c = 0; c < 4; ++c)
            mVertices[4 * size_t(k) + c].diffuse = mVertices[4 * size_t(k) + c].specular = mColour;
    }
    mCapacity = n;
}

void CTVFont::SetText(char const* t)
{
    if (!t) {
        mHasText = false;
        mText.clear();
        return;
    }
    if (mHasText && mText == t)
        return;
    mHasText = true;
    mText = t;
    // The buffers must have grown before the layout, because both passes stop at mCapacity.
    const unsigned n = CharacterCount(t);
    if (n > mCapacity)
        AllocateBuffer(n);
    // With a callback set, Draw lays the text out afresh each time, so doing it here would be
    // wasted.
    if (!HasCallback())
        UpdateTextData();
}

void CTVFont::Relayout()
{
    if (!HasCallback())
        UpdateTextData();
}

void CTVFont::SetBounds(TRect const& r)
{
    if (r == mBounds)
        return;
    mBounds = r;
    Relayout();
}

void CTVFont::SetFontSize(unsigned size)
{
    if (size == mFontSize)
        return;
    mFontSize = size;
    Relayout();
}

void CTVFont::SetAlignment(unsigned alignment)
{
    if (alignment == mAlignment)
        return;
    mAlignment = alignment;
    Relayout();
}

// Colour does not affect the layout, so the vertices are recoloured in place without a Relayout.
void CTVFont::SetColor(TColor32 const& colour)
{
    if (colour == mColour)
        return;
    mColour = colour;
    for (TTransformedLitVert& v : mVertices)
        v.diffuse = colour;
}

void CTVFont::SetOnCharSetup(CTVCharSetup fn, void* data)
{
    mOnCharSetup = fn;
    // Both callbacks share this one pointer: whichever setter is called last decides the data
    // passed to both.
    mCallbackData = data;
}

void CTVFont::SetOnCharDraw(CTVCharDraw fn, void* data)
{
    mOnCharDraw = fn;
    mCallbackData = data;
}

void CTVFont::GetCharInfo(unsigned short code, CTVChar& out) const
{
    if (!mInfo)
        return;
    auto found = mInfo->glyphs.find(code);
    if (found != mInfo->glyphs.end())
        out = found->second;
}

// First layout pass. The pen runs in the font's native units and is scaled only when a line ends.
// Each line end raises mTextHeight, and the widest line sets mTextWidth, so UpdateTextData must
// reset both beforehand.
std::vector<float> CTVFont::MeasureLines(float scale)
{
    std::vector<float> starts;
    const float boundsWidth = float(mBounds.left + mBounds.right);
    float penX = 0;
    unsigned index = 0, code = 0;
    auto p = reinterpret_cast<unsigned char const*>(mText.c_str());
    auto endLine = [&] {
        const float w = penX * scale;
        mTextWidth = std::max(mTextWidth, WholeUnits(w));
        // Centring wins when both horizontal flags are set, and with neither the line starts at
        // the left edge.
        if (mAlignment & kCentreX)
            starts.push_back((boundsWidth - w) * 0.5f);
        else if (mAlignment & kRight)
            starts.push_back(float(mBounds.right) - w);
        else
            starts.push_back(float(mBounds.left));
    };
    for (; index < mCapacity && NextCharacter(p, code); ++index) {
        mTextGlyphs[index] = nullptr;
        if (code == kLineEnd) {
            endLine();
            penX = 0;
            mTextHeight += mFontSize;
            continue;
        }
        // Codes above 0xFFFF are turned away before the cast, which would otherwise make 0x1F600
        // look up 0xF600.
        auto found = code <= 0xFFFF ? mInfo->glyphs.find(uint16_t(code)) : mInfo->glyphs.end();
        if (found == mInfo->glyphs.end())
            continue;
        mTextGlyphs[index] = &found->second;
        if (mOnCharSetup) {
            // The callback gets a copy because the table is shared between fonts. Only the copy's
            // xAdvance is used, and only for measuring; BuildQuads starts from the table's glyph
            // again.
            CTVChar copy = found->second;
            mOnCharSetup(copy, WholeUnits(penX), index, this, mCallbackData);
            penX += copy.xAdvance;
        } else {
            penX += found->second.xAdvance;
        }
    }
    // The last line has no line end of its own. This call also gives an empty text one start,
    // which BuildQuads reads unconditionally.
    endLine();
    return starts;
}

// Second layout pass, walking the text exactly as MeasureLines did so that index finds the glyph
// recorded for each character. Quads are packed: line ends and characters without a glyph take
// none.
void CTVFont::BuildQuads(std::vector<float> const& lineStarts, float startY, float scale)
{
    size_t line = 0;
    float penX = lineStarts[0], penY = startY;
    unsigned index = 0, code = 0;
    auto p = reinterpret_cast<unsigned char const*>(mText.c_str());
    for (; index < mCapacity && NextCharacter(p, code); ++index) {
        if (code == kLineEnd) {
            penX = lineStarts[std::min(++line, lineStarts.size() - 1)];
            penY += float(mFontSize);
            continue;
        }
        CTVChar const* g = mTextGlyphs[index];
        if (!g)
            continue;
        CTVChar shape = *g;
        // The pen goes in by reference, so a callback that moves it shifts the following
        // characters of the line as well. Changes to offsets, size and advance take effect, while
        // the texture coordinates below come from the table.
        if (mOnCharDraw)
            mOnCharDraw(shape, penX, penY, index, this, mCallbackData);
        const float x = penX + shape.xOffset * scale + GetXOffset();
        const float y = penY + shape.yOffset * scale + GetYOffset();
        const float w = shape.width * scale, h = shape.height * scale;
        TTransformedLitVert* v = &mVertices[4 * size_t(mQuadCount)];
        SetCorner(v[0], x, y, g->left, g->top);
        SetCorner(v[1], x, y + h, g->left, g->bottom);
        SetCorner(v[2], x + w, y + h, g->right, g->bottom);
        SetCorner(v[3], x + w, y, g->right, g->top);
        ++mQuadCount;
        penX += shape.xAdvance * scale;
    }
}

void CTVFont::UpdateTextData()
{
    if (!mInfo || !mInfo->page || !mHasText)
        return;
    // A font of native size 32 shown at size 16 has its advances, offsets and glyph sizes halved.
    const float scale = float(mFontSize) / float(mNativeSize);
    mTextHeight = mFontSize;
    mTextWidth = 0;
    mQuadCount = 0;
    const std::vector<float> starts = MeasureLines(scale);
    float startY = float(mBounds.top);
    // Needs the height MeasureLines has just summed up: two lines of size 20 between 0 and 100
    // make 40 and start at 30.
    if (mAlignment & kCentreY)
        startY = std::trunc(float(mBounds.top + mBounds.bottom) - float(mTextHeight)) * 0.5f;
    else if (mAlignment & kBottom)
        startY = float(mBounds.bottom) - float(mTextHeight);
    BuildQuads(starts, startY, scale);
}

void CTVFont::Draw()
{
    if (!mHasText || !mInfo || !mInfo->page)
        return;
    if (HasCallback())
        UpdateTextData();
    ChangeTexture(mInfo->page);
    ChangeBlendMode(mBlendMode);
    // Subtracts the smaller from the larger, since an unsigned difference would wrap. At native
    // size 32, sizes 30 to 34 use point filtering and others linear.
    const unsigned apart = mFontSize > mNativeSize ? mFontSize - mNativeSize : mNativeSize - mFontSize;
    ChangeFiltering(apart > 2 ? TRenderer::kFilterLinear : TRenderer::kFilterPoint);
    DrawBatch(mVertices.data(), mIndices.data(), 2 * mQuadCount);
}

void CTVFont::DrawString(unsigned short size, char const* text, TRect const& bounds, TColor32 colour,
                         unsigned alignment)
{
    // Dropping the text first makes the setters below skip their layout, so without callbacks the
    // text is laid out once, in SetText. Draw then finds nothing to do if text is null.
    SetText(nullptr);
    SetAlignment(alignment);
    SetColor(colour);
    SetBounds(bounds);
    SetFontSize(size);
    SetText(text);
    Draw();
}

void CTVFont::DrawStringFromLeft(unsigned short size, char const* text, TRect const& bounds, TColor32 colour)
{
    DrawString(size, text, bounds, colour, 0);
}
