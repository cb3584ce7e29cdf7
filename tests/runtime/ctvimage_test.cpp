// Engine pictures: frame animation, scaling and rotation, paths with limits and one-shot passes,
// fades and flashing, the background and shadow, and click areas.
#include "Torvane/runtime/ctvimage.h"

#include <gtest/gtest.h>

#include <string>

#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/drawing.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "enginescreen.h"
#include "support/soundplatform.h"
#include "tinyfont.h"

namespace {

// The callbacks append a word and a space here, so one string comparison checks which were called,
// how often and in what order. A test clears it between phases.
std::string calls;
void Ended() { calls += "end "; }
void Step() { calls += "step "; }
void ClickA() { calls += "a "; }
void ClickB() { calls += "b "; }
// The x in the text shows that the hover received the point of this very move.
void HoverA(TPoint const& p) { calls += "h" + std::to_string(p.x) + " "; }
void LeaveA() { calls += "l "; }
void HoverB(TPoint const&) { calls += "hB "; }
void LeaveB() { calls += "lB "; }

class CTVImageTest : public EngineScreenTest {
protected:
    void SetUp() override
    {
        EngineScreenTest::SetUp();
        calls.clear();
        // 400 x 100 gives four frames of 100, numbered 0 to 3, when cut at the default frame
        // width.
        sheet = CTVTexture::Create(400, 100, false);
        ASSERT_TRUE(sheet);
    }

    CTVImage* MakeImage(unsigned frameWidth = 100, unsigned frameHeight = 0)
    {
        // The last argument makes the image answer the mouse; an image made with false returns
        // false from its mouse methods. A frame height of 0 takes the full height of the texture.
        CTVImage* image = new CTVImage(sheet, frameWidth, frameHeight, true);
        AdoptChild(image, false, nullptr);
        return image;
    }

    static void Tick(CTVImage* image, unsigned n = 1)
    {
        for (unsigned i = 0; i < n; ++i)
            image->OnTaskAnimate();
    }

    // Joins neighbouring points, so n points make n - 1 segments and a repeated point makes one of
    // no length. The tests hand the shape to SetTrajectory and do not delete it themselves.
    static CTVShape* Path(std::vector<TVec2> const& points)
    {
        CTVShape* shape = new CTVShape;
        for (size_t i = 1; i < points.size(); ++i)
            shape->AddSegment(fSegment(points[i - 1], points[i]));
        return shape;
    }

    std::shared_ptr<CTVTexture> sheet;
};

TEST_F(CTVImageTest, TheWindowTakesTheFrameSize)
{
    CTVImage* image = MakeImage();
    EXPECT_EQ(image->GetWindowWidth(), 100u);
    EXPECT_EQ(image->GetWindowHeight(), 100u);
    CTVImage* whole = MakeImage(0);
    EXPECT_EQ(whole->GetWindowWidth(), 400u);
    EXPECT_STREQ(image->GetTypeName(), "CTVImage");
    EXPECT_TRUE(image->IsKindOf(CTVImage::ClassId()));
    EXPECT_TRUE(image->IsKindOf(CTVWindow::ClassId()));
}

TEST_F(CTVImageTest, FramesLoopStopAndRunBackwards)
{
    CTVImage* image = MakeImage();
    image->SetAnimation(true, true, true);
    // A tick adds a quarter of a frame. The 15th reaches 3.75, still inside frame 3, and the 16th
    // would reach 4, which wraps to 0.
    for (int i = 1; i <= 15; ++i) {
        Tick(image);
        EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 0.25f * float(i)) << i;
    }
    Tick(image);
    EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 0);

    // Backwards, a loop wraps to the last frame rather than sticking at 0.
    image->SetAnimationSpeed(-0.5f);
    // 0 - 0.5 lies below the first frame, and adding the 4 frames gives 3.5.
    Tick(image);
    EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 3.5f);

    image->SetOnAnimationEnd(Ended);
    image->SetAnimationSpeed(0.5f);
    image->SetAnimation(true, false, true);
    Tick(image, 10);
    // Without looping the animation stops at 3, the index of the last frame, not at the frame
    // count 4, and calls back once however many ticks follow.
    EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 3);
    EXPECT_FALSE(image->IsAnimating());
    EXPECT_EQ(calls, "end ");

    calls.clear();
    image->SetAnimation(true, false, false);
    Tick(image, 3);
    EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 3);
    EXPECT_EQ(calls, "") << "already at the last frame";

    // The animation is still switched on although it had nowhere to go, so a negative speed sets
    // it moving again. Three of the five ticks reach 0, where it ends once more.
    image->SetAnimationSpeed(-1);
    Tick(image, 5);
    EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 0);
    EXPECT_EQ(calls, "end ");

    // 3.5 is past the last frame for an animation that does not loop, so it is cut to 2.999, and
    // turning looping on afterwards does not bring it back.
    image->SetCurrentFrame(3.5f);
    image->SetAnimationLooping(true);
    EXPECT_FLOAT_EQ(image->GetCurrentFrame(), 4 - 1.001f);
}

