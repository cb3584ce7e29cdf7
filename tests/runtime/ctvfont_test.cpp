// Bitmap fonts: ".fnt" reading and sharing, bad files, UTF-8 lookup, alignment, scaling, callbacks
// and the quads queued on the batch.
#include "Torvane/runtime/ctvfont.h"

#include <gtest/gtest.h>

#include <string>

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "files/file.h"
#include "support/glscreen.h"
#include "support/imagefiles.h"
#include "support/soundplatform.h"
#include "tinyfont.h"

namespace {

// Fixture that puts the tiny font's files in place and leaves the batch empty. Tests write text
// with Write() and then read the queued quads straight from the batch through Quads() and
// Corner(), so nothing else may be queued between the two.
class CTVFontTest : public GLScreenTest {
protected:
    SoundPlatform platform;

    void SetUp() override
    {
        GLScreenTest::SetUp();
        AddTinyFont();
        Flush();
    }

    // A glyph is one quad of two triangles.
    static unsigned Quads() { return GetBatchTriangleCount() / 2; }
    // Four vertices belong to a quad, counted from the start of the batch. Check Quads() first:
    // the index is not tested here.
    static TTransformedLitVert const& Corner(unsigned quad, int i) { return GetBatchVertices()[4 * quad + i]; }

    // Lays text out and queues it; the font's quads are then the batch's.
    void Write(CTVFont& font, char const* text, unsigned alignment = 0, unsigned size = 16)
    {
        // Without the flush, quads of an earlier Write would still be in front and quad 0 would
        // not be this text's first glyph.
        Flush();
        font.DrawString(static_cast<unsigned short>(size), text, TRect(0, 0, 100, 60), TColor32(0xffffffffu),
                        alignment);
    }
};

TEST_F(CTVFontTest, GlyphsComeFromTheFileBesideTheFont)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    EXPECT_EQ(font.GetNativeSize(), 16u);
    std::shared_ptr<CTVTexture> page = CTVTexture::Get("fonts/tiny.png");
    ASSERT_TRUE(page);
    unsigned iw = 0, ih = 0;
    // Texture coordinates are fractions of the internal size, which need not equal the picture's
    // own size.
    page->GetInternalSize(iw, ih);

    CTVChar b;
    font.GetCharInfo('B', b);
    // The coordinates are drawn in by half a texel on each side. 'B' covers x 10 to 16 and y 4 to
    // 14 in the picture, so it is sampled from 10.5 to 15.5 and from 4.5 to 13.5, while its width
    // stays the full 6.
    EXPECT_FLOAT_EQ(b.left, 10.5f / float(iw));
    EXPECT_FLOAT_EQ(b.top, 4.5f / float(ih));
    EXPECT_FLOAT_EQ(b.right, b.left + 5.0f / float(iw));
    EXPECT_FLOAT_EQ(b.bottom, b.top + 9.0f / float(ih));
    EXPECT_FLOAT_EQ(b.width, 6);
    EXPECT_FLOAT_EQ(b.yOffset, 2);
    EXPECT_FLOAT_EQ(b.xAdvance, 8);

    CTVChar untouched;
    // 99 is a marker: a character the font lacks must leave the caller's structure as it was.
    untouched.xAdvance = 99;
    font.GetCharInfo('Z', untouched);
    EXPECT_FLOAT_EQ(untouched.xAdvance, 99);
}

TEST_F(CTVFontTest, FontsOfOneFileShareTheTableUntilTheLastGoes)
{
    // Counts are compared with this starting value, so fonts loaded elsewhere do not disturb the
    // test.
    const unsigned before = LoadedFontCount();
    {
        // The inner scope destroys both fonts, and with them the last users of the table, before
        // the count is read again.
        CTVFont a, b;
        a.Create("fonts/tiny.fnt");
        b.Create("fonts/tiny.fnt");
        EXPECT_EQ(LoadedFontCount(), before + 1);
        a.Create("fonts/tiny.fnt");  // the same name again changes nothing
        EXPECT_EQ(LoadedFontCount(), before + 1);
        // Creating a again must not have released the table that b still draws from.
        Write(b, "A");
        EXPECT_EQ(Quads(), 1u);
        EXPECT_EQ(b.GetNativeSize(), 16u);
    }
    EXPECT_EQ(LoadedFontCount(), before);
    CTVFont again;
    again.Create("fonts/tiny.fnt");
    EXPECT_EQ(LoadedFontCount(), before + 1);
    Write(again, "AB");
    EXPECT_EQ(Quads(), 2u);
}

