// Engine buttons, check boxes and sliders: hover, press, release and leave, shortcuts, toggles and
// positions, and the patterns they draw.
#include "Torvane/runtime/ctvbutton.h"

#include <gtest/gtest.h>

#include <string>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvcheckbox.h"
#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/ctvslider.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "enginescreen.h"
#include "support/events.h"
#include "support/soundplatform.h"
#include "tinyfont.h"

namespace {

// Drives buttons, check boxes and sliders by calling their mouse methods and sending key events,
// then checks handler calls, state and queued quads. The button handlers append a letter each to
// this shared string, so one comparison covers both which handlers ran and in what order; check
// boxes and sliders count their calls in `clicks` instead. What a widget draws is read back by
// DrawnPattern from a sheet with patterns 100 wide. The log, the counter and the key events
// outlive a test, so they are cleared before they are relied on.
std::string calls;
// Logs the x it was given, so "o5" also shows that the mouse position reached the handler.
void Over(TPoint const& p) { calls += "o" + std::to_string(p.x) + " "; }
void Down(TPoint const&, bool) { calls += "d "; }
void Up(TPoint const&, bool) { calls += "u "; }
void Click() { calls += "c "; }
// A capital letter, to tell a replaced click handler from the first one.
void OtherClick() { calls += "C "; }

class CTVButtonTest : public EngineScreenTest {
protected:
    void SetUp() override
    {
        EngineScreenTest::SetUp();
        calls.clear();
        ClearKeyEvents();
        sheet = CTVTexture::Create(400, 100, false);
        ASSERT_TRUE(sheet);
        sheet->GetInternalSize(iw, ih);
    }

    void TearDown() override
    {
        // Key events go before the engine is taken down, so no shortcut is left for the next test.
        ClearKeyEvents();
        EngineScreenTest::TearDown();
    }

    // A button with all four handlers and four patterns of 100 on the 400-wide sheet. It is handed
    // to AdoptChild and not deleted by the tests; those that need it gone call DestroyGameWindow.
    CTVButton* MakeButton()
    {
        CTVButton* b = new CTVButton(sheet);
        b->GetImageSet()->SetPatternWidth(100);
        AdoptChild(b, false, nullptr);
        b->SetBounds(10, 10, 100, 100);
        b->SetonMouseOver(Over);
        b->SetonMouseDown(Down);
        b->SetonMouseUp(Up);
        b->SetonClick(Click);
        return b;
    }

    static TEvent KeyUp(int code, int modifiers)
    {
        return EventOf(TEvent::kKeyUp, code, 0, 0, modifiers);
    }

    // The pattern the last queued quad shows, from its source's left edge.
    unsigned DrawnPattern(TWindow* w)
    {
        // Flushing first leaves only this draw's quads in the batch.
        Flush();
        w->Draw();
        const unsigned quads = GetBatchTriangleCount() / 2;
        // No quad at all gives a number that no pattern has, so it cannot pass for pattern 0.
        if (quads == 0)
            return ~0u;
        // The half rounds to the nearest pattern: a left edge read as 199.99 still gives 2, and so
        // does one inset to 200.5.
        return unsigned(GetBatchVertices()[4 * (quads - 1)].uv.x * float(iw) / 100 + 0.5f);
    }

