// Design and actual units: the scale per axis and the 0.1 that brings values back whole.
#include "Torvane/runtime/screen.h"

#include <gtest/gtest.h>

namespace {

// Sets an actual and a design screen size and checks the conversions between the two units. The
// scale per axis is actual over design; going to actual units multiplies by it and coming back
// divides. The sizes are global, so TearDown puts 800 x 600 back for whatever runs next.
class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetScreenActualSize(800, 600);
        SetScreenDesignSize(800, 600);
    }
};

TEST_F(ScreenTest, ScaleIsActualOverDesign)
{
    SetScreenActualSize(1024, 768);
    SetScreenDesignSize(800, 600);
    EXPECT_FLOAT_EQ(GetScreenResize().x, 1.28f);
    EXPECT_FLOAT_EQ(GetScreenResize().y, 1.28f);
    SetScreenDesignSize(512, 384);
    EXPECT_FLOAT_EQ(GetScreenResize().x, 2.0f);
    EXPECT_FLOAT_EQ(GetScreenWidth(), 400.0f);
    EXPECT_FLOAT_EQ(GetScreenHeight(), 300.0f);
}

TEST_F(ScreenTest, RoundTrips)
{
    struct Case {
        unsigned actualWidth;
        int design;
        int actual;
        int back;
    } cases[] = {
        {800, 10, 10, 10}, {800, 20, 20, 20}, {800, -7, -7, -7}, {1024, -10, -12, -9},
        {1024, 10, 12, 9}, {1024, 20, 25, 19}, {1024, 25, 32, 25},
        {400, 3, 1, 2},   {1600, 3, 6, 3},
    };
    for (Case const& c : cases) {
        // Three quarters of the width keeps the 4:3 shape of 800 x 600, so both axes share one
        // scale and one expected value.
        SetScreenActualSize(c.actualWidth, c.actualWidth * 3 / 4);
        SetScreenDesignSize(800, 600);
        EXPECT_EQ(ToActualX(c.design), c.actual) << c.actualWidth << " " << c.design;
        EXPECT_EQ(ToActualY(c.design), c.actual) << c.actualWidth << " " << c.design;
        EXPECT_EQ(ToDesignX(c.actual), c.back) << c.actualWidth << " " << c.design;
        EXPECT_EQ(ToDesignY(c.actual), c.back) << c.actualWidth << " " << c.design;
    }
}

TEST_F(ScreenTest, SizesNeverGoNegative)
{
    SetScreenActualSize(1024, 768);
    EXPECT_EQ(ToActualWidth(100), 128u);
    EXPECT_EQ(ToActualHeight(99), 126u);
    EXPECT_EQ(ToDesignWidth(128), 100u);
    EXPECT_EQ(ToDesignHeight(126), 98u);
    // Sizes are unsigned, so a negative input has to stop at 0 or it would turn into a huge
    // number.
    EXPECT_EQ(ToDesignWidth(-5), 0u);
    EXPECT_EQ(ToDesignHeight(-5), 0u);
}

}  // namespace