TEST_F(CTVFontTest, BrokenFilesGiveAFontThatDrawsNothing)
{
    // Most entries leave out or spoil one part that the reader needs, so a reader that stops
    // checking one of them shows up under that file's name.
    const struct {
        char const* name;
        char const* text;
    } cases[] = {
        {"bad/empty.fnt", ""},
        {"bad/notxml.fnt", "\x89PNG\r\n\x1a\n garbage <<<"},
        {"bad/nofont.fnt", "<typeface><pages><page file=\"a.png\"/></pages><info size=\"16\"/><chars/></typeface>"},
        {"bad/nopages.fnt", "<font><info size=\"16\"/><chars/></font>"},
        {"bad/emptypages.fnt", "<font><pages/><info size=\"16\"/><chars/></font>"},
        {"bad/nopagefile.fnt", "<font><pages><page file=\"\"/></pages><info size=\"16\"/><chars/></font>"},
        {"bad/noinfo.fnt", "<font><pages><page file=\"tiny.png\"/></pages><chars/></font>"},
        {"bad/nochars.fnt", "<font><pages><page file=\"tiny.png\"/></pages><info size=\"16\"/></font>"},
        {"bad/nosize.fnt", "<font><pages><page file=\"tiny.png\"/></pages><info size=\"0\"/><chars/></font>"},
        {"bad/nopage.fnt",
         "<font><pages><page file=\"missing.png\"/></pages><info size=\"16\"/><chars><char id=\"65\"/></chars></font>"},
    };
    const unsigned before = LoadedFontCount();
    for (auto const& c : cases) {
        const std::string text = c.text;
        // The memory file is given the literal, which lasts as long as the program; the string
        // made from it lives for one pass of the loop and supplies the length.
        TFile::AddMemoryFile(c.name, c.text, unsigned(text.size()));
        CTVFont font;
        font.Create(c.name);
        Write(font, "AAA");
        EXPECT_EQ(Quads(), 0u) << c.name;
        EXPECT_EQ(font.GetQuadCount(), 0u) << c.name;
    }
    CTVFont missing;
    missing.Create("no/such.fnt");
    Write(missing, "A");
    EXPECT_EQ(Quads(), 0u);
    // Only the file whose page is missing parsed; it is released with its font.
    EXPECT_EQ(LoadedFontCount(), before);
}

TEST_F(CTVFontTest, Utf8CharactersLookUpTheirCodePoints)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    // The expected glyphs are looked up by code point and later recognised in the batch by their
    // left texture coordinate.
    CTVChar e, pound, euro, stray;
    font.GetCharInfo(0xE9, e);
    font.GetCharInfo(0xA3, pound);
    font.GetCharInfo(0x20AC, euro);
    font.GetCharInfo(0xFF80, stray);
    // C3 A9 decodes to 3 * 64 + 0x29 = 0xE9, and E2 82 AC to 0x20AC. A continuation byte on its
    // own, 0x80, is looked up as 0xFF80, its value as a signed char widened to 16 bits. A
    // four-byte sequence is skipped whole, and a sequence cut off by the end of the text adds
    // nothing, so the last three cases leave just 'A'.
    const struct {
        char const* text;
        std::vector<float> lefts;
    } cases[] = {
        {"\xC3\xA9\xC2\xA3", {e.left, pound.left}},
        {"\xE2\x82\xAC\x80", {euro.left, stray.left}},
        {"\xF0\x9F\x98\x80" "A", {0}},
        {"A\xC3", {0}},
        {"A\xE2\x82", {0}},
    };
    CTVChar a;
    font.GetCharInfo('A', a);
    for (auto const& c : cases) {
        Write(font, c.text);
        std::vector<float> lefts = c.lefts;
        // {0} in the table stands for "just the letter A", whose coordinate is not yet known where
        // the table is built.
        if (lefts == std::vector<float>{0})
            lefts = {a.left};
        // It has to be an ASSERT: with fewer quads than expected the loop below would read corners
        // that were not queued.
        ASSERT_EQ(Quads(), lefts.size()) << c.text;
        for (unsigned q = 0; q < lefts.size(); ++q)
            EXPECT_FLOAT_EQ(Corner(q, 0).uv.x, lefts[q]) << c.text << " " << q;
    }
}

