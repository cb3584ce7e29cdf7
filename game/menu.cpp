// The main menu and its attract loop: the butterflies' and the logo's paths, and what the idle menu shows next.
#include "game/menu.h"

#include "Torvane/machine/machinerandom.h"
#include "game/scores.h"

namespace {

constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 600;
constexpr float kLogoX = 400;

TVec2 RandomScreenPoint()
{
    const float x = kDesignWidth * MachineRandUnit();
    return TVec2(x, kDesignHeight * MachineRandUnit());
}

bool OnLastCategory(AttractView const& view)
{
    return view.categoryCount > 0 && view.currentCategory == view.categoryCount - 1;
}

// The last page of the last category is up once its row count reaches a full page again.
bool RollEnded(AttractView const& view)
{
    const unsigned n = view.currentName;
    return OnLastCategory(view) && n != 0 && n % kCreditsPageRows == 0;
}

AttractAction IdleStep(AttractView const& view)
{
    if (!view.highScoresUp && !view.creditsUp && !view.optionsUp)
        return AttractAction::kShowHighScores;
    if (!view.creditsUp && !view.optionsUp)
        return AttractAction::kShowCredits;
    if (!OnLastCategory(view))
        return AttractAction::kNone;
    if (view.currentName == view.lastCategoryNames)
        return AttractAction::kHoldIdle;
    return RollEnded(view) ? AttractAction::kCloseScreens : AttractAction::kNone;
}

}  // namespace

AttractAction AttractStep(AttractView const& view)
{
    if (view.idle >= kAttractIdle)
        return IdleStep(view);
    if (RollEnded(view) && view.idle >= 1000)
        return AttractAction::kCloseScreens;
    return AttractAction::kNone;
}

CTVShape* ButterflyPath()
{
    TVec2 start;
    start.y = kDesignHeight * MachineRandUnit();
    start.x = kDesignWidth * MachineRandUnit();
    const unsigned points = 20 + MachineRandBelow(20);
    auto* path = new CTVShape;
    TVec2 from = start;
    for (unsigned i = 0; i < points; ++i) {
        const TVec2 to = RandomScreenPoint();
        path->AddSegment(fSegment(from, to));
        from = to;
    }
    path->AddSegment(fSegment(from, start));
    return path;
}

CTVShape* MenuLogoDrop(bool initialLoad)
{
    static const float kBounce[] = {-242, 458, 408, 308, 388, 328, 358};
    static const float kStraight[] = {0, 358};
    float const* ys = initialLoad ? kBounce : kStraight;
    const unsigned count = initialLoad ? sizeof kBounce / sizeof *kBounce : 2;
    auto* path = new CTVShape;
    for (unsigned i = 1; i < count; ++i)
        path->AddSegment(fSegment(TVec2(kLogoX, ys[i - 1]), TVec2(kLogoX, ys[i])));
    return path;
}