TEST_F(CTVImageTest, ScalingKeepsTheCornerAndEndsOnce)
{
    CTVImage* image = MakeImage();
    image->SetOnTransformationEnd(Ended);
    // Steps of 2 and 1.5 keep the sums exact.
    image->SetScaling(TRect(0, 0, 800, 600), TRect(0, 0, 1056, 792), 64);
    // The width grows by 256 / 64 = 4 a tick and the height by 192 / 64 = 3, so halfway they are
    // 800 + 128 and 600 + 96. The corner must stay at 0 throughout.
    Tick(image, 32);
    EXPECT_EQ(image->GetWindowPos().x, 0);
    EXPECT_EQ(image->GetWindowPos().y, 0);
    EXPECT_EQ(image->GetWindowWidth(), 928u);
    EXPECT_EQ(image->GetWindowHeight(), 696u);
    Tick(image, 32);
    EXPECT_EQ(image->GetWindowWidth(), 1056u);
    EXPECT_EQ(image->GetWindowHeight(), 792u);
    EXPECT_EQ(image->GetWindowPos().x, 0);
    EXPECT_EQ(calls, "");
    // The final size is reached on the 64th tick, but the callback comes on the 65th.
    Tick(image);
    EXPECT_EQ(calls, "end ");
    Tick(image, 5);
    EXPECT_EQ(calls, "end ");

    calls.clear();
    // The third argument is degrees a tick, not a number of ticks as in SetScaling: 720 / 24 = 30
    // ticks. The angle is not reduced to one turn, so it rests at 720.
    image->SetRotation(0, 720, 24);
    Tick(image, 29);
    EXPECT_FLOAT_EQ(image->GetRotation(), 696);
    Tick(image);
    EXPECT_FLOAT_EQ(image->GetRotation(), 720);
    Tick(image, 2);
    EXPECT_FLOAT_EQ(image->GetRotation(), 720);
    EXPECT_EQ(calls, "end ");

    // No ticks at all: the whole way at once.
    image->SetScaling(TRect(0, 0, 100, 100), TRect(10, 10, 100, 100), 0);
    Tick(image);
    EXPECT_EQ(image->GetWindowPos().x, 10);
}

