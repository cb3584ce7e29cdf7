// Engine labels: money captions, caption limits, the font size and the layout at the label's place.
#include "Torvane/runtime/ctvlabel.h"

#include <gtest/gtest.h>

#include <string>

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/identity.h"
#include "enginescreen.h"
#include "support/soundplatform.h"
#include "tinyfont.h"

namespace {

// Checks the label class through its getters and through the vertices it leaves in the draw batch.
// The fixture registers the tiny test font once the engine screen is up, so a test can load it by
// path. The drawing test flushes first, then draws and reads the batch, because vertices from
// earlier draws would otherwise be counted too.
class CTVLabelTest : public EngineScreenTest {
protected:
    SoundPlatform platform;

    void SetUp() override
    {
        EngineScreenTest::SetUp();
        AddTinyFont();
    }
};

TEST_F(CTVLabelTest, AutoFormatWritesMoney)
{
    // The minus sign follows the dollar sign, text that is no number counts as zero, and 1e40 is
    // held at 10^15. 999.999 rounds up to four digits but is expected without a comma, unlike
    // 1234.5.
    const struct {
        char const* caption;
        char const* shown;
    } cases[] = {
        {"1234.5", "$1,234.50"},   {"-1234.5", "$-1,234.50"}, {"7", "$7.00"},
        {"1000000", "$1,000,000.00"}, {"999.999", "$1000.00"}, {"1234.57", "$1,234.57"},
        {"-0.5", "$-0.50"},        {"credits", "$0.00"},      {"1e40", "$1,000,000,000,000,000.00"},
    };
    CTVLabel label("0");
    label.SetCaptionAutoFormat(true);
    // The caption given to the constructor shows as money as soon as the format is switched on,
    // with no new SetCaption.
    EXPECT_STREQ(label.GetCaption(), "$0.00");
    for (auto const& c : cases) {
        label.SetCaption(c.caption);
        EXPECT_STREQ(label.GetCaption(), c.shown) << c.caption;
    }
    label.SetCaptionAutoFormat(false);
    label.SetCaption("12");
    EXPECT_STREQ(label.GetCaption(), "12");
}

TEST_F(CTVLabelTest, CaptionsAreCutAndFontSizesDefault)
{
    const std::string longCaption(600, 'x');
    CTVLabel label(longCaption.c_str());
    EXPECT_EQ(std::string(label.GetCaption()), longCaption.substr(0, CTVLabel::kCaptionBytes));
    // A null caption is accepted and reads back as an empty string.
    label.SetCaption(nullptr);
    EXPECT_STREQ(label.GetCaption(), "");

    std::shared_ptr<CTVFont> font = std::make_shared<CTVFont>();
    font->Create("fonts/tiny.fnt");
    // Size 0 asks for the default, which is 16 here; any other size, such as the 40 below, is
    // kept.
    label.SetFont(font, 0);
    EXPECT_EQ(label.GetFontSize(), 16u);
    label.SetFont(font, 40);
    EXPECT_EQ(label.GetFontSize(), 40u);
    EXPECT_STREQ(label.GetTypeName(), "CTVLabel");
    EXPECT_TRUE(label.IsKindOf(CTVLabel::ClassId()));
    EXPECT_TRUE(label.IsKindOf(CTVWindow::ClassId()));
}

TEST_F(CTVLabelTest, DrawsTheCaptionInItsBoundsInTheWindowColour)
{
    std::shared_ptr<CTVFont> font = std::make_shared<CTVFont>();
    font->Create("fonts/tiny.fnt");
    CTVLabel* label = new CTVLabel("AB");
    AdoptChild(label, false, nullptr);
    label->SetBounds(100, 50, 200, 40);
    label->SetFont(font, 0);
    label->SetAlignment(CTVFont::kCentreX | CTVFont::kCentreY);
    label->SetColor(0.5f, 1, 0, 0);
    // The second pass repeats the checks after the label has moved away and back, so a layout kept
    // from an earlier place would show.
    for (int pass = 0; pass < 2; ++pass) {
        Flush();
        label->Draw();
        // Two glyphs of two triangles each.
        ASSERT_EQ(GetBatchTriangleCount(), 4u);
        // "AB" is 18 wide: (200 - 18) / 2 = 91 in, (40 - 16) / 2 = 12 down, from (100, 50).
        EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.x, 100 + 91 + 1);
        EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.y, 50 + 12 + 2);
        // SetColor takes alpha first: 0.5 * 255 = 127.5 is cut to 127, and red alone is full.
        EXPECT_EQ(GetBatchVertices()[0].diffuse, TColor32(255, 0, 0, 127));
        label->SetWindowPos(300, 50);
        label->SetWindowPos(100, 50);
    }
    // At the origin only the inner offset of 91 and the glyph's own 1 remain.
    label->SetWindowPos(0, 0);
    Flush();
    label->Draw();
    EXPECT_FLOAT_EQ(GetBatchVertices()[0].position.x, 91 + 1);
}

}  // namespace
