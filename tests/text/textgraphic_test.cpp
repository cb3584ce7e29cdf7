/*
 * Checks how marked-up text becomes lines of styled runs. The first tests feed single tags to the
 * parser state and look at its font and alignment stacks; the later ones lay out whole texts and
 * read back lines, runs, offsets, scroll limits and links. Layout happens when the graphic is
 * created, so anything that steers it, such as the static line wrap flag, must be set before that
 * and put back afterwards for the tests that follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/config.h"
#include "support/filesystemfixture.h"
#include "support/mvecbuilder.h"
#include "text/fontdata.h"
#include "text/mvecfont.h"
#include "text/textgraphic.h"
#include "text/textstate.h"

namespace {

// Graphics are released through Destroy, so the smart pointer needs this deleter in place of a
// plain delete.
struct GraphicDeleter {
    void operator()(TTextGraphic* g) const { g->Destroy(); }
};
using Graphic = std::unique_ptr<TTextGraphic, GraphicDeleter>;

// With the default size of 20 a line is 20 pixels high, which the expected heights and offsets
// below build on. The null argument names no font face.
Graphic Make(char const* text, unsigned width, unsigned height = 400, unsigned flags = 0, unsigned size = 20) {
    return Graphic(TTextGraphic::Create(text, width, height, flags, nullptr, size, TColor(1, 1, 1, 1)));
}

// The characters of each line, from the runs' byte ranges.
std::vector<std::string> LineTexts(TTextGraphic const& g) {
    std::vector<std::string> out;
    std::string text = g.GetText().c_str();
    for (auto const& line : g.GetLines()) {
        std::string s;
        // A run's last byte is inclusive, so first 3 and last 5 mean three characters. An empty
        // run has last below first and is skipped, since its length could turn into a huge
        // unsigned count. Tags lie between runs and so drop out of the text.
        for (TTextRun const& run : line->runs)
            if (run.last >= run.first) s += text.substr(std::size_t(run.first), std::size_t(run.last - run.first + 1));
        out.push_back(s);
    }
    return out;
}

// Starts at zero for every tag, so a field the parser leaves alone reads as zero or false.
struct TagResult {
    bool isTag = false;
    int consumed = 0, pad = 0, tab = 0;
    bool lineBreak = false, cursor = false, alignChanged = false;
};

// Only the result is new on each call; the state carries its stacks and attributes from one tag to
// the next.
TagResult Parse(TTextState& state, char const* text) {
    TagResult r;
    r.isTag = state.ParseTag(text, &r.consumed, &r.lineBreak, &r.pad, &r.cursor, &r.alignChanged, &r.tab);
    return r;
}

TEST(TextState, TagsAndAttributes) {
    TTextState state;
    state.Reset();
    state.mFonts[0].face = "__DEFAULT";
    state.mFonts[0].size = 10;

    // Tag and attribute names match in any case while values keep theirs. The 56 characters run
    // from "<" through ">", so "rest" stays for the caller. Colour digits are red, green, blue,
    // alpha: 80 is 128 of 255.
    TagResult r = Parse(state, "<FONT Size=\"24\" COLOR=\"#FF000080\" face=\"Fonts/Big.mvec\">rest");
    EXPECT_TRUE(r.isTag);
    EXPECT_EQ(r.consumed, 56);
    EXPECT_EQ(state.mFontDepth, 1);
    EXPECT_EQ(state.Font().size, 24);
    EXPECT_STREQ(state.Font().face.c_str(), "Fonts/Big.mvec");
    EXPECT_FLOAT_EQ(state.Font().color[0], 1);
    EXPECT_FLOAT_EQ(state.Font().color[1], 0);
    EXPECT_FLOAT_EQ(state.Font().color[3], 128.0f / 255);

    Parse(state, "<font color='00FF0080'>");
    EXPECT_FLOAT_EQ(state.Font().color[1], 1);
    EXPECT_FLOAT_EQ(state.Font().color[3], 128.0f / 255);
    // Six digits leave the alpha at 1. Size is not given, so it comes from the enclosing font tag,
    // still 24.
    Parse(state, "<font color=\"0000ff\">");
    EXPECT_FLOAT_EQ(state.Font().color[2], 1);
    EXPECT_FLOAT_EQ(state.Font().color[3], 1);
    EXPECT_EQ(state.Font().size, 24);
    // Three font tags are open and five are closed; the extra closings must stop at depth 0 and
    // leave the base font.
    for (int i = 0; i < 5; ++i) Parse(state, "</font>");
    EXPECT_EQ(state.mFontDepth, 0);
    EXPECT_EQ(state.Font().size, 10);

    r = Parse(state, "<BR pad=\"6\">");
    EXPECT_TRUE(r.lineBreak);
    EXPECT_EQ(r.pad, 6);
    // Tab positions are kept at four times their value: 150 becomes 600.
    r = Parse(state, "<tab pos='150'>");
    EXPECT_EQ(r.tab, 600);
    r = Parse(state, "<Center>");
    EXPECT_TRUE(r.alignChanged);
    // Alignment reads 1 for centre and 2 for right, and -1 when no alignment tag is open.
    EXPECT_EQ(state.Alignment(), 1);
    Parse(state, "</center>");
    EXPECT_EQ(state.Alignment(), -1);
    EXPECT_TRUE(Parse(state, "<cursor>").cursor);

    Parse(state, "<a id=\"Ok\" color=\"00ff00ff\">");
    EXPECT_STREQ(state.mLinkId.c_str(), "Ok");
    EXPECT_FLOAT_EQ(state.mLinkColor[1], 1);
    EXPECT_FLOAT_EQ(state.mLinkColor[2], 0);
    EXPECT_FLOAT_EQ(state.mLinkColor[3], 1);
    Parse(state, "</a>");
    EXPECT_STREQ(state.mLinkId.c_str(), "");

    // No size is given here, so the outline takes 2; hex 10 is 16.
    Parse(state, "<outline color=\"102030\">");
    EXPECT_FLOAT_EQ(state.mOutlineSize, 2);
    EXPECT_FLOAT_EQ(state.mOutlineColor[0], 16.0f / 255);
    for (char const* tag : {"<B>", "<I>", "<u>"}) Parse(state, tag);
    EXPECT_EQ(state.mBold + state.mItalic + state.mUnderline, 3);
    // An unknown tag changes nothing in the state.
    Parse(state, "<unknown thing=\"1\">");
    EXPECT_EQ(state.mUnderline, 1);

    // Without a closing ">" the text is not a tag and is shown as it stands.
    EXPECT_FALSE(Parse(state, "<font size=\"3\"").isTag);
    EXPECT_FALSE(Parse(state, "plain").isTag);
    // The tag is 303 characters long, yet it still counts as a tag and only 128 of them are
    // reported as consumed.
    std::string longTag = "<x" + std::string(300, 'y') + ">";
    r = Parse(state, longTag.c_str());
    EXPECT_TRUE(r.isTag);
    EXPECT_EQ(r.consumed, 128);
}

// Opens 40 levels, then closes more often than it opened. Every level must be kept, and the
// surplus closings must end at the base font and at no alignment.
TEST(TextState, StacksHoldTheirDepthBeyondThirtyTwo) {
    TTextState state;
    state.Reset();
    state.mFonts[0].size = 10;
    for (int i = 0; i < 40; ++i) Parse(state, "<font size=\"30\">");
    EXPECT_EQ(state.mFontDepth, 40);
    EXPECT_EQ(state.Font().size, 30);
    for (int i = 0; i < 50; ++i) Parse(state, "</font>");
    EXPECT_EQ(state.Font().size, 10);
    for (int i = 0; i < 40; ++i) Parse(state, "<right>");
    EXPECT_EQ(state.Alignment(), 2);
    for (int i = 0; i < 41; ++i) Parse(state, "</right>");
    EXPECT_EQ(state.Alignment(), -1);
}

// The value buffer has room for kTagLength characters and the closing zero. A value needs quotes
// at both ends; a longer one is cut to fit and still counts as found.
TEST(TextState, GetAttributeStaysInItsBuffer) {
    char value[TTextState::kTagLength + 1];
    EXPECT_TRUE(TTextState::GetAttribute("<a id='x y'>", "id", value));
    EXPECT_STREQ(value, "x y");
    EXPECT_FALSE(TTextState::GetAttribute("<a id=x>", "id", value));
    EXPECT_FALSE(TTextState::GetAttribute("<a id=\"x>", "id", value));
    EXPECT_FALSE(TTextState::GetAttribute("<a>", "id", value));
    std::string huge = "<a id=\"" + std::string(400, 'q') + "\">";
    EXPECT_TRUE(TTextState::GetAttribute(huge.c_str(), "id", value));
    EXPECT_EQ(std::strlen(value), std::size_t(TTextState::kTagLength));
}

// The first line has three runs: "ab", bold "cd" and an empty one opened by the closing tag. Both
// a newline and a br end a line, and the pad adds to the line it ends, so the heights are 20 + 25
// + 20 = 65.
TEST(TextGraphic, MarkupSplitsRunsAndLines) {
    Graphic g = Make("ab<b>cd</b>\nef<br pad=\"5\">g", 400);
    EXPECT_EQ(LineTexts(*g), (std::vector<std::string>{"abcd", "ef", "g"}));
    auto const& lines = g->GetLines();
    ASSERT_EQ(lines[0]->runs.size(), 3u);
    EXPECT_EQ(lines[0]->runs[1].bold, 1);
    EXPECT_EQ(lines[0]->height, 20);
    EXPECT_EQ(lines[1]->height, 25);
    EXPECT_EQ(g->GetTotalHeight(), 65);
    EXPECT_GT(lines[0]->runs[1].startX, lines[0]->runs[0].startX);
    EXPECT_EQ(lines[0]->runs[1].startX, lines[0]->runs[0].endX);
}

// The tab belongs to the run after it and leaves the end of the run before alone. startX is in
// pixels, while tab and glyphPen hold four times that: 150 and 600.
TEST(TextGraphic, TabsMoveThePenAfterTheRunBefore) {
    Graphic g = Make("ab<tab pos='150'>cd", 400);
    auto const& runs = g->GetLines()[0]->runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LT(runs[0].endX, 40);
    EXPECT_EQ(runs[1].tab, 600);
    EXPECT_EQ(runs[1].startX, 150);
    EXPECT_GT(runs[1].endX, 160);
    EXPECT_FLOAT_EQ(runs[1].glyphPen, 600);
}

TEST(TextGraphic, EscapesAndUnterminatedTagsShowAsText) {
    // The backslash keeps "<b>" from being read as a tag and stays in the run's byte range, so it
    // appears in the text too.
    Graphic escaped = Make("a\\<b>c", 400);
    EXPECT_EQ(LineTexts(*escaped), (std::vector<std::string>{"a\\<b>c"}));
    EXPECT_EQ(escaped->GetLines()[0]->runs.size(), 1u);
    EXPECT_EQ(escaped->GetLines()[0]->runs[0].bold, 0);
    Graphic open = Make("x <font size=\"4\"", 400);
    EXPECT_EQ(LineTexts(*open), (std::vector<std::string>{"x <font size=\"4\""}));
    // A final backslash and a cut UTF-8 sequence end the text without reading past it.
    for (char const* text : {"abc\\", "ab\xE2\x82", "\xF0", "\xC3\xA9\xC3"}) {
        // The inputs end in a lone backslash, two bytes of a three-byte sequence, the first byte
        // of a four-byte one, and a whole character followed by a lead byte.
        Graphic g = Make(text, 400);
        EXPECT_EQ(g->GetLineCount(), 1) << text;
    }
}

TEST(TextGraphic, LongWordsBreakInsideTheWord) {
    // The flag is static and shared by all graphics, so it is saved and restored. Each graphic
    // keeps the lines it was made with, which is why they can be read after the restore.
    bool saved = TTextGraphic::mLegacyLineWrap;
    // "WWWW" is about 77 pixels at size 20; 50 pixels hold two.
    TTextGraphic::mLegacyLineWrap = false;
    Graphic normal = Make("WWWWW", 50);
    TTextGraphic::mLegacyLineWrap = true;
    Graphic legacy = Make("WWWWW", 50);
    TTextGraphic::mLegacyLineWrap = saved;
    // A "W" is about 19 pixels wide: two take 38, three take 58. The normal mode breaks before the
    // letter that crosses 50, the legacy mode after it.
    EXPECT_EQ(LineTexts(*normal), (std::vector<std::string>{"WW", "WW", "W"}));
    EXPECT_EQ(LineTexts(*legacy), (std::vector<std::string>{"WWW", "WW"}));
}

// Even when nothing fits, each line must take one character, or the layout would never reach the
// end of the text.
TEST(TextGraphic, ABoxNarrowerThanAGlyphKeepsOneCharacterALine) {
    bool saved = TTextGraphic::mLegacyLineWrap;
    TTextGraphic::mLegacyLineWrap = false;
    Graphic g = Make("abc", 1);
    TTextGraphic::mLegacyLineWrap = saved;
    EXPECT_EQ(LineTexts(*g), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextGraphic, WrapsAtTheLastBlankAndDropsIt) {
    bool saved = TTextGraphic::mLegacyLineWrap;
    TTextGraphic::mLegacyLineWrap = false;
    Graphic g = Make("one two <b>three</b> four", 90);
    TTextGraphic::mLegacyLineWrap = saved;
    // The blank after "two" belongs to neither line.
    EXPECT_EQ(LineTexts(*g), (std::vector<std::string>{"one two", "three four"}));
    // The bold tag after the dropped blank is read once, on the second line: "three" is bold, " four" not.
    std::string bold, plain, text = g->GetText().c_str();
    for (TTextRun const& run : g->GetLines()[1]->runs)
        if (run.last >= run.first)
            (run.bold ? bold : plain) += text.substr(std::size_t(run.first), std::size_t(run.last - run.first + 1));
    EXPECT_EQ(bold, "three");
    EXPECT_EQ(plain, " four");
}

TEST(TextGraphic, ScrollLimitsAndVerticalPlacement) {
    Graphic three = Make("a<br>b<br>c", 100, 40);
    EXPECT_EQ(three->GetLineCount(), 3);
    // Scrolling counts whole lines. Three lines of 20 need 60 of the 40 pixels, so one line must
    // go; 10 pixels more make it two; at half scale the text is 30 high and fits.
    EXPECT_EQ(three->GetMaxScroll(1.0f, 0), 1);
    EXPECT_EQ(three->GetMaxScroll(1.0f, 10), 2);
    EXPECT_EQ(three->GetMaxScroll(0.5f, 0), 0);
    Graphic centred = Make("a<br>b", 100, 100, TTextGraphic::kVCenter);
    // The offset is counted from the anchor: two lines are 40 high, so centring lifts them by
    // half, 20. At the bottom the single line is lifted by its full 20.
    EXPECT_EQ(centred->GetVerticalAnchor(), 50);
    EXPECT_FLOAT_EQ(centred->GetYOffset(), -20);
    Graphic bottom = Make("a", 100, 100, TTextGraphic::kBottom);
    EXPECT_EQ(bottom->GetVerticalAnchor(), 100);
    EXPECT_FLOAT_EQ(bottom->GetYOffset(), -20);
}

TEST(TextGraphic, AlignmentFromFlagsAndTags) {
    Graphic g = Make("left<center>mid</center><right>end</right>", 200, 400, 0);
    auto const& lines = g->GetLines();
    // Each alignment tag ends a line, so "<right>" right after "</center>" ends an empty one.
    ASSERT_EQ(LineTexts(*g), (std::vector<std::string>{"left", "mid", "", "end"}));
    // The anchors for a width of 200 are 0, the middle 100 and the last pixel column 199. The
    // offset then shifts a line left by half its width when centred and by all of it when
    // right-aligned.
    EXPECT_EQ(lines[0]->anchorX, 0);
    EXPECT_EQ(lines[1]->anchorX, 100);
    EXPECT_LT(lines[1]->xOffset, 0);
    EXPECT_EQ(lines[2]->height, 0);
    EXPECT_EQ(lines[3]->anchorX, 199);
    EXPECT_NEAR(lines[3]->xOffset, -float(lines[3]->runs.back().endX), 0.5f);
    Graphic right = Make("x", 200, 400, TTextGraphic::kRight);
    EXPECT_EQ(right->GetLines()[0]->anchorX, 199);
}

TEST(TextGraphic, PickFindsTheLinkUnderThePoint) {
    Graphic g = Make("go <a id=\"ok\">here</a> now<br>next", 400);
    TTextRun const& link = g->GetLines()[0]->runs[1];
    ASSERT_STREQ(link.linkId.c_str(), "ok");
    // The middle of the link's run is a point sure to be on it. The first line covers y from 0 to
    // 20, so y 30 falls on "next".
    int inside = (link.startX + link.endX) / 2;
    EXPECT_STREQ(g->Pick(TPoint(inside, 10), 0).c_str(), "ok");
    EXPECT_STREQ(g->Pick(TPoint(link.startX - 3, 10), 0).c_str(), "");
    EXPECT_STREQ(g->Pick(TPoint(inside, 30), 0).c_str(), "");
    // Three pixels above the text still hit when 5 is passed as the second argument.
    EXPECT_STREQ(g->Pick(TPoint(inside, -3), 5).c_str(), "ok");
    TPoint over(inside, 10);
    // Rollover tells whether the link under the point changed: true on entering, false on staying,
    // true again when a null point leaves it.
    EXPECT_TRUE(g->Rollover(&over, 0));
    EXPECT_FALSE(g->Rollover(&over, 0));
    EXPECT_TRUE(g->Rollover(nullptr, 0));
    // Scrolled by one line, the same point lies on the second line, which has no link.
    g->SetScroll(1);
    EXPECT_STREQ(g->Pick(TPoint(inside, 10), 0).c_str(), "");
}

class TextFallbackTest : public FileSystemTest {};

// "Z" is not in own.mvec, so it gets a run of its own from the fallback font, and that run still
// remembers the font asked for. Code 1 is not in own.mvec either, but it stays in the third run
// rather than starting a fourth.
TEST_F(TextFallbackTest, MissingGlyphsComeFromTheFallbackFont) {
    std::vector<uint8_t> own = BuildMvec({BoxGlyph('W', 0, 90, -100, 0, 100), BoxGlyph('a', 0, 40, -50, 0, 50)});
    mRoot.Write("assets/fonts/own.mvec", std::string(own.begin(), own.end()));
    TFile::ScanForResources();
    TFontData* fonts = TTextGraphic::GetFontData();
    Graphic g(TTextGraphic::Create("aZa\x01", 400, 100, 0, "fonts/own.mvec", 20, TColor(1, 1, 1, 1)));
    auto const& runs = g->GetLines()[0]->runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].font, fonts->GetMvec("fonts/own.mvec"));
    EXPECT_EQ(runs[1].font, fonts->GetMvec("fonts/default.mvec"));
    EXPECT_EQ(runs[1].requested, runs[0].font);
    EXPECT_EQ(runs[2].font, runs[0].font);
    EXPECT_EQ(LineTexts(*g), (std::vector<std::string>{"aZa\x01"}));
}

} // namespace

namespace {

// The setting's presence counts, not its value, so "0" and an empty text switch the mode on as
// well. Flag and settings are shared by the whole program, hence the clean-up at the end.
TEST(TextGraphic, AnyLegacyLineWrapSettingSwitchesItOn) {
    bool saved = TTextGraphic::mLegacyLineWrap;
    TTextGraphic::mLegacyLineWrap = false;
    TConfig::SetConfig("legacylinewrap", "0");
    EXPECT_TRUE(TTextGraphic::mLegacyLineWrap);
    TConfig::SetConfig("legacylinewrap", "");
    EXPECT_TRUE(TTextGraphic::mLegacyLineWrap);
    TTextGraphic::mLegacyLineWrap = saved;
    TConfig::Clear();
}

} // namespace