TEST_F(CTVImageTest, PathsAreFollowedAtOneSpeedOnEverySegment)
{
    CTVImage* image = MakeImage(100, 0);
    // A 10 x 10 window on a path starting at (0, 100) stands at 0 - 10 / 2 = -5 and 100 - 10 = 90.
    image->SetBounds(0, 0, 10, 10);
    image->SetTrajectory(Path({TVec2(0, 100), TVec2(500, 100), TVec2(500, 150)}), false);
    // 500 / 1024 units a tick, a power of two so the sums stay exact.
    image->SetTrajectorySpeed(1.0f / 1024);
    image->SetOnTrajectoryStep(Step);
    // Standing on the path: centred on x, the lower edge on the line.
    Tick(image);
    EXPECT_EQ(image->GetWindowPos().x, -5);
    EXPECT_EQ(image->GetWindowPos().y, 90);
    Tick(image, 20);
    EXPECT_NEAR(image->GetWindowPos().x, 20 * 500 / 1024 - 5, 1);
    // The first tick places the picture at the start and later ones move it. These bring the total
    // to 1024 ticks, or 1023 moves, one short of the segment's end.
    Tick(image, 1003);
    EXPECT_EQ(calls, "");
    Tick(image);
    EXPECT_EQ(calls, "step ");
    EXPECT_EQ(image->GetCurrentTrajectoryStep(), 1u);
    const int y = image->GetWindowPos().y;
    // The second segment is 50 long against 500. If the speed were a fraction of the current
    // segment, 20 ticks would cover about 1 unit instead of nearly 10.
    Tick(image, 20);
    EXPECT_NEAR(image->GetWindowPos().y - y, 20 * 500 / 1024, 1) << "the same speed on the short segment";
    // 50 units take about 102 ticks, so 120 in all pass the end. Not being one-shot, the path
    // starts over at segment 0.
    Tick(image, 100);
    EXPECT_EQ(calls, "step step ");
    EXPECT_EQ(image->GetCurrentTrajectoryStep(), 0u);
}

TEST_F(CTVImageTest, OrientedPicturesTurnWithinTheirLimits)
{
    // Headings run anticlockwise from the right, and the rotation is 90 minus the heading after
    // limiting. Heading 270 limited to 180 gives 90 - 180 = -90; limited to 300 it gives -210. A
    // minimum above the maximum means a range that passes through 0, such as 300 to 60.
    const struct {
        TVec2 to;
        float minimum, maximum;
        float rotation;
    } cases[] = {
        {TVec2(100, 0), 0, 360, 90},     // right: heading 0
        {TVec2(0, -100), 0, 360, 0},     // up: heading 90
        {TVec2(0, 100), 0, 180, -90},    // down, 270: a tie between 0 and 180 goes to the maximum
        {TVec2(0, 100), 300, 60, -210},  // down, 270, outside a range through 0: 300 is nearer
        {TVec2(-100, 0), 270, 90, 0},    // left, 180: a tie between 270 and 90 goes to the maximum
        {TVec2(100, 100), 10, 10, -225}, // equal limits allow every heading: 315
    };
    for (auto const& c : cases) {
        // A new image for each case keeps the limits and rotation of the one before out of the
        // result.
        CTVImage* image = MakeImage();
        image->SetTrajectoryAngleLimits(c.minimum, c.maximum);
        image->SetTrajectory(Path({TVec2(200, 200), TVec2(200 + c.to.x, 200 + c.to.y)}), true);
        Tick(image);
        EXPECT_NEAR(image->GetRotation(), c.rotation, 1e-3) << c.to.x << "," << c.to.y << " " << c.minimum;
    }
}

// The step callback gets no argument, so it finds its image here; the test fills this before it
// ticks.
std::vector<CTVImage*> chaining;
void ChainNewPath()
{
    calls += "chain ";
    chaining[0]->SetTrajectory(new CTVShape, false);
}

