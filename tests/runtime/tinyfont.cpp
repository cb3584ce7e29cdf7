// The small bitmap font of the engine text tests.
#include "tinyfont.h"

#include <string>

#include "support/glscreen.h"
#include "support/imagefiles.h"

namespace {

// Builds a bitmap font in memory and registers it under two file names. Glyph writes one character
// entry with a fixed row, height and y offset, TinyFont joins the entries into the XML
// description, WhitePage makes the picture it refers to, and AddTinyFont hands both to the file
// layer.
std::string Glyph(unsigned id, int x, int width, int xoffset, int xadvance)
{
    return "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"4\" width=\"" +
           std::to_string(width) + "\" height=\"10\" xoffset=\"" + std::to_string(xoffset) +
           "\" yoffset=\"2\" xadvance=\"" + std::to_string(xadvance) + "\"/>";
}

// A second page and a glyph beyond 16 bits are ignored.
TBytes TinyFont()
{
    // The horizontal spacing of 1 adds to each xadvance, so 'A' moves on by 9 + 1 = 10. Cut to 16
    // bits, 70000 would become 4464.
    const std::string text = "<?xml version=\"1.0\"?><font><info size=\"16\" spacing=\"1,3\"/>"
                             "<pages><page id=\"0\" file=\"tiny.png\"/><page id=\"1\" file=\"other.png\"/></pages>"
                             "<chars count=\"7\">" +
                             Glyph('A', 0, 8, 1, 9) + Glyph('B', 10, 6, 0, 7) + Glyph(0xE9, 20, 6, 0, 7) +
                             Glyph(0xA3, 30, 6, 0, 7) + Glyph(0x20AC, 40, 6, 0, 7) + Glyph(0xFF80, 50, 6, 0, 7) +
                             Glyph(70000, 0, 6, 0, 7) + "<kerning/></chars></font>";
    return TBytes(text.begin(), text.end());
}

TBytes WhitePage()
{
    TPngSpec spec;
    spec.width = spec.height = 64;
    // Colour type 0 is greyscale, so one byte of 255 per pixel gives a white page.
    spec.colorType = 0;
    spec.rows.assign(64 * 64, 255);
    return WritePng(spec);
}

struct Files : GLScreenTest {
    static void Add()
    {
        AddFile("fonts/tiny.png", WhitePage);
        AddFile("fonts/tiny.fnt", TinyFont);
    }
};

}  // namespace

void AddTinyFont() { Files::Add(); }