    std::shared_ptr<CTVTexture> sheet;
    unsigned iw = 0, ih = 0;
};

TEST_F(CTVButtonTest, PressReleaseAndLeaveCallInOrder)
{
    // Leaving while pressed already runs the up and click handlers, so the release that follows in
    // "mdlu" adds nothing. A second press is ignored until a release, and a release needs a press
    // before it.
    const struct {
        char const* what;
        char const* steps;  // m move, d press, u release, l leave
        char const* calls;
    } cases[] = {
        {"a click", "mdu", "o5 d u c "},
        {"dragged off completes at the leave", "mdlu", "o5 d u c "},
        {"leave and come back without a press", "mlm", "o5 o5 "},
        {"a second press is not another press", "mddu", "o5 d u c "},
        {"a press without a move", "du", "d u c "},
        {"a release without a press", "u", ""},
    };
    for (auto const& c : cases) {
        calls.clear();
        // A new button for each case, so no hover or press carries over from the one before.
        CTVButton* b = MakeButton();
        for (char const* s = c.steps; *s; ++s) {
            if (*s == 'm')
                b->OnMouseMove(TPoint(5, 5));
            else if (*s == 'd')
                b->OnMouseDown(TPoint(5, 5));
            else if (*s == 'u')
                b->OnMouseUp(TPoint(50, 50));
            else
                b->OnMouseLeave();
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_FALSE(b->IsPressed()) << c.what;
        // DestroyGameWindow takes the address of a TWindow pointer, and a CTVButton** does not
        // convert to that, hence the copy.
        TWindow* w = b;
        DestroyGameWindow(&w);
    }
}

TEST_F(CTVButtonTest, HoverMakesAListenerUntilTheMouseLeaves)
{
    CTVButton* b = MakeButton();
    b->OnMouseMove(TPoint(1, 1));
    b->OnMouseMove(TPoint(2, 2));
    EXPECT_TRUE(b->IsHovered());
    EXPECT_TRUE(IsMouseListener(b));
    // The second move must not register the button again; one leave then has to be enough to
    // remove it.
    EXPECT_EQ(GetMouseListeners().size(), 1u);
    b->OnMouseLeave();
    EXPECT_FALSE(b->IsHovered());
    EXPECT_FALSE(IsMouseListener(b));
}

TEST_F(CTVButtonTest, ThePatternFollowsTheState)
{
    CTVButton* b = MakeButton();
    EXPECT_EQ(DrawnPattern(b), 0u);
    b->OnMouseMove(TPoint(1, 1));
    EXPECT_EQ(DrawnPattern(b), 1u);
    b->OnMouseDown(TPoint(1, 1));
    EXPECT_EQ(DrawnPattern(b), 2u);
    b->Disable();
    // Disabled wins over the hover and the press that are still in effect from the steps above.
    EXPECT_EQ(DrawnPattern(b), 3u);
    b->Enable();
    b->SetMousedownID(0);
    // No leave was sent, yet the button shows 0 and not the hover pattern 1 once it is enabled
    // again and its mouse-down ID is cleared.
    EXPECT_EQ(DrawnPattern(b), 0u);
}

TEST_F(CTVButtonTest, ShortcutsClickOnKeyUpWithExactlyTheirFlags)
{
    CTVButton* b = MakeButton();
    b->SetShortcutKey('A');
    // The modifiers must equal the flags; containing them is not enough. Flags 3 accept 3, but
    // refuse 7, which has one more bit, and Shift alone.
    const struct {
        unsigned flags;
        int modifiers;
        bool clicks;
    } cases[] = {{0, 0, true}, {0, TEvent::kShift, false}, {3, 3, true}, {3, TEvent::kShift, false},
                 {3, 7, false}};
    for (auto const& c : cases) {
        calls.clear();
        b->SetShortcutFlags(c.flags);
        HandleKeyEvent(KeyUp('A', c.modifiers), false);
        EXPECT_EQ(calls, c.clicks ? "c " : "") << c.flags << " " << c.modifiers;
    }
    // Back to no flags, so the plain key-ups below match.
    b->SetShortcutFlags(0);

    calls.clear();
    b->Disable();
    HandleKeyEvent(KeyUp('A', 0), false);
    b->Enable();
    HandleKeyEvent(KeyUp('A', 0), false);
    // One click from two key-ups: the disabled button ignored the first, and the shortcut still
    // worked after Enable without being set again.
    EXPECT_EQ(calls, "c ");

    calls.clear();
    // A new key replaces the old one, so 'A' goes quiet. The handler is looked up at the key-up,
    // so one set after the shortcut is the one called.
    b->SetShortcutKey('B');
    HandleKeyEvent(KeyUp('A', 0), false);
    HandleKeyEvent(KeyUp('B', 0), false);
    b->SetonClick(OtherClick);
    HandleKeyEvent(KeyUp('B', 0), false);
    EXPECT_EQ(calls, "c C ");

    // A button that goes takes its shortcut with it.
    calls.clear();
    TWindow* w = b;
    DestroyGameWindow(&w);
    Idle();
    HandleKeyEvent(KeyUp('B', 0), false);
    EXPECT_EQ(calls, "");
}

// Shared by the tests below; those that check the count set it to 0 first.
int clicks = 0;
void CountClick() { ++clicks; }

TEST_F(CTVButtonTest, CheckBoxesToggleOncePerPressAndRelease)
{
    clicks = 0;
    CTVCheckBox* box = new CTVCheckBox;
    AdoptChild(box, false, nullptr);
    box->SetOnClick(CountClick);
    // A release with no press before it must not toggle the box.
    box->OnMouseUp(TPoint(0, 0));
    EXPECT_FALSE(box->GetChecked());
    box->OnMouseDown(TPoint(0, 0));
    box->OnMouseUp(TPoint(0, 0));
    // The press was used up by the release before, so this one neither toggles the box back nor
    // counts.
    box->OnMouseUp(TPoint(0, 0));
    EXPECT_TRUE(box->GetChecked());
    EXPECT_EQ(clicks, 1);
    box->SetChecked(false);
    EXPECT_FALSE(box->GetChecked());
    // Setting the state from code does not call the click handler; only the mouse does.
    EXPECT_EQ(clicks, 1);

    const std::string longCaption(200, 'x');
    box->SetCaption(longCaption.c_str());
    // A longer caption is cut to the limit, not refused, and a null one below counts as empty.
    EXPECT_EQ(std::string(box->GetCaption()), longCaption.substr(0, CTVCheckBox::kCaptionCharacters));
    box->SetCaption(nullptr);
    EXPECT_STREQ(box->GetCaption(), "");

    // Frame 1 shows while checked; negative used-area values count as 0.
    box->SetCheckBoxImage(sheet, 100, 100, -5, -1, 200, 0);
    // The used area is 200 wide from x 0, which holds two patterns of 100: unchecked and checked.
    EXPECT_EQ(box->GetBoxImage()->GetPatternCount(), 2u);
    box->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(DrawnPattern(box), 0u);
    box->SetChecked(true);
    EXPECT_EQ(DrawnPattern(box), 1u);
}

TEST_F(CTVButtonTest, SlidersTakeTheMousesShareOfTheWidth)
{
    clicks = 0;
    CTVSlider* slider = new CTVSlider;
    AdoptChild(slider, false, nullptr);
    slider->SetBounds(100, 0, 200, 20);
    slider->OnMouseDown(TPoint(50, 5));
    EXPECT_EQ(slider->GetPosition(), 0) << "no callback, no change";
    slider->OnMouseUp(TPoint(50, 5));

    slider->SetOnClick(CountClick);
    // Position is x * 100 / 200 truncated, with x counted from the slider's own left: 50 gives 25
    // and 199 gives 99. While pressed, x is held within the width, so 400 stays at 99 and -30
    // gives 0. After a release or a leave, moves change nothing until the next press.
    const struct {
        char kind;
        int x;
        int position;
    } steps[] = {{'d', 50, 25}, {'m', 199, 99}, {'m', 400, 99}, {'m', -30, 0}, {'u', 0, 0}, {'m', 100, 0},
                 {'d', 100, 50}, {'l', 0, 50}, {'m', 10, 50}};
    for (auto const& s : steps) {
        if (s.kind == 'd')
            slider->OnMouseDown(TPoint(s.x, 5));
        else if (s.kind == 'm')
            slider->OnMouseMove(TPoint(s.x, 5));
        else if (s.kind == 'u')
            slider->OnMouseUp(TPoint(s.x, 5));
        else
            slider->OnMouseLeave();
        EXPECT_EQ(slider->GetPosition(), s.position) << s.kind << s.x;
    }
    // The handler runs on changes only: to 25, 99, 0 and 50. The move to 400 left 99 as it was and
    // does not count.
    EXPECT_EQ(clicks, 4);
    // The mouse reaches 99 at most on this width; the maximum itself can be set from code. Unlike
    // SetChecked on a check box, this calls the handler, though not when the same value is set
    // again.
    slider->SetPosition(100);
    EXPECT_EQ(slider->GetPosition(), 100);
    slider->SetPosition(100);
    EXPECT_EQ(clicks, 5);

    // No maximum or no width: nothing to compute, nothing changes.
    slider->SetMaxPosition(0);
    slider->OnMouseDown(TPoint(10, 5));
    // The knob's place is a division by the maximum, so drawing with a maximum of 0 has to be
    // survived too.
    slider->Draw();
    slider->SetMaxPosition(100);
    slider->SetBounds(100, 0, 0, 20);
    slider->OnMouseDown(TPoint(10, 5));
    EXPECT_EQ(slider->GetPosition(), 100);
}

TEST_F(CTVButtonTest, TheKnobCentresOnThePositionsShare)
{
    CTVSlider* slider = new CTVSlider;
    AdoptChild(slider, false, nullptr);
    slider->SetBounds(100, 50, 200, 20);
    slider->SetOnClick(CountClick);
    slider->SetSliderImage(CTVTexture::Create(20, 20, false));
    slider->SetPosition(25);
    Flush();
    slider->Draw();
    ASSERT_EQ(GetBatchTriangleCount(), 2u);
    // Centre 200 * 25 / 100 = 50 from the slider's left at 100, the knob 20 wide.
    EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.x, 140);
    EXPECT_FLOAT_EQ(GetBatchVertices()[2].position.x, 160);
    EXPECT_FLOAT_EQ(GetBatchVertices()[2].position.y, 70);
}

TEST_F(CTVButtonTest, WidgetsKnowTheirClass)
{
    // Built on the stack and given to no parent; a button without a texture is enough to ask for
    // its class.
    CTVButton button(nullptr);
    CTVCheckBox box;
    CTVSlider slider;
    EXPECT_STREQ(button.GetTypeName(), "CTVButton");
    EXPECT_STREQ(box.GetTypeName(), "CTVCheckBox");
    EXPECT_STREQ(slider.GetTypeName(), "CTVSlider");
    EXPECT_TRUE(button.IsKindOf(CTVButton::ClassId()));
    // The class check accepts base classes as well, but not a sibling such as CTVSlider.
    EXPECT_TRUE(button.IsKindOf(CTVWindow::ClassId()));
    EXPECT_FALSE(button.IsKindOf(CTVSlider::ClassId()));
    EXPECT_TRUE(box.IsKindOf(CTVCheckBox::ClassId()));
    EXPECT_TRUE(slider.IsKindOf(CTVSlider::ClassId()));
    EXPECT_TRUE(slider.IsKindOf(TWindow::ClassId()));
}

}  // namespace