TEST_F(CTVImageTest, OneShotPathsEndAfterOnePassUnlessAStepChainsAnother)
{
    CTVImage* image = MakeImage();
    image->SetTrajectory(Path({TVec2(0, 0), TVec2(10, 0), TVec2(10, 10), TVec2(0, 10)}), false);
    image->SetTrajectorySpeed(0.5f);
    image->SetOneShotTrajectory(true);
    image->SetOnTrajectoryStep(Step);
    // At speed 0.5 a segment of 10 takes two moves. Three segments make six, and the first tick
    // goes into placing the picture, so the seventh ends the pass and drops the path.
    Tick(image, 7);
    EXPECT_EQ(calls, "step step step ");
    EXPECT_EQ(image->GetTrajectory(), nullptr);
    const TPoint rest = image->GetWindowPos();
    // With the path gone the picture must stay where the pass left it.
    Tick(image, 3);
    EXPECT_EQ(image->GetWindowPos(), rest);

    calls.clear();
    chaining = {image};
    image->SetTrajectory(Path({TVec2(0, 0), TVec2(10, 0)}), false);
    image->SetOnTrajectoryStep(ChainNewPath);
    Tick(image, 3);
    EXPECT_EQ(calls, "chain ");
    // The callback ran on the step that ended the one-shot pass. Ending it must leave the new path
    // in place instead of clearing whatever is set.
    ASSERT_NE(image->GetTrajectory(), nullptr);
    EXPECT_EQ(image->GetTrajectory()->GetSegmentCount(), 0u);
    Tick(image, 2);  // a path without segments is not followed

    // The same path again is kept, not freed.
    CTVShape* same = Path({TVec2(0, 0), TVec2(0, 0), TVec2(5, 0)});
    image->SetTrajectory(same, false);
    image->SetTrajectory(same, false);
    image->SetOnTrajectoryStep(Step);
    calls.clear();
    Tick(image);
    EXPECT_EQ(calls, "step ") << "a segment of no length is passed at once";
    EXPECT_EQ(image->GetCurrentTrajectoryStep(), 1u);
}

TEST_F(CTVImageTest, FadesStopAtTheEndsAndFlashingBounces)
{
    CTVImage* image = MakeImage();
    // Steps of an eighth are exact in binary, so eight of them make 1 without rounding.
    image->FadeIn(0.125f, true);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
    Tick(image, 7);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.875f);
    Tick(image);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 1);
    // A fade still running would move this value on the next tick, which a value already at 1
    // could not show.
    image->SetAlpha(0.5f);
    Tick(image);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.5f) << "the fade has stopped";

    image->FadeOut(0.3f, true);
    // Four steps of 0.3 add up to 1.2, more than the whole range, so the alpha has to be held at 0
    // instead of going negative.
    Tick(image, 4);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);

    image->SetFlashing(true);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 1);
    float lowest = 1;
    bool cameBack = false;
    for (int i = 0; i < 40; ++i) {
        Tick(image);
        // The lowest value is updated first, so cameBack can become true only after the alpha has
        // been at 0 and then returned to 1.
        lowest = std::min(lowest, image->GetAlpha());
        cameBack = cameBack || (lowest == 0 && image->GetAlpha() == 1);
    }
    EXPECT_FLOAT_EQ(lowest, 0);
    EXPECT_TRUE(cameBack);
    image->SetFlashing(false);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 1);
}

TEST_F(CTVImageTest, BackgroundAndShadowAreDrawnUnderThePicture)
{
    CTVImage* image = MakeImage();
    image->SetWindowPos(50, 60);
    image->SetColor(0.5f, 1, 1, 1);
    // The alpha comes first in both colours, followed by red, green and blue.
    image->SetBackgroundColor(0.6f, 1, 0, 0);
    image->SetBackgroundRect(TRect(0, 0, 800, 600));
    image->SetShadow(true, 0.4f, 3, 4);
    // Emptying the batch here makes the triangles counted below those of this one Draw.
    Flush();
    image->Draw();
    // The background went out with the change to the picture's texture: red at 0.6 of the
    // window's alpha 0.5 over black.
    EXPECT_NEAR(int(Pixel(700, 500) >> 16 & 0xff), int(0.3f * 255), 2);
    // Two quads remain: vertices 0 to 3 are the shadow and 4 to 7 the picture over it.
    ASSERT_EQ(GetBatchTriangleCount(), 4u);
    TTransformedLitVert const* v = GetBatchVertices();
    // The shadow is the window position moved by its offset: 50 + 3 and 60 + 4. Its alpha, 0.4 *
    // 255 = 102, is not multiplied by the window's 0.5.
    EXPECT_FLOAT_EQ(v[0].position.x, 53);
    EXPECT_FLOAT_EQ(v[0].position.y, 64);
    EXPECT_EQ(v[0].diffuse, TColor32(0, 0, 0, static_cast<unsigned char>(0.4f * 255)));
    EXPECT_FLOAT_EQ(v[4].position.x, 50);
    EXPECT_EQ(v[4].diffuse, TColor32(255, 255, 255, 127));

    image->SetBackgroundColor(1, 0, 0, 0);
    image->SetShadow(false, 0, 0, 0);
    Flush();
    image->Draw();
    // With the shadow off, the picture's own quad is what is left in the batch.
    EXPECT_EQ(GetBatchTriangleCount(), 2u);
}

