// Bitmap fonts: one glyph page per font, white glyphs (tinted when drawn) with an optional dark
// rim, and the ".fnt" description of every glyph.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/assetmanifest.h"
#include "jobs.h"
#include "textpainter.h"

namespace {

// Makes each bitmap font in one pass through MakeFont: it renders the glyphs, bakes in the rim,
// packs them on a page, then writes the description and the page image. A TPlaced carries one
// glyph through those steps; its x and y stay 0 until the packing sets them, and the page and the
// description both read them afterwards. The pad is kept with the glyph because the border it adds
// has to be taken off the offsets again.
struct TPlaced {
    unsigned code;
    TGlyphImage glyph;
    int pad;
    int x = 0, y = 0;
};

// The characters each font tries to hold: the 95 printable ASCII ones and 13 others, among them
// currency signs and accented letters.
std::vector<unsigned> Repertoire()
{
    std::vector<unsigned> codes;
    for (unsigned c = 32; c < 127; ++c)
        codes.push_back(c);
    for (unsigned c : {0xA2u, 0xA3u, 0xA9u, 0xAEu, 0xB0u, 0xD7u, 0xE9u, 0xE8u, 0xFCu, 0xF6u, 0xE4u, 0x20ACu, 0x2022u})
        codes.push_back(c);
    return codes;
}

// The glyph with its rim baked in: white inside, near-black rim.
TCanvas Rimmed(TCanvas const& glyph, int pad, float rim)
{
    // The canvas grows by pad on each side to make room for the rim.
    TCanvas out(glyph.Width() + 2 * pad, glyph.Height() + 2 * pad);
    if (rim > 0) {
        const int r = static_cast<int>(std::ceil(rim));
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                float best = 0;
                // Looks for the strongest glyph pixel within reach, so the rim follows the
                // letter's shape and keeps its soft edges.
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = x - pad + dx, sy = y - pad + dy;
                        if (sx < 0 || sy < 0 || sx >= glyph.Width() || sy >= glyph.Height())
                            continue;
                        // Fades the rim over its last pixel: with a rim of 2, an offset of 1.5
                        // counts fully, 2 counts half and 2.5 not at all.
                        const float edge = std::clamp(rim + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                        best = std::max(best, glyph.At(sx, sy).a * edge);
                    }
                out.Blend(x, y, Rgb(0x1A1208, 0.85f), best);
            }
    }
    // The glyph is drawn last so that its white covers the rim lying under it.
    out.Draw(glyph, static_cast<float>(pad), static_cast<float>(pad));
    return out;
}

void MakeFont(TOutput& out, manifest::Font const& font)
{
    TTextPainter& painter = TTextPainter::ForThisThread();
    float ascender, descender;
    painter.Metrics(font.face, 1.0f, &ascender, &descender);
    // The metrics are asked for at size 1, so this scales the font until ascender and descender
    // together fill font.size. With 0.9 and 0.3, a size of 48 gives an em of 40 and a baseline at
    // 36.
    const float em = font.size / (ascender + descender);
    const int baseline = static_cast<int>(std::lround(ascender * em));
    // The rim grows with the font but is at least 1 pixel: size 48 gives 2 and a pad of 3, size 20
    // gives 1 and a pad of 2. Without an outline the rim is 0 and the pad 1.
    const float rim = font.outline ? std::max(1.0f, font.size / 24.0f) : 0.0f;
    const int pad = static_cast<int>(std::ceil(rim)) + 1;

    std::vector<TPlaced> glyphs;
    for (unsigned code : Repertoire()) {
        TPlaced placed{code, painter.Glyph(font.face, em, code), pad};
        // Characters the face lacks are left out, so the count written below comes from the list
        // and not from Repertoire.
        if (!placed.glyph.found)
            continue;
        placed.glyph.image = Rimmed(placed.glyph.image, pad, rim);
        glyphs.push_back(std::move(placed));
    }
    // Shelf packing, one pixel apart.
    const int pageWidth = font.size > 40 ? 1024 : 512;
    int x = 1, y = 1, shelf = 0;
    for (TPlaced& g : glyphs) {
        // When a glyph would pass the right edge, a new shelf starts below the tallest glyph of
        // the current one.
        if (x + g.glyph.image.Width() + 1 > pageWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.glyph.image.Width() + 1;
        shelf = std::max(shelf, g.glyph.image.Height());
    }
    const int pageHeight = y + shelf + 1;
    if (pageHeight > manifest::kMaxSide)
        out.Error(std::string("glyph page too tall: ") + font.name);
    TCanvas page(pageWidth, pageHeight);
    for (TPlaced const& g : glyphs)
        page.Draw(g.glyph.image, static_cast<float>(g.x), static_cast<float>(g.y));

    std::string name = font.name;
    // The bare name between the last slash and the last dot: "fonts/title.fnt" gives "title". The
    // page image takes its name from it.
    const std::string base = name.substr(name.rfind('/') + 1, name.rfind('.') - name.rfind('/') - 1);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    text += "    <info face=\"" + std::string(font.face) + "\" size=\"" + std::to_string(font.size) +
            "\" spacing=\"0,0\"/>\n";
    text += "    <common lineHeight=\"" + std::to_string(font.size) + "\" base=\"" + std::to_string(baseline) +
            "\" scaleW=\"" + std::to_string(pageWidth) + "\" scaleH=\"" + std::to_string(pageHeight) + "\"/>\n";
    text += "    <pages>\n        <page id=\"0\" file=\"" + base + ".png\"/>\n    </pages>\n";
    text += "    <chars count=\"" + std::to_string(glyphs.size()) + "\">\n";
    for (TPlaced const& g : glyphs) {
        // Both offsets step back by the pad, so the letter itself stays where the painter put it.
        // With a baseline of 36, a top of 30 and a pad of 3, yoffset is 3. The advance is left
        // alone, so a rim does not spread the letters apart.
        const int xoffset = g.glyph.left - g.pad;
        const int yoffset = baseline - g.glyph.top - g.pad;
        text += "        <char id=\"" + std::to_string(g.code) + "\" x=\"" + std::to_string(g.x) + "\" y=\"" +
                std::to_string(g.y) + "\" width=\"" + std::to_string(g.glyph.image.Width()) + "\" height=\"" +
                std::to_string(g.glyph.image.Height()) + "\" xoffset=\"" + std::to_string(xoffset) +
                "\" yoffset=\"" + std::to_string(yoffset) + "\" xadvance=\"" +
                std::to_string(static_cast<int>(std::lround(g.glyph.advance))) + "\"/>\n";
    }
    text += "    </chars>\n</font>\n";
    out.Write(name, text);
    const std::string pageName = "fonts/" + base + ".png";
    out.WriteImage(pageName, page, true);
    // Keeps the page for the contact sheet, which adds the kept pictures to its own.
    out.Keep(pageName, page);
}

}  // namespace

void AddFontJobs(std::vector<TJob>& jobs)
{
    // The captured reference is to the element of kFonts and not to something local to the loop,
    // so it still holds when the job runs later.
    for (manifest::Font const& font : manifest::kFonts)
        jobs.push_back([&font](TOutput& out) { MakeFont(out, font); });
}