TEST_F(CTVFontTest, LinesAreAlignedInTheBounds)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    // "AB" is 18 wide, "A" 10; two lines of 16 are 32 high; bounds 100 x 60.
    const struct {
        // Lines are placed one by one across and as a block down. Centred, "AB" starts at (100 -
        // 18) / 2 = 41 and "A" at (100 - 10) / 2 = 45, with the block at (60 - 32) / 2 = 14. Right
        // and bottom give 82, 90 and 28. The second line is 16 lower, and the added 1 and 2 are
        // the offsets of 'A' within its cell.
        unsigned alignment;
        float x0, x2, y0, y2;  // first corner of the first and of the third quad
    } cases[] = {
        {0, 0 + 1, 0 + 1, 0 + 2, 16 + 2},
        {CTVFont::kCentreX | CTVFont::kCentreY, 41 + 1, 45 + 1, 14 + 2, 30 + 2},
        {CTVFont::kRight | CTVFont::kBottom, 82 + 1, 90 + 1, 28 + 2, 44 + 2},
    };
    for (auto const& c : cases) {
        // The line break queues no quad, so the third quad is the 'A' of the second line.
        Write(font, "AB\nA", c.alignment);
        ASSERT_EQ(Quads(), 3u) << c.alignment;
        EXPECT_FLOAT_EQ(Corner(0, 0).position.x, c.x0) << c.alignment;
        EXPECT_FLOAT_EQ(Corner(0, 0).position.y, c.y0) << c.alignment;
        EXPECT_FLOAT_EQ(Corner(2, 0).position.x, c.x2) << c.alignment;
        EXPECT_FLOAT_EQ(Corner(2, 0).position.y, c.y2) << c.alignment;
        EXPECT_EQ(font.GetTextWidth(), 18u);
        EXPECT_EQ(font.GetTextHeight(), 32u);
    }
    // Corners run top-left, bottom-left, bottom-right, top-right; 'B' follows 'A' by its advance.
    Write(font, "AB");
    EXPECT_FLOAT_EQ(Corner(0, 1).position.y, 2 + 10);
    EXPECT_FLOAT_EQ(Corner(0, 2).position.x, 1 + 8);
    EXPECT_FLOAT_EQ(Corner(0, 3).position.y, 2);
    EXPECT_FLOAT_EQ(Corner(1, 0).position.x, 10);
    // A character the font lacks leaves no gap.
    Write(font, "AxB");
    ASSERT_EQ(Quads(), 2u);
    EXPECT_FLOAT_EQ(Corner(1, 0).position.x, 10);
}

TEST_F(CTVFontTest, SizesScaleFromTheNativeSizeAndPickTheFilter)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    // 32 is twice the native 16, so offset, glyph width, advance and text width all double: 1 to
    // 2, 8 to 16, 10 to 20 and 18 to 36.
    Write(font, "AB", 0, 32);
    EXPECT_FLOAT_EQ(Corner(0, 0).position.x, 2);
    EXPECT_FLOAT_EQ(Corner(0, 2).position.x, 2 + 16);
    EXPECT_FLOAT_EQ(Corner(1, 0).position.x, 20);
    EXPECT_EQ(font.GetTextWidth(), 36u);

    // A change of filter flushes the batch: what is still queued shows the filter it was drawn with.
    const struct {
        // Up to 2 away from the native 16 the text keeps the unsmoothed filter; from 3 away, at 13
        // and 19, it is drawn linear.
        unsigned size;
        bool linear;
    } cases[] = {{16, false}, {18, false}, {14, false}, {19, true}, {13, true}};
    for (auto const& c : cases) {
        Write(font, "A", 0, c.size);
        // Asking for linear changes nothing if the text was drawn with it, and its quad stays
        // queued. Otherwise the change sends the quad out and the batch is empty.
        ChangeFiltering(TRenderer::kFilterLinear);
        EXPECT_EQ(Quads(), c.linear ? 1u : 0u) << c.size;
    }
}