CTVImage* editing = nullptr;
// Replaces the list from inside a click callback. Nine new hotspots are more than the three there
// before, so a walk that held on to the old storage would be left reading the wrong entries.
void ClearOnClick()
{
    calls += "clear ";
    editing->ClearHotspots();
    for (int i = 0; i < 9; ++i)
        editing->AddHotspot(TRect(0, 0, 1, 1), nullptr, nullptr, nullptr);
}

TEST_F(CTVImageTest, HotspotsClickHoverAndLeave)
{
    CTVImage* image = MakeImage();
    image->AddHotspot(TRect(0, 0, 50, 50), ClickA, HoverA, LeaveA);
    image->AddHotspot(TRect(25, 25, 100, 100), ClickB, nullptr, nullptr);
    // The two areas overlap from 25 to 49, where a release calls both. The release point alone
    // chooses the hotspots: in the last step the press at (0, 0) lies in the first area, but the
    // release at x 50 is outside it and inside the second.
    const struct {
        char kind;
        int x, y;
        char const* calls;
    } steps[] = {
        {'u', 30, 30, ""},          // a release without a press
        {'d', 30, 30, ""},
        {'u', 30, 30, "a b "},      // both, in the order they were added
        {'m', 10, 10, "h10 "},
        {'m', 60, 60, "l "},
        {'m', 60, 60, ""},          // left once
        {'m', 40, 40, "h40 "},
        {'m', 150, 40, ""},         // outside the image: no hotspot is visited
        {'m', 40, 40, "h40 "},
        {'d', 0, 0, ""},
        {'u', 50, 30, "b "},        // right edges lie outside
    };
    for (auto const& s : steps) {
        // Each step is compared by itself, while the pressed and hovering states carry over from
        // the steps before; their order matters.
        calls.clear();
        if (s.kind == 'd')
            EXPECT_TRUE(image->OnMouseDown(TPoint(s.x, s.y)));
        else if (s.kind == 'u')
            EXPECT_TRUE(image->OnMouseUp(TPoint(s.x, s.y)));
        else
            image->OnMouseMove(TPoint(s.x, s.y));
        EXPECT_EQ(calls, s.calls) << s.kind << " " << s.x << "," << s.y;
    }

    EXPECT_EQ(image->GetOnHotspot(1), &ClickB);
    EXPECT_EQ(image->GetOnHotspot(2), nullptr);
    // An index past the end is ignored. Removing entry 0 then moves the second hotspot down to its
    // place.
    image->RemoveHotspot(5);
    image->RemoveHotspot(0);
    EXPECT_EQ(image->GetHotspotCount(), 1u);
    EXPECT_EQ(image->GetOnHotspot(0), &ClickB);

    // A click that rebuilds the hotspots under the walk.
    editing = image;
    image->AddHotspot(TRect(0, 0, 100, 100), ClearOnClick, nullptr, nullptr);
    image->AddHotspot(TRect(0, 0, 100, 100), ClickA, nullptr, nullptr);
    calls.clear();
    image->OnMouseDown(TPoint(30, 30));
    image->OnMouseUp(TPoint(30, 30));
    // The last hotspot is called although the callback before it has removed it: a click visits
    // the hotspots as they were when it began, and the nine new ones wait for the next.
    EXPECT_EQ(calls, "b clear a ");
    EXPECT_EQ(image->GetHotspotCount(), 9u);

    CTVImage* still = new CTVImage(sheet, 100, 0, false);
    AdoptChild(still, false, nullptr);
    // An image made without mouse handling passes all three events on.
    EXPECT_FALSE(still->OnMouseDown(TPoint(1, 1)));
    EXPECT_FALSE(still->OnMouseUp(TPoint(1, 1)));
    EXPECT_FALSE(still->OnMouseMove(TPoint(1, 1)));
}

