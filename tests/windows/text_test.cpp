// Text windows: labels through the string table, sizes, scrolling and links that press buttons.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "files/file.h"
#include "files/stringtable.h"
#include "support/widgetfixture.h"
#include "text/textgraphic.h"
#include "windows/button.h"
#include "windows/text.h"

namespace {

using testing::ElementsAre;

class TextTest : public WidgetTest {
protected:
    TText* AddText(std::string const& style)
    {
        TText* text = new TText(false);
        // The window is adopted before Init, so it already has the parent its geometry is worked
        // out against when the style is read.
        mLogger->AdoptChild(text, true);
        text->Init(Style(style));
        return text;
    }

    // A string literal as first argument picks this overload and is taken as a label; style source
    // has to arrive as a std::string. The long brackets let a label hold quotes and markup
    // unescaped, but a label with ]] in it would end early.
    TText* AddText(char const* label, int width = 300, int height = 100)
    {
        return AddText("{ label = [[" + std::string(label) + "]], w = " + std::to_string(width)
                       + ", h = " + std::to_string(height) + " }");
    }

    void LoadStrings()
    {
        mSound.folder.Write("assets/widgets.xml",
                            "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n"
                            "<Row><Cell><Data ss:Type=\"String\">greet</Data></Cell>"
                            "<Cell><Data ss:Type=\"String\">Hello</Data></Cell></Row>\n"
                            "</Table></Worksheet></Workbook>\n");
        // The scan follows the write, since it can only find files that are there by then.
        TFile::ScanForResources();
        // A fatal assertion leaves just this helper; the calling test still runs on.
        ASSERT_TRUE(mSound.platform->GetStringTable()->MergeStringTable("widgets.xml"));
    }
};

TEST_F(TextTest, LabelsAreLookedUpUnlessLiteral)
{
    LoadStrings();
    // With lookup on, a key gives its text, one leading # is taken off and the rest shown as it
    // stands, and a number without an entry stays itself. With lookup off even the # is kept.
    struct Case {
        bool lookUp;
        char const* label;
        char const* shown;
    } const cases[] = {
        {true, "greet", "Hello"},   {true, "#greet", "greet"}, {true, "#42", "42"},
        {true, "12.50", "12.50"},   {false, "greet", "greet"}, {false, "#42", "#42"},
    };
    for (Case const& c : cases) {
        bool previous = mManager->EnableStringTable(c.lookUp);
        TText* text = AddText(c.label);
        EXPECT_EQ(mManager->StringTableEnabled(), c.lookUp) << c.label;
        // The old setting comes back before the text is read, which shows that the label was
        // resolved while the window was being made.
        mManager->EnableStringTable(previous);
        EXPECT_STREQ(text->GetText().c_str(), c.shown) << c.label << " " << c.lookUp;
    }
}

TEST_F(TextTest, TheFontTableSetsTheSize)
{
    auto height = [&](std::string const& font) {
        TText* text = AddText("{ label = 'Mg', w = 300, h = 100" + font + " }");
        return text->GetGraphic()->GetLines()[0]->height;
    };
    int standard = height("");
    // No font gives the line height of size 16, and size 0 that of size 12. A font that is a bare
    // number instead of a table changes nothing.
    EXPECT_EQ(height(", font = { '__DEFAULT', 16, { 1, 0, 0 } }"), standard);
    EXPECT_GT(height(", font = { '__DEFAULT', 30 }"), standard);
    EXPECT_EQ(height(", font = { '__DEFAULT', 0 }"), height(", font = { '__DEFAULT', 12 }"));
    EXPECT_EQ(height(", font = 30"), standard);
}

TEST_F(TextTest, AnEmptyWindowHasNoGraphic)
{
    TText* text = AddText("words", 0, 0);
    EXPECT_EQ(text->GetGraphic(), nullptr);
    // Without a graphic there is nowhere to keep text, so both the label and the later SetText are
    // lost and GetText answers an empty string.
    text->SetText("more");
    EXPECT_STREQ(text->GetText().c_str(), "");
}

TEST_F(TextTest, ReplacingShownTextInvalidatesTheScreen)
{
    TText* text = AddText("");
    // Only a change from one shown text to another invalidates: filling the empty window does not,
    // nor does setting the same text again.
    struct Step {
        char const* text;
        bool invalidates;
    } const steps[] = {{"first", false}, {"first", false}, {"second", true}};
    for (Step const& s : steps) {
        // Each step must start from a valid screen, or an invalidation left over from before would
        // be taken for one made by SetText.
        mManager->DrawStack();
        Send(TEvent::kIdle);
        mTime.Advance(100);
        Send(TEvent::kIdle);
        ASSERT_FALSE(mManager->IsInvalid());
        text->SetText(s.text);
        EXPECT_EQ(mManager->IsInvalid(), s.invalidates) << s.text;
        EXPECT_STREQ(text->GetText().c_str(), s.text);
    }
}

TEST_F(TextTest, ScrollingAllTheWayShowsHalfALinePastTheLast)
{
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "line<br>";
    TText* text = AddText(lines.c_str(), 300, 60);
    TTextGraphic* graphic = text->GetGraphic();
    int max = graphic->GetMaxScroll(1, 0);
    ASSERT_GT(max, 0);
    // The fraction is taken of the maximum plus half a line. With a maximum of 20, 1 scrolls to
    // 20.5 and 0.5 to 10.25.
    text->SetScroll(1, 0);
    EXPECT_FLOAT_EQ(graphic->GetScroll(), float(max) + 0.5f);
    text->SetScroll(0.5f, 0);
    EXPECT_FLOAT_EQ(graphic->GetScroll(), (float(max) + 0.5f) / 2);
}

TEST_F(TextTest, ALinkClickRunsTheButtonOfItsName)
{
    TButton* ok = new TButton;
    ok->SetName("ok");
    mLogger->AdoptChild(ok, true);
    TWindow* plain = new TWindow;
    plain->SetName("plain");
    mLogger->AdoptChild(plain, true);
    TText* text = AddText("<a id=\"ok\">yes</a> <a id=\"plain\">plain</a> <a id=\"none\">none</a>", 400, 40);
    // This is a reference into the graphic, so the text must stay unchanged while centre is in
    // use.
    std::vector<TTextRun> const& runs = text->GetGraphic()->GetLines()[0]->runs;
    auto centre = [&](char const* id) {
        for (TTextRun const& run : runs) {
            if (run.linkId == str(id))
                return TPoint((run.startX + run.endX) / 2, 10);
        }
        ADD_FAILURE() << id;
        return TPoint();
    };
    // A message needs press and release on the same link, and a button of that name. "plain" names
    // a window that is no button, and "none" names no window.
    struct Case {
        char const* pressed;
        char const* released;
        std::vector<std::string> messages;
    } const cases[] = {
        {"ok", "ok", {"logger message 3 ok logger"}},
        {"ok", "plain", {}},
        {"plain", "plain", {}},
        {"none", "none", {}},
    };
    for (Case const& c : cases) {
        EXPECT_TRUE(text->OnMouseDown(centre(c.pressed)));
        text->OnMouseUp(centre(c.released));
        // Messages has to empty the record as it reads it, as the second case expects nothing
        // after the first case's message.
        EXPECT_EQ(Messages(), c.messages) << c.pressed << " " << c.released;
    }
    EXPECT_FALSE(text->OnMouseDown(TPoint(399, 39)));
}

}  // namespace
