// FreeType rendering of DejaVu text and colour emoji.
#include "textpainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// Turns UTF-8 strings into canvases through FreeType and paints them with gradient, outline and
// shadow. The free functions fetch the calling thread's painter, which opens each face on first
// use and keeps it until the thread ends. Text is decoded to code points, rendered glyph by glyph
// into a coverage mask, then coloured and composed by PaintText. A missing font or glyph raises no
// error: it yields an empty image and no advance, so the text simply lacks it. Pixels are written
// with colour premultiplied by alpha.
char const kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu/";
char const kEmojiFile[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The mask grown by radius: a two-pass chamfer distance to the covered pixels, so the cost does
// not grow with the radius.
TCanvas Dilated(TCanvas const& mask, float radius)
{
    const int w = mask.Width(), h = mask.Height();
    std::vector<float> distance(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = mask.At(x, y).a;
            // Pixels at least half covered count as inside and start at zero or just below; the
            // rest start at a value larger than any real distance.
            distance[static_cast<size_t>(y) * w + x] = a >= 0.5f ? 0.5f - a : 1e6f;
        }
    const float diagonal = 1.41421356f;
    auto relax = [&](int x, int y, int dx, int dy, float step) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
            return;
        float& d = distance[static_cast<size_t>(y) * w + x];
        // A neighbour's negative value is raised to 0 first, so that a step away from a covered
        // pixel costs its full length.
        d = std::min(d, std::max(0.0f, distance[static_cast<size_t>(ny) * w + nx]) + step);
    };
    // This pass carries distances right and down, reading neighbours already visited. The reverse
    // pass carries them left and up, and both scan directions must stay as they are for distances
    // to cross the whole canvas.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 1);
            relax(x, y, 0, -1, 1);
            relax(x, y, -1, -1, diagonal);
            relax(x, y, 1, -1, diagonal);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 1);
            relax(x, y, 0, 1, 1);
            relax(x, y, 1, 1, diagonal);
            relax(x, y, -1, 1, diagonal);
        }
    TCanvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = distance[static_cast<size_t>(y) * w + x];
            // The half pixel gives the grown edge a one-pixel ramp: with radius 2, distance 1 is
            // solid, 2 is half covered and 3 is clear. Taking the larger of this and the mask
            // keeps the original soft edges.
            const float a = std::max(mask.At(x, y).a, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
            out.At(x, y) = TColour{a, a, a, a};
        }
    return out;
}

}  // namespace

// Open faces by the name passed to FaceFor. A null entry records a font that failed to open.
struct TTextPainter::TFaces {
    std::map<std::string, FT_Face> faces;
};

TTextPainter& TTextPainter::ForThisThread()
{
    // Created on a thread's first call and destroyed when that thread exits, so the reference must
    // not be handed to another thread. The constructor is private, which is why new is used here
    // and not make_unique.
    thread_local std::unique_ptr<TTextPainter> painter(new TTextPainter());
    return *painter;
}

TTextPainter::TTextPainter() : mFaces(new TFaces)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    mLibrary = library;
}

TTextPainter::~TTextPainter()
{
    // Faces belong to the library, so they are closed before it is shut down.
    for (auto& entry : mFaces->faces)
        FT_Done_Face(entry.second);
    delete mFaces;
    FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

void* TTextPainter::FaceFor(char const* face)
{
    auto found = mFaces->faces.find(face);
    if (found != mFaces->faces.end())
        return found->second;
    // The name "emoji" selects the colour font; any other name is taken as a file name in the
    // DejaVu folder.
    const std::string path = std::string(face) == "emoji" ? kEmojiFile : std::string(kDejaVuFolder) + face;
    FT_Face handle = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(mLibrary), path.c_str(), 0, &handle) != 0)
        handle = nullptr;
    // Failures are cached as well, so a missing file is tried once per thread and later calls get
    // null straight away.
    mFaces->faces[face] = handle;
    return handle;
}