// Each hotspot's leave or hover comes in the hotspots' order, whichever way the mouse crosses.
TEST_F(CTVImageTest, MovingBetweenHotspotsCallsThemInTheirOrder)
{
    CTVImage* image = MakeImage();
    image->AddHotspot(TRect(0, 0, 50, 50), nullptr, HoverA, LeaveA);
    image->AddHotspot(TRect(50, 0, 100, 50), nullptr, HoverB, LeaveB);
    // Going back from 60 to 20, the first hotspot's hover comes before the second one's leave. A
    // handler cannot count on the old hotspot having been left first.
    const struct {
        int x;
        char const* calls;
    } moves[] = {{10, "h10 "}, {60, "l hB "}, {20, "h20 lB "}};
    for (auto const& m : moves) {
        calls.clear();
        image->OnMouseMove(TPoint(m.x, 10));
        EXPECT_EQ(calls, m.calls) << m.x;
    }
}

TEST_F(CTVImageTest, WithoutATextureOnlyTheBackgroundDraws)
{
    CTVImage* image = new CTVImage(nullptr, 0, 0, true);
    AdoptChild(image, false, nullptr);
    image->SetAnimation(true, true, true);
    image->FadeIn(0.5f, true);
    // Two steps of 0.5 would have finished the fade; the alpha stays at 0 because ticks do nothing
    // without a texture.
    Tick(image, 3);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
    Flush();
    image->Draw();
    EXPECT_EQ(GetBatchTriangleCount(), 0u);
}

}  // namespace

// Adds the tiny font's files to the image fixture, because the capture test needs a texture that
// comes from a picture file and is shared by name.
class CTVImageCaptureTest : public CTVImageTest {
protected:
    SoundPlatform platform;

    void SetUp() override
    {
        CTVImageTest::SetUp();
        AddTinyFont();
    }
};

TEST_F(CTVImageCaptureTest, CapturesGoIntoATextureOfTheImagesOwn)
{
    // A blank texture made for the capture is kept.
    CTVImage* blank = MakeImage(0, 0);
    blank->CaptureScreen();
    // The blank sheet must still be the very same object, not a copy of equal size.
    EXPECT_EQ(blank->GetAnimation()->GetImage(), sheet);

    // A picture file is shared with every other user of it: the image gets a buffer instead.
    std::shared_ptr<CTVTexture> shared = CTVTexture::Get("fonts/tiny.png");
    ASSERT_TRUE(shared);
    CTVImage* picture = new CTVImage(shared, 0, 0, false);
    AdoptChild(picture, false, nullptr);
    picture->CaptureScreen();
    std::shared_ptr<CTVTexture> own = picture->GetAnimation()->GetImage();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    // A new wrapper around the same underlying texture would not be enough, since the capture
    // would still overwrite the shared picture; both have to differ.
    EXPECT_NE(own->texture, shared->texture);
    EXPECT_EQ(own->GetWidth(), 800u);
    // Other users who ask for the file by name must still get the untouched picture.
    EXPECT_EQ(CTVTexture::Get("fonts/tiny.png")->texture, shared->texture);
}
