// Text-edit windows: typing within the length, backspace, cursor moves and their limits, password
// stars, the Tab ring, edit messages and markup typed as plain text.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "support/widgetfixture.h"
#include "text/textgraphic.h"
#include "windows/textedit.h"

namespace {

using testing::ElementsAre;

// Notes every refused key.
class RecordingEdit : public TTextEdit {
public:
    // The key goes on to the base class whatever its type, so recording leaves the field's
    // behaviour and answer as they were.
    bool KeyHit(eKeyType type, char ch) override
    {
        if (type == kRefused)
            mRefused += ch;
        return TTextEdit::KeyHit(type, ch);
    }

    std::string mRefused;
};

class TextEditTest : public WidgetTest {
protected:
    // A 200 x 30 field with the name and the further style fields.
    RecordingEdit* AddEdit(char const* name, std::string const& fields = "")
    {
        RecordingEdit* edit = new RecordingEdit;
        mLogger->AdoptChild(edit, true);
        // With no further fields the table ends in a comma and a space, which the table syntax
        // allows.
        edit->Init(Style(std::string("{ name = '") + name + "', w = 200, h = 30, " + fields + " }"));
        return edit;
    }

    // Types each character; returns what each answered, as 1 or 0.
    static std::string Type(TTextEdit* edit, std::string const& keys)
    {
        std::string answers;
        for (char ch : keys)
            answers += edit->OnChar(ch) ? '1' : '0';
        return answers;
    }