// Scales the face's design units to pixels. FreeType gives the descender as a negative number,
// hence the sign change: -512 of 2048 units at size 24 becomes 6. Without a face both results are
// 0.
void TTextPainter::Metrics(char const* face, float size, float* ascender, float* descender)
{
    FT_Face handle = static_cast<FT_Face>(FaceFor(face));
    *ascender = *descender = 0;
    if (!handle)
        return;
    *ascender = size * handle->ascender / handle->units_per_EM;
    *descender = -size * handle->descender / handle->units_per_EM;
}

TGlyphImage TTextPainter::Glyph(char const* face, float size, unsigned codepoint)
{
    TGlyphImage glyph;
    FT_Face handle = static_cast<FT_Face>(FaceFor(face));
    if (!handle)
        return glyph;
    // FreeType takes sizes in 64ths of a point, so 24 becomes 1536. At 72 dots per inch a point
    // equals a pixel.
    FT_Set_Char_Size(handle, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    const FT_UInt index = FT_Get_Char_Index(handle, codepoint);
    // Index 0 means the face has no glyph for the code point; the result then keeps found false
    // and advance 0.
    if (index == 0 || FT_Load_Glyph(handle, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        return glyph;
    FT_GlyphSlot slot = handle->glyph;
    FT_Bitmap const& bitmap = slot->bitmap;
    glyph.image = TCanvas(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // Rows are pitch bytes apart, which may be more than the width.
            const float a = bitmap.buffer[y * bitmap.pitch + x] / 255.0f;
            glyph.image.At(x, y) = TColour{a, a, a, a};
        }
    // The slot is reused by the next glyph loaded from this face, so everything needed is copied
    // out now.
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = slot->advance.x / 64.0f;
    glyph.found = true;
    return glyph;
}

std::u32string DecodeUtf8(std::string const& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The lead byte gives the length and its low bits start the code; each following byte adds
        // six more. E2 82 AC starts as 2 and ends as 20AC.
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // The bounds test stops a sequence cut off by the end of the string from reading past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

TCanvas TTextPainter::TextMask(std::string const& utf8, char const* face, float size)
{
    float ascender, descender;
    Metrics(face, size, &ascender, &descender);
    std::vector<TGlyphImage> glyphs;
    float width = 0;
    // Glyphs are rendered before the canvas exists, because its width is the sum of their
    // advances.
    for (char32_t code : DecodeUtf8(utf8)) {
        glyphs.push_back(Glyph(face, size, code));
        width += glyphs.back().advance;
    }
    // The 2 extra pixels leave a one-pixel border, matched by the pen starting at 1 and the
    // baseline being moved down by 1.
    TCanvas mask(static_cast<int>(std::ceil(width)) + 2, static_cast<int>(std::ceil(ascender + descender)) + 2);
    float pen = 1;
    const int baseline = static_cast<int>(std::lround(ascender)) + 1;
    for (TGlyphImage const& g : glyphs) {
        const int left = static_cast<int>(std::lround(pen)) + g.left, top = baseline - g.top;
        for (int y = 0; y < g.image.Height(); ++y)
            for (int x = 0; x < g.image.Width(); ++x) {
                const int tx = left + x, ty = top + y;
                // Parts of a glyph that reach outside the line box are cut off.
                if (tx < 0 || ty < 0 || tx >= mask.Width() || ty >= mask.Height())
                    continue;
                TColour& d = mask.At(tx, ty);
                // Where neighbouring glyphs overlap, coverage is added and capped at 1, so a later
                // glyph does not erase an earlier one.
                const float a = std::min(1.0f, d.a + g.image.At(x, y).a);
                d = TColour{a, a, a, a};
            }
        // The pen keeps its fraction and is rounded per glyph only for placement, so rounding
        // errors do not build up along the line.
        pen += g.advance;
    }
    return mask;
}

TCanvas TTextPainter::Emoji(std::string const& utf8, int size)
{
    FT_Face handle = static_cast<FT_Face>(FaceFor("emoji"));
    const std::u32string codes = DecodeUtf8(utf8);
    if (!handle || codes.empty() || handle->num_fixed_sizes == 0)
        return TCanvas();
    // The font holds ready-made bitmaps, not outlines, so its first fixed size is selected and the
    // picture is scaled afterwards.
    FT_Select_Size(handle, 0);
    // Only the first code point is used; joined sequences and modifiers are ignored.
    const FT_UInt index = FT_Get_Char_Index(handle, codes[0]);
    if (index == 0 || FT_Load_Glyph(handle, index, FT_LOAD_COLOR) != 0)
        return TCanvas();
    FT_Bitmap const& bitmap = handle->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        return TCanvas();
    TCanvas source(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) {
            const unsigned char* p = bitmap.buffer + y * bitmap.pitch + x * 4;  // premultiplied BGRA
            // The channels are reordered from BGRA, and the colour stays premultiplied.
            source.At(x, y) = TColour{p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
        }
    TCanvas out(size, size);
    // The longer side is fitted to size and the other is centred. A 136 by 128 bitmap at size 88
    // scales by 0.647 to 88 by about 83, with about 2.6 pixels above and below.
    const float scale = static_cast<float>(size) / std::max(source.Width(), source.Height());
    out.Draw(source, (size - source.Width() * scale) / 2, (size - source.Height() * scale) / 2, scale);
    return out;
}

float TextWidth(std::string const& text, TTextStyle const& style)
{
    TTextPainter& painter = TTextPainter::ForThisThread();
    float width = 0;
    for (char32_t code : DecodeUtf8(text))
        width += painter.Glyph(style.face, style.size, code).advance;
    return width + 2 * style.outline + style.shadow;
}

TTextStyle FitText(std::string const& text, TTextStyle style, float width)
{
    // Each step takes off 6 percent of the size, while outline and shadow keep theirs. The loop
    // stops once the size is 6 or less, so very long text can still be wider than asked.
    while (style.size > 6 && TextWidth(text, style) > width)
        style.size *= 0.94f;
    return style;
}

void PaintText(TCanvas& canvas, std::string const& text, TTextStyle const& style, float x, float y, EAlign align)
{
    TCanvas mask = TTextPainter::ForThisThread().TextMask(text, style.face, style.size);
    // Room for the outline to grow on every side, plus one pixel for its soft edge.
    const int pad = static_cast<int>(std::ceil(style.outline)) + 1;
    TCanvas padded(mask.Width() + 2 * pad, mask.Height() + 2 * pad);
    padded.Draw(mask, static_cast<float>(pad), static_cast<float>(pad));
    TCanvas fill(padded.Width(), padded.Height());
    const float h = static_cast<float>(padded.Height());
    for (int j = 0; j < padded.Height(); ++j)
        for (int i = 0; i < padded.Width(); ++i) {
            // The gradient runs over the text's own rows, without the padding, so a thicker
            // outline does not shift the colours.
            const TColour c = Mix(style.top, style.bottom, (j - pad) / std::max(1.0f, h - 2 * pad));
            const float a = padded.At(i, j).a * c.a;
            fill.At(i, j) = TColour{c.r * a, c.g * a, c.b * a, a};
        }
    TCanvas shape(padded.Width(), padded.Height());
    // The outline covers the letters' inside too, so it has to be laid down before the fill.
    if (style.outline > 0) {
        TCanvas ring = Dilated(padded, style.outline);
        for (int j = 0; j < ring.Height(); ++j)
            for (int i = 0; i < ring.Width(); ++i)
                shape.Blend(i, j, style.outlineColour, ring.At(i, j).a);
    }
    shape.Draw(fill, 0, 0);
    // Left and right alignment ignore the padding, so the outline hangs over x. With a 50-pixel
    // mask, pad 3 and x 100, left alignment starts the mask at 100 and right alignment ends it
    // there.
    float left = x - pad;
    if (align == EAlign::kCentre)
        left = x - shape.Width() / 2.0f;
    else if (align == EAlign::kRight)
        left = x - shape.Width() + pad;
    const float top = y - shape.Height() / 2.0f;
    if (style.shadow > 0)
        canvas.DrawShadow(shape, std::round(left + style.shadow), std::round(top + style.shadow), 1.0f,
                          static_cast<int>(std::ceil(style.shadow)), style.shadowColour);
    // Rounding to whole pixels keeps the letters from being blurred by resampling.
    canvas.Draw(shape, std::round(left), std::round(top));
}