TEST_F(CTVFontTest, ColourAndTheDrawingOffsetGoIntoTheVertices)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    SetDrawingOffset(5, 7);
    Flush();
    // DrawString is called directly because Write always passes white.
    font.DrawString(16, "A", TRect(0, 0, 100, 60), TColor32(10, 20, 30, 40), 0);
    EXPECT_FLOAT_EQ(Corner(0, 0).position.x, 5 + 1);
    EXPECT_FLOAT_EQ(Corner(0, 0).position.y, 7 + 2);
    EXPECT_EQ(Corner(0, 3).diffuse, TColor32(10, 20, 30, 40));
    // The offset outlives this font, so it is put back before the next test draws.
    SetDrawingOffset(0, 0);
}

struct Recorded {
    std::vector<unsigned> setupX;
};

// Notes the pen position at each call in the Recorded passed as data, which therefore has to
// outlive the callback's registration.
void WidenFirst(CTVChar& c, unsigned x, unsigned index, CTVFont*, void* data)
{
    static_cast<Recorded*>(data)->setupX.push_back(x);
    if (index == 0)
        c.xAdvance = 20;
}

// y is the pen itself, so the 5 added at the second character also lowers those after it. The
// advance is set at every character and moves the next one.
void LowerSecond(CTVChar& c, float&, float& y, unsigned index, CTVFont*, void*)
{
    if (index == 1)
        y += 5;
    c.xAdvance = 30;
}

TEST_F(CTVFontTest, CallbacksChangeAdvancesAndMoveThePen)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    Recorded recorded;
    font.SetOnCharSetup(WidenFirst, &recorded);
    Write(font, "ABA", CTVFont::kRight);
    // Setup sees the pen in native units; its advances decide the width: 20 + 8 + 10.
    EXPECT_EQ(recorded.setupX, (std::vector<unsigned>{0, 20, 28}));
    EXPECT_EQ(font.GetTextWidth(), 38u);
    EXPECT_FLOAT_EQ(Corner(0, 0).position.x, 100 - 38 + 1);
    // The widened advance counts for the line's width but not for the drawing: 'B' still follows
    // 'A' by the font's own 10, not by 20.
    EXPECT_FLOAT_EQ(Corner(1, 0).position.x, 100 - 38 + 10);

    font.SetOnCharSetup(nullptr, nullptr);
    font.SetOnCharDraw(LowerSecond, nullptr);
    Write(font, "ABA");
    ASSERT_EQ(Quads(), 3u);
    EXPECT_FLOAT_EQ(Corner(0, 0).position.y, 2);
    EXPECT_FLOAT_EQ(Corner(1, 0).position.y, 7);
    EXPECT_FLOAT_EQ(Corner(2, 0).position.y, 7);
    EXPECT_FLOAT_EQ(Corner(1, 0).position.x, 30);
    // Two advances of 30 and the offset 1 of 'A' make 61.
    EXPECT_FLOAT_EQ(Corner(2, 0).position.x, 61);
}

TEST_F(CTVFontTest, BuffersGrowWithTheTextUpToTheIndexLimit)
{
    CTVFont font;
    font.Create("fonts/tiny.fnt");
    EXPECT_EQ(font.GetCapacity(), 128u);
    const std::string medium(300, 'A');
    // SetText lays the text out without drawing it; the font's own quad count is already right
    // before anything reaches the batch.
    font.SetText(medium.c_str());
    EXPECT_EQ(font.GetCapacity(), 300u);
    EXPECT_EQ(font.GetQuadCount(), 300u);
    const std::string huge(20000, 'A');
    Write(font, huge.c_str());
    // Text beyond the limit is cut off: of 20000 characters the first kMostCharacters are kept,
    // and the same number reaches the batch.
    EXPECT_EQ(font.GetCapacity(), CTVFont::kMostCharacters);
    EXPECT_EQ(font.GetQuadCount(), CTVFont::kMostCharacters);
    EXPECT_EQ(Quads(), CTVFont::kMostCharacters);
    // The batch grew for this text; later tests start from its first size.
    Flush();
    ReleaseBatchData();
}

}  // namespace
