// The frame closer: the cursor description, the press animation and mouse-leave notices.
#include "Torvane/runtime/framebracket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Torvane/runtime/ctvwindow.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/identity.h"
#include "enginescreen.h"
#include "files/file.h"
#include "support/imagefiles.h"
#include "support/soundplatform.h"

namespace {

// Feeds a CTVEnd made-up cursor descriptions and mouse events, then checks its frame counter, the
// pixels it draws and the windows it notifies. The fixture registers a white 200 x 59 picture, and
// a test writes its XML through Cursor before it constructs the CTVEnd, since the pattern count
// and the anchor are checked straight after construction. Animation is stepped by hand through
// OnTaskAnimate, so no clock is involved. The cursor anchor, the cursor position and the listener
// list are read through free functions, not from the CTVEnd.
class FrameBracketTest : public EngineScreenTest {
protected:
    SoundPlatform platform;

    void SetUp() override
    {
        EngineScreenTest::SetUp();
        AddFile("cursor/arrow.png", [] {
            TPngSpec spec;
            spec.width = 200;
            spec.height = 59;
            spec.colorType = 0;
            spec.rows.assign(200 * 59, 255);
            return WritePng(spec);
        });
    }

    void Cursor(std::string const& xml)
    {
        static std::vector<std::string> kept;
        kept.push_back(xml);
        TFile::AddMemoryFile("graphics/cursor.xml", kept.back().data(), unsigned(kept.back().size()));
    }

    std::vector<float> Frames(CTVEnd& end, int steps)
    {
        std::vector<float> frames;
        for (int i = 0; i < steps; ++i) {
            end.OnTaskAnimate();
            frames.push_back(end.GetCurrentFrame());
        }
        return frames;
    }
};

TEST_F(FrameBracketTest, APressPlaysThePatternsAndTheReleaseWrapsToTheFirst)
{
    // The picture is 200 wide and a pattern 50, which gives the 4 patterns expected below.
    Cursor("<settings image=\"cursor/arrow.png\" width=\"50\" height=\"59\" x=\"3\" y=\"4\"/>");
    CTVEnd end;
    EXPECT_EQ(end.GetPatternCount(), 4u);
    EXPECT_EQ(GetCursorAnchor().x, 3);
    EXPECT_EQ(GetCursorAnchor().y, 4);
    end.OnMouseDown(TPoint());
    EXPECT_FLOAT_EQ(end.GetCurrentFrame(), 1);
    // The press sets frame 1 and each step adds 0.75. From 3.25 a further step would reach 4, the
    // pattern count, so the frame holds there until the release.
    EXPECT_EQ(Frames(end, 4), (std::vector<float>{1.75f, 2.5f, 3.25f, 3.25f}));
    end.OnMouseUp(TPoint());
    EXPECT_EQ(Frames(end, 2), (std::vector<float>{0, 0}));
}

TEST_F(FrameBracketTest, TheCursorIsDrawnWithItsHotSpotOnTheMouse)
{
    Cursor("<settings image=\"cursor/arrow.png\" width=\"50\" height=\"59\" x=\"3\" y=\"4\"/>");
    CTVEnd end;
    end.OnMouseMove(TPoint(100, 100));
    end.Draw();
    struct Case {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {98, 97, 0xFFFFFFFFu}, {146, 154, 0xFFFFFFFFu}, {96, 120, 0xFF000000u},
        {120, 95, 0xFF000000u}, {148, 120, 0xFF000000u}, {120, 156, 0xFF000000u},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Pixel(c.x, c.y), c.pixel) << c.x << " " << c.y;
    EXPECT_FALSE(renderer->In2d());
}

TEST_F(FrameBracketTest, AMissingCursorDrawsNothingAndNeverAnimates)
{
    Cursor("<other/>");
    CTVEnd end;
    EXPECT_EQ(end.GetPatternCount(), 0u);
    EXPECT_EQ(GetCursorAnchor().x, 5);
    end.OnMouseDown(TPoint());
    // The press still sets frame 1, but without patterns the steps leave it there.
    EXPECT_EQ(Frames(end, 3), (std::vector<float>{1, 1, 1}));
    // Width 0 takes the whole picture: one pattern, nothing to play.
    Cursor("<settings image=\"cursor/arrow.png\" width=\"0\" height=\"59\"/>");
    CTVEnd whole;
    EXPECT_EQ(whole.GetPatternCount(), 1u);
    whole.OnMouseDown(TPoint());
    EXPECT_EQ(Frames(whole, 2), (std::vector<float>{1, 1}));
}

// Changes the listener list from inside the notice, which is the case the dispatch loop has to
// survive.
struct Leaver : CTVWindow {
    bool OnMouseLeave() override
    {
        ++leaves;
        UnregisterMouseListener(this);
        if (other)
            UnregisterMouseListener(other);
        return true;
    }
    int leaves = 0;
    CTVWindow* other = nullptr;
};

TEST_F(FrameBracketTest, MovesTellListenersThatTheMouseLeftThem)
{
    Cursor("<other/>");
    Leaver* a = new Leaver;
    Leaver* b = new Leaver;
    AdoptChild(a, false, nullptr);
    AdoptChild(b, false, nullptr);
    a->SetBounds(0, 0, 100, 100);
    b->SetBounds(0, 0, 100, 100);
    a->other = b;
    RegisterMouseListener(a);
    // A second registration of the same window adds no entry, hence the size of 2 below.
    RegisterMouseListener(a);
    RegisterMouseListener(b);
    EXPECT_EQ(GetMouseListeners().size(), 2u);
    CTVEnd end;
    end.OnMouseMove(TPoint(50, 50));
    EXPECT_EQ(a->leaves, 0);
    EXPECT_EQ(GetCursorPosition().x, 50);
    // a leaves and takes b off the list: b hears nothing.
    end.OnMouseMove(TPoint(500, 50));
    EXPECT_EQ(a->leaves, 1);
    EXPECT_EQ(b->leaves, 0);
    EXPECT_TRUE(GetMouseListeners().empty());
}

}  // namespace
