/*
 * Checks a vector font reader against the built-in font data and against small font files put
 * together byte by byte in memory, then checks the store that hands fonts out by name. The
 * in-memory files hold plain box glyphs, so each expected metric follows from the numbers in the
 * glyph list. The store tests run on a temporary file tree, where files must be written and
 * scanned before a font is asked for by path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/filesystemfixture.h"
#include "support/mvecbuilder.h"
#include "text/fontdata.h"
#include "text/mvecfont.h"

namespace {

// The built-in data is copied into a fresh new[] block because the constructor takes a writable
// buffer; no test touches or deletes that block afterwards.
std::unique_ptr<TMvecFont> BuiltIn() {
    auto* copy = new unsigned char[kDefaultFontSize];
    std::memcpy(copy, kDefaultFont, kDefaultFontSize);
    return std::unique_ptr<TMvecFont>(new TMvecFont(copy, kDefaultFontSize));
}

TEST(MvecFont, BuiltInFontCoversItsCodesWithTheGivenAscent) {
    auto font = BuiltIn();
    EXPECT_EQ(font->GetGlyphCount(), 468);
    EXPECT_FLOAT_EQ(font->GetAscent(), 137.234375f);
    EXPECT_GT(font->GetDescent(), 0.0f);
    // Leading is a share of ascent plus descent: 3/16 with true, 1/16 with false, so the first is
    // three times the second.
    EXPECT_FLOAT_EQ(font->GetLeading(true), (font->GetAscent() + font->GetDescent()) * 0.1875f);
    EXPECT_FLOAT_EQ(font->GetLeading(false), (font->GetAscent() + font->GetDescent()) * 0.0625f);
    EXPECT_FLOAT_EQ(TMvecFont::GetLinePercent(), 0.8f);
    // These codes are mostly the ends of the covered ranges. Full ranges 32-126, 161-255,
    // 8206-8231, 8234-8303, 8352-8399 and 8448-8579 with the single codes 710 and 732 make 95 + 95
    // + 26 + 70 + 48 + 132 + 2 = 468, the glyph count above.
    for (unsigned long code : {32ul, 65ul, 126ul, 161ul, 255ul, 710ul, 732ul, 8206ul, 8231ul, 8234ul, 8303ul,
                               8352ul, 8399ul, 8448ul, 8579ul})
        EXPECT_GE(font->GetGlyphIndex(code), 0) << code;
    // Codes just outside those ranges must give -1, not the index of a neighbour.
    for (unsigned long code : {0ul, 31ul, 127ul, 160ul, 256ul, 8232ul, 8304ul, 8580ul})
        EXPECT_EQ(font->GetGlyphIndex(code), -1) << code;
    int w = font->GetGlyphIndex('W');
    EXPECT_GT(font->GetGlyphAdvance(w), font->GetGlyphAdvance(font->GetGlyphIndex('i')));
    EXPECT_FALSE(font->GetForceBold());
    EXPECT_FLOAT_EQ(font->GetBoldScale(), 1.0f);
}

TEST(MvecFont, MetricsFromTheRecords) {
    // "W" sets the ascent; "_" and codes from 128 on do not count for the descent.
    std::unique_ptr<TMvecFont> font(MakeFont(BuildMvec({
        BoxGlyph('W', 0, 90, -100, 0, 100),
        BoxGlyph('_', 0, 50, 0, 60, 50),
        BoxGlyph('g', 0, 50, -50, 20, 55),
        BoxGlyph(200, 0, 50, 0, 80, 50),
        BoxGlyph(300, -5, 40, -245, 0, 45),
    })));
    EXPECT_FLOAT_EQ(font->GetAscent(), 100);
    EXPECT_FLOAT_EQ(font->GetDescent(), 20);
    // 120 is ascent 100 plus descent 20, which makes the leading 22.5.
    EXPECT_FLOAT_EQ(font->GetLeading(true), 120 * 0.1875f);
    int tall = font->GetGlyphIndex(300);
    EXPECT_FLOAT_EQ(font->GetGlyphMinX(tall), -5);
    EXPECT_FLOAT_EQ(font->GetGlyphMaxX(tall), 40);
    EXPECT_FLOAT_EQ(font->GetGlyphAdvance(tall), 45);
    // 245 above the baseline against an ascent plus top leading of 122.5: squeezed to half.
    EXPECT_FLOAT_EQ(font->GetGlyphScaleY(tall), 0.5f);
    // "g" rises 50, well under 122.5, so it keeps its full height.
    EXPECT_FLOAT_EQ(font->GetGlyphScaleY(font->GetGlyphIndex('g')), 1.0f);
}

TEST(MvecFont, WithoutWTheTallestGlyphSetsTheAscent) {
    std::unique_ptr<TMvecFont> font(
        MakeFont(BuildMvec({BoxGlyph('a', 0, 50, -60, 0, 55), BoxGlyph('b', 0, 50, -90, 0, 55)})));
    EXPECT_FLOAT_EQ(font->GetAscent(), 90);
}

// Codes 40, 43, up to 139 give 34 glyphs with gaps between them, so a search that lands on a near
// code instead of an equal one fails here.
TEST(MvecFont, LookupAndOutOfRangeIndices) {
    std::vector<GlyphSpec> glyphs;
    for (uint32_t code = 40; code < 140; code += 3) glyphs.push_back(BoxGlyph(code, 0, 10, -10, 0, 12));
    std::unique_ptr<TMvecFont> font(MakeFont(BuildMvec(glyphs)));
    for (uint32_t code = 30; code < 150; ++code) {
        // The test for code >= 40 comes first because code is unsigned and code - 40 would wrap
        // below that. Code 46 expects index 2, code 47 expects -1.
        int expected = code >= 40 && code < 140 && (code - 40) % 3 == 0 ? int(code - 40) / 3 : -1;
        EXPECT_EQ(font->GetGlyphIndex(code), expected) << code;
    }
    // -1 is what a failed lookup returns, so it can be passed straight to the getters; 34 is the
    // first index past the end. Both get neutral values, with a scale of 1 rather than 0.
    for (int index : {-1, int(glyphs.size())}) {
        EXPECT_EQ(font->GetGlyphData(index), nullptr);
        EXPECT_EQ(font->GetGlyphDataSize(index), 0u);
        EXPECT_EQ(font->GetGlyphAdvance(index), 0.0f);
        EXPECT_EQ(font->GetGlyphMinX(index), 0.0f);
        EXPECT_EQ(font->GetGlyphMaxX(index), 0.0f);
        EXPECT_EQ(font->GetGlyphScaleY(index), 1.0f);
    }
    EXPECT_EQ(font->GetGlyphData(0)[0], 2);
}

// Each case spoils one thing in a copy of a good file: a 12-byte header, then records of 18 bytes.
// One bad record empties the whole font, so even "W" from the intact first record is not found.
TEST(MvecFont, InconsistentFilesGiveAnEmptyFont) {
    std::vector<uint8_t> good = BuildMvec({BoxGlyph('W', 0, 90, -100, 0, 100), BoxGlyph('a', 0, 9, -9, 0, 9)});
    std::vector<uint8_t> badSignature = good;
    badSignature[3] = '3';
    std::vector<uint8_t> countTooLarge = good;
    countTooLarge[4] = 200;
    std::vector<uint8_t> offsetPastEnd = good;
    // Bytes 14 and 15 of the second record belong to its data offset.
    offsetPastEnd[12 + 18 + 14] = 0xFF;
    offsetPastEnd[12 + 18 + 15] = 0xFF;
    // Keeps the header, the first record and five bytes of the second, 35 bytes in all.
    std::vector<uint8_t> truncatedRecords(good.begin(), good.begin() + 12 + 18 + 5);
    struct Case {
        char const* name;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"empty", {}},
        {"three bytes", {'M', 'V', 'C'}},
        {"header only, short", {'M', 'V', 'C', '4', 0, 0}},
        {"bad signature", badSignature},
        {"count beyond the size", countTooLarge},
        {"offset past the end", offsetPastEnd},
        {"truncated records", truncatedRecords},
    };
    for (Case const& c : cases) {
        std::unique_ptr<TMvecFont> font(MakeFont(c.bytes));
        EXPECT_EQ(font->GetGlyphCount(), 0) << c.name;
        EXPECT_EQ(font->GetGlyphIndex('W'), -1) << c.name;
        EXPECT_EQ(font->GetAscent(), 0.0f) << c.name;
        EXPECT_EQ(font->GetDescent(), 0.0f) << c.name;
    }
    TMvecFont none(nullptr, 0);
    EXPECT_EQ(none.GetGlyphIndex('W'), -1);
}

class FontDataTest : public FileSystemTest {};

// The store keeps one font for each name, so asking again gives the same pointer. A missing file
// gets its own font object with the built-in glyphs, not the shared "__DEFAULT" one.
TEST_F(FontDataTest, DefaultAndFallbacks) {
    TFontData fonts;
    TMvecFont* builtIn = fonts.GetMvec("__DEFAULT");
    EXPECT_EQ(fonts.GetMvec("__DEFAULT"), builtIn);
    EXPECT_FLOAT_EQ(builtIn->GetAscent(), 137.234375f);
    TMvecFont* missing = fonts.GetMvec("fonts/missing.mvec");
    TMvecFont* other = fonts.GetMvec("fonts/other.mvec");
    EXPECT_NE(missing, builtIn);
    EXPECT_NE(missing, other);
    EXPECT_EQ(missing->GetGlyphCount(), 468);
    EXPECT_EQ(fonts.GetMvec("fonts/missing.mvec"), missing);
}

TEST_F(FontDataTest, LoadsFilesAndFallsBackToTheDefaultFile) {
    std::vector<uint8_t> own = BuildMvec({BoxGlyph('W', 0, 90, -100, 0, 100)});
    std::vector<uint8_t> fallback = BuildMvec({BoxGlyph('W', 0, 90, -50, 0, 100), BoxGlyph('a', 0, 9, -9, 0, 9)});
    mRoot.Write("assets/fonts/own.mvec", std::string(own.begin(), own.end()));
    mRoot.Write("assets/fonts/default.mvec", std::string(fallback.begin(), fallback.end()));
    mRoot.Write("assets/fonts/junk.mvec", "not a font");
    // The scan must follow the writes to find the new files.
    TFile::ScanForResources();
    TFontData fonts;
    EXPECT_FLOAT_EQ(fonts.GetMvec("fonts/own.mvec")->GetAscent(), 100);
    // An absent file takes default.mvec, known by its two glyphs. A file that exists but cannot be
    // read as a font gets no such fallback and stays empty.
    EXPECT_EQ(fonts.GetMvec("fonts/absent.mvec")->GetGlyphCount(), 2);
    EXPECT_EQ(fonts.GetMvec("fonts/junk.mvec")->GetGlyphCount(), 0);
}

} // namespace