    // The field's own text is what was typed, without stars, escapes or cursor.
    static std::string Text(TTextEdit* edit) { return edit->GetText().c_str(); }
    // The qualified call reaches the base class's text, which is the markup handed to the graphic:
    // stars for a password, escaped characters and the cursor mark.
    static std::string Shown(TTextEdit* edit) { return edit->TText::GetText().c_str(); }
};

TEST_F(TextEditTest, TypingStopsAtTheLengthAndReportsTheRefusal)
{
    RecordingEdit* edit = AddEdit("name", "length = 4");
    // The first four keys fill the field; the fifth is answered with false, reported through
    // KeyHit and not inserted.
    EXPECT_EQ(Type(edit, "abcde"), "11110");
    EXPECT_EQ(Text(edit), "abcd");
    EXPECT_EQ(edit->mRefused, "e");
    EXPECT_EQ(edit->GetCursor(), 4);
}

TEST_F(TextEditTest, WhatIsTypedAndWhatIsNot)
{
    // The message count equals the number of 1s in the answers, so each accepted key sends one
    // message. An ignored character counts as accepted though it adds nothing: "a-b" gives three
    // messages and the text "ab". The byte E9 is accepted only in the password field, and the
    // third backspace finds an empty field and is refused. The literal "a\x01" "b" is split
    // because the hex escape would otherwise take in the b.
    struct Case {
        bool password;
        char const* ignore;
        std::string keys;
        char const* answers;
        char const* text;
        int messages;
    } const cases[] = {
        {false, "", "a\x01" "b", "101", "ab", 2},
        {false, "", "\xE9z", "01", "z", 1},
        {true, "", "\xE9z", "11", "\xE9z", 2},
        {false, "-", "a-b", "111", "ab", 3},
        {false, "", "\r", "0", "", 0},
        {false, "", "ab\b\b\b", "11110", "", 4},
    };
    for (Case const& c : cases) {
        RecordingEdit* edit = AddEdit("field", std::string("password = ") + (c.password ? "true" : "false") + ", ignore = '"
                                                  + c.ignore + "'");
        // This drops whatever setting up the field has sent, so that only typing is counted.
        Messages();
        EXPECT_EQ(Type(edit, c.keys), c.answers) << c.keys;
        EXPECT_EQ(Text(edit), c.text) << c.keys;
        std::vector<std::string> messages = Messages();
        EXPECT_EQ(int(messages.size()), c.messages) << c.keys;
        for (std::string const& message : messages)
            EXPECT_EQ(message, "logger message 7 field -");
        mManager->SafeDestroyWindow(edit);
    }
}

TEST_F(TextEditTest, CursorMovesStopAtTheEnds)
{
    RecordingEdit* edit = AddEdit("field");
    edit->SetText("abc");
    // SetText leaves the cursor behind the last character, at 3. Codes 28 and 29 move it left and
    // right, 8 deletes before it and 127 deletes at it. A key that can do nothing leaves both
    // cursor and text alone.
    struct Step {
        char key;
        bool isChar;
        int cursor;
        char const* text;
    } const steps[] = {
        {29, false, 3, "abc"},  {28, false, 2, "abc"}, {28, false, 1, "abc"}, {8, true, 0, "bc"},
        {8, true, 0, "bc"},     {28, false, 0, "bc"},  {127, false, 0, "c"},  {'x', true, 1, "xc"},
        {29, false, 2, "xc"},   {127, false, 2, "xc"},
    };
    for (Step const& s : steps) {
        if (s.isChar)
            edit->OnChar(s.key);
        else
            EXPECT_TRUE(edit->OnKeyDown(s.key, 0));
        EXPECT_EQ(edit->GetCursor(), s.cursor) << int(s.key);
        EXPECT_EQ(Text(edit), s.text) << int(s.key);
    }
    // These are the four refusals in order: right at the end, backspace at the start, left at the
    // start, delete at the end.
    EXPECT_EQ(edit->mRefused, std::string("\x1D\x08\x1C\x7F"));
    EXPECT_FALSE(edit->OnKeyDown('[' + 1, 0));
    EXPECT_TRUE(edit->OnKeyDown('A', 0));
}

TEST_F(TextEditTest, TheFocusedFieldShowsABlinkingCursor)
{
    // Two moves left put the cursor at 3 of 5, hence "hel<cursor>lo". The mark shows only with the
    // focus and only in part of the blink: absent at 100 ms, present at 500. A password has one
    // star per character, and the mark stands between the stars at the same place.
    struct Case {
        bool password;
        bool focused;
        uint32_t elapsed;
        char const* shown;
    } const cases[] = {
        {false, false, 500, "hello"},
        {false, true, 100, "hello"},
        {false, true, 500, "hel<cursor>lo"},
        {true, true, 500, "***<cursor>**"},
        {true, false, 500, "*****"},
    };
    for (Case const& c : cases) {
        RecordingEdit* edit = AddEdit("field", c.password ? "password = true" : "");
        edit->SetText("hello");
        edit->OnKeyDown(28, 0);
        edit->OnKeyDown(28, 0);
        mManager->SetFocus(c.focused ? edit : nullptr);
        mTime.Advance(c.elapsed);
        edit->OnTaskAnimate();
        EXPECT_EQ(Shown(edit), c.shown) << c.password << c.focused << c.elapsed;
        // Every round lasts 800 ms in all, whatever elapsed was, so the clock has moved by the
        // same amount before each case.
        mTime.Advance(800 - c.elapsed);
        mManager->SafeDestroyWindow(edit);
    }
}

TEST_F(TextEditTest, MarkupTypedIsShownAsText)
{
    RecordingEdit* edit = AddEdit("field", "length = 40");
    std::string typed = "<a id=\"ok\">x</a>\\";
    Type(edit, typed);
    EXPECT_EQ(Text(edit), typed);
    // A backslash goes before each < and each backslash, while > and the quotes stay as they are.
    // Without it the typed tag would become a link, which the loop below rules out run by run.
    EXPECT_EQ(Shown(edit), "\\<a id=\"ok\">x\\</a>\\\\");
    for (TTextRun const& run : edit->GetGraphic()->GetLines()[0]->runs)
        EXPECT_STREQ(run.linkId.c_str(), "");
}

TEST_F(TextEditTest, TabMovesTheFocusAroundTheFields)
{
    RecordingEdit* first = AddEdit("first");
    RecordingEdit* second = AddEdit("second");
    RecordingEdit* third = AddEdit("third");
    mManager->SetFocus(first);
    TWindow* order[] = {second, third, first, second};
    for (TWindow* next : order) {
        // Tab moves the focus on in the order the fields were added and from the last back to the
        // first, yet OnChar answers false.
        EXPECT_FALSE(mManager->GetFocus()->OnChar('\t'));
        EXPECT_EQ(mManager->GetFocus(), next) << next->GetName().c_str();
    }
    mManager->SafeDestroyWindow(third);
    Send(TEvent::kIdle);
    // The focus was back on second when the loop ended. With third gone, its Tab skips to first.
    second->OnChar('\t');
    EXPECT_EQ(mManager->GetFocus(), first);
}

TEST_F(TextEditTest, AnEmptyClipboardLeavesTheText)
{
    RecordingEdit* edit = AddEdit("field");
    edit->SetText("kept");
    // Both keys are reported as handled although neither changes the text.
    EXPECT_TRUE(edit->OnKeyDown('V', 2));
    EXPECT_TRUE(edit->OnKeyDown(0, 0));
    EXPECT_EQ(Text(edit), "kept");
}

TEST_F(TextEditTest, ALabelIsTheStartingTextAsWritten)
{
    bool previous = mManager->EnableStringTable(true);
    // A plain text window would drop the # while the string table is on; an edit field keeps the
    // label letter for letter and puts the cursor behind it.
    RecordingEdit* edit = AddEdit("field", "label = '#7'");
    // The answer is the setting until now, so true shows that making the field left it switched
    // on.
    EXPECT_TRUE(mManager->EnableStringTable(previous));
    EXPECT_EQ(Text(edit), "#7");
    EXPECT_EQ(edit->GetCursor(), 2);
}

}  // namespace