namespace {

// Adds a sound platform and the tiny font to the button fixture, for the caption test.
class CTVCheckBoxCaptionTest : public CTVButtonTest {
protected:
    SoundPlatform platform;

    void SetUp() override
    {
        CTVButtonTest::SetUp();
        AddTinyFont();
    }
};

TEST_F(CTVCheckBoxCaptionTest, TheCaptionStandsRightOfTheBoxCentredOnIt)
{
    std::shared_ptr<CTVFont> font = std::make_shared<CTVFont>();
    font->Create("fonts/tiny.fnt");
    CTVCheckBox* box = new CTVCheckBox;
    AdoptChild(box, false, nullptr);
    box->SetBounds(100, 50, 40, 20);
    box->SetCaption("A");
    box->SetTextOffset(5, 0);
    box->SetFontSize(16);
    // The alpha comes first here, unlike in CTVAnimation::SetColor: 1, 0, 1, 0 is opaque green, as
    // the vertex colour checked at the end shows.
    box->SetColor(1, 0, 1, 0);
    Flush();
    box->Draw();
    // The box has no image either, so the two triangles counted once the font is set are the
    // caption's one letter.
    EXPECT_EQ(GetBatchTriangleCount(), 0u) << "no font, no caption";

    box->SetFont(font);
    Flush();
    box->Draw();
    ASSERT_EQ(GetBatchTriangleCount(), 2u);
    // Left at the box width 40 plus 5; one line of 16 centred in the box's 20.
    EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.x, 100 + 45 + 1);
    EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.y, 50 + 2 + 2);
    EXPECT_EQ(GetBatchVertices()[0].diffuse, TColor32(0, 255, 0, 255));
}

}  // namespace
