// Image windows: sizing to the scaled and turned picture, style options and what is drawn.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "support/widgetfixture.h"
#include "windows/image.h"
#include "windows/tablestyle.h"

namespace {

using testing::ElementsAre;

class ImageTest : public WidgetTest {
protected:
    ImageTest()
    {
        // An opaque black background makes a point the image doesn't cover read "0,0,0". Filling
        // it on each draw keeps pixels of an earlier capture from showing through.
        mScreen->SetFillColour(TColor(0, 0, 0, 1));
        mScreen->SetAlwaysFill(true);
    }

    TImage* AddImage(int x, int y)
    {
        TImage* image = new TImage(true);
        image->SetWindowPos(x, y);
        mLogger->AdoptChild(image, true);
        return image;
    }

    // An 8 x 4 picture: red on the left half, green on the right.
    static std::shared_ptr<TTexture> Halves()
    {
        return MakeTexture(8, 4, [](int x, int) {
            return x < 4 ? TColor32(255, 0, 0, 255) : TColor32(0, 255, 0, 255);
        });
    }

};

std::string Size(TWindow const* window)
{
    return std::to_string(window->GetWindowWidth()) + "x" + std::to_string(window->GetWindowHeight());
}

TEST_F(ImageTest, TheWindowTakesTheSizeOfTheScaledPicture)
{
    // Sizes are rounded to the nearest pixel, with halves going up: 101 x 0.5 is 50.5 and gives
    // 51. Scaling comes before turning: 3 x 5 at 1.5 is 4.5 x 7.5, rounded to 5 x 8 and then
    // swapped to 8x5.
    struct Case {
        int width, height;
        float scale;
        bool rotate;
        char const* size;
    } const cases[] = {
        {101, 40, 0.5f, false, "51x20"},
        {100, 40, 1, true, "40x100"},
        {8, 4, 2, false, "16x8"},
        {3, 5, 1.5f, true, "8x5"},
    };
    for (Case const& c : cases) {
        TImage* image = AddImage(0, 0);
        // Rotation is set before there is a picture, so SetTexture has to take it into account.
        // The next test uses the opposite order.
        image->SetRotate(c.rotate);
        image->SetTexture(MakeTexture(c.width, c.height, [](int, int) { return TColor32(); }), c.scale);
        EXPECT_EQ(Size(image), c.size) << c.width << "x" << c.height << " " << c.scale;
    }
}

TEST_F(ImageTest, TurningIsNotRepeated)
{
    TImage* image = AddImage(0, 0);
    image->SetTexture(MakeTexture(100, 40, [](int, int) { return TColor32(); }), 1);
    image->SetRotate(true);
    EXPECT_EQ(Size(image), "40x100");
    // Idling and drawing clear the pending redraw, so that any invalidation seen afterwards comes
    // from SetRotate alone.
    Send(TEvent::kIdle);
    mManager->DrawStack();
    ASSERT_FALSE(mManager->IsInvalid());
    // Asking for the turn the image already has must neither swap the sides again nor cause a
    // redraw.
    image->SetRotate(true);
    EXPECT_FALSE(mManager->IsInvalid());
    image->SetRotate(false);
    EXPECT_EQ(Size(image), "100x40");
    EXPECT_TRUE(mManager->IsInvalid());
}

TEST_F(ImageTest, DrawsThePictureScaledMirroredOrTurned)
{
    TImage* image = AddImage(100, 100);
    // At scale 2 the picture covers x 100 to 115 and y 100 to 107, with red meeting green at x
    // 108.
    image->SetTexture(Halves(), 2);
    // Points well inside each half of the 16 x 8 window, and one beside it.
    std::vector<TPoint> const across = {TPoint(102, 102), TPoint(113, 105), TPoint(118, 102)};
    EXPECT_THAT(Capture(across), ElementsAre("255,0,0", "0,255,0", "0,0,0"));
    image->SetDrawFlags(TImage::kHFlip);
    EXPECT_THAT(Capture(across), ElementsAre("0,255,0", "255,0,0", "0,0,0"));
    image->SetDrawFlags(0);
    // The turn is clockwise: the red left half ends up on top, so the samples now run downwards,
    // with green from y 108.
    image->SetRotate(true);
    ASSERT_EQ(Size(image), "8x16");
    EXPECT_THAT(Capture({TPoint(102, 102), TPoint(105, 113), TPoint(110, 102)}),
                ElementsAre("255,0,0", "0,255,0", "0,0,0"));
}

TEST_F(ImageTest, WithoutAPictureNothingIsSizedOrDrawn)
{
    TImage* image = AddImage(100, 100);
    image->SetWindowSize(30, 30);
    // A null texture leaves the window at the size it had, and the scale of 2 is not applied to
    // it.
    image->SetTexture(nullptr, 2);
    EXPECT_EQ(Size(image), "30x30");
    EXPECT_THAT(Capture({TPoint(110, 110)}), ElementsAre("0,0,0"));
}

TEST_F(ImageTest, StyleOptionsPickTheTextureAndOpacity)
{
    std::string picture = WriteImage("picture.png");
    // A loaded picture overrides the w and h of 12 in the style: 4 x 2 at scale 2 gives 8x4. A
    // missing one leaves 12x12 and no texture. Only the alpha option clears the opaque flag.
    struct Case {
        bool alpha;
        char const* image;
        char const* size;
        bool opaque;
    } const cases[] = {
        {false, picture.c_str(), "8x4", true},
        {true, picture.c_str(), "8x4", false},
        {false, "::missing.png", "12x12", true},
    };
    for (Case const& c : cases) {
        TImage* image = AddImage(0, 0);
        TTableStyle style;
        style.Set("image", c.image).Set("scale", 2.0).Set("alpha", c.alpha).Set("w", 12.0).Set("h", 12.0);
        image->Init(style);
        EXPECT_EQ(Size(image), c.size) << c.image;
        EXPECT_EQ((image->GetFlags() & TWindow::kWindowOpaque) != 0, c.opaque) << c.image;
        // A size starting with 8 marks the cases in which the picture was loaded.
        EXPECT_EQ(image->GetTexture() != nullptr, c.size[0] == '8') << c.image;
    }
}

}  // namespace
