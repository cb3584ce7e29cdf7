// The menu's attract loop and the paths of its butterflies and logo.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Torvane/machine/machinerandom.h"
#include "game/menu.h"

namespace {

// Checks the menu's decisions and paths as plain values, with no window or running clock. The
// attract loop is tested by filling in a view of the menu and comparing the one action AttractStep
// returns for it. The paths are built under a fixed random source and then read segment by
// segment. Idle gives the base view, with no screen up and three credit categories, the last with
// 20 names, and the cases change single fields of it.
AttractView Idle(unsigned idle)
{
    AttractView view{};
    view.idle = idle;
    view.categoryCount = 3;
    view.lastCategoryNames = 20;
    return view;
}

}  // namespace

TEST(AttractLoop, HighScoresThenCreditsThenCloseAfterTheLastPage)
{
    struct Case {
        char const* name;
        AttractView view;
        AttractAction want;
    };
    // Each view below is a copy of an earlier one, so a change to one field carries into those
    // built from it.
    AttractView tableUp = Idle(7000);
    tableUp.highScoresUp = true;
    AttractView rolling = tableUp;
    rolling.creditsUp = true;
    rolling.currentCategory = 1;
    rolling.currentName = 15;
    AttractView lastPage = rolling;
    // Categories count from 0, so 2 is the last of three.
    lastPage.currentCategory = 2;
    lastPage.currentName = 30;
    AttractView lastPageSoon = lastPage;
    // Closing after the last page does not wait for the seven idle seconds.
    lastPageSoon.idle = 1000;
    AttractView lastPageWriting = lastPageSoon;
    lastPageWriting.currentName = 29;
    AttractView allNames = lastPage;
    // Exactly the 20 names of the last category: the idle time is held here, and the close comes
    // only at 30.
    allNames.currentName = 20;
    AttractView optionsUp = Idle(9000);
    optionsUp.optionsUp = true;
    AttractView noCredits = tableUp;
    noCredits.categoryCount = 0;
    const Case cases[] = {
        {"busy menu", Idle(6999), AttractAction::kNone},
        {"idle menu", Idle(7000), AttractAction::kShowHighScores},
        {"table up", tableUp, AttractAction::kShowCredits},
        {"table up, no credits", noCredits, AttractAction::kShowCredits},
        {"roll on an earlier category", rolling, AttractAction::kNone},
        {"last page written", lastPage, AttractAction::kCloseScreens},
        {"last page written, 1 s idle", lastPageSoon, AttractAction::kCloseScreens},
        {"last page still writing", lastPageWriting, AttractAction::kNone},
        {"every name of the last category", allNames, AttractAction::kHoldIdle},
        {"options open", optionsUp, AttractAction::kNone},
    };
    for (Case const& c : cases)
        EXPECT_EQ(AttractStep(c.view), c.want) << c.name;
}

class MenuPaths : public ::testing::Test {
protected:
    void Draw(uint32_t value)
    {
        // Every draw returns the same number. The value is captured by copy because the source
        // outlives this call.
        SetMachineRandSource([value] { return value; });
    }
    // The source is shared by the whole program, so it must not stay fixed for the tests that
    // follow.
    void TearDown() override { SetMachineRandSource(nullptr); }
};

// The butterfly's path closes on its start and stays on the screen, for the smallest and the
// largest draws (the largest rounds R to 1.0).
TEST_F(MenuPaths, ButterflyWandersAClosedPathOnTheScreen)
{
    struct Case {
        uint32_t draw;
        unsigned segments;
    };
    // The middle draw adds ten segments to the smallest path's 21; the largest stops at 40, where
    // twice that addition would give 41.
    for (Case c : {Case{0, 21}, Case{0x80000000u, 31}, Case{0xFFFFFFFFu, 40}}) {
        Draw(c.draw);
        std::unique_ptr<CTVShape> path(ButterflyPath());
        // Stops the test on a wrong count, before the last segment is read by index.
        ASSERT_EQ(path->GetSegmentCount(), c.segments) << c.draw;
        const fSegment first = path->GetSegment(0);
        const fSegment last = path->GetSegment(c.segments - 1);
        EXPECT_EQ(last.end.x, first.start.x);
        EXPECT_EQ(last.end.y, first.start.y);
        for (unsigned i = 0; i < c.segments; ++i) {
            const fSegment s = path->GetSegment(i);
            EXPECT_TRUE(s.end.x >= 0 && s.end.x <= 800 && s.end.y >= 0 && s.end.y <= 600) << i;
            // The first segment has no predecessor, and i - 1 would wrap around at 0.
            if (i > 0) {
                EXPECT_EQ(s.start.x, path->GetSegment(i - 1).end.x);
            }
        }
    }
}

TEST_F(MenuPaths, LogoBouncesOnlyOnTheFirstDrop)
{
    std::unique_ptr<CTVShape> first(MenuLogoDrop(true));
    std::unique_ptr<CTVShape> later(MenuLogoDrop(false));
    ASSERT_EQ(first->GetSegmentCount(), 6u);
    // The first drop starts 600 pixels above its resting place at 358; later ones fall from 0 in
    // one segment.
    EXPECT_EQ(first->GetSegment(0).start.y, -242);
    EXPECT_EQ(first->GetSegment(5).end.y, 358);
    ASSERT_EQ(later->GetSegmentCount(), 1u);
    EXPECT_EQ(later->GetSegment(0).start.y, 0);
    EXPECT_EQ(later->GetSegment(0).end.y, 358);
    EXPECT_EQ(later->GetSegment(0).end.x, 400);
}
