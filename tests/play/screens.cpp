// The composed screens cut from the generator's sheet, the pictures of the dialogs, and the measures
// that tell the walk's screens apart.
#include "screens.h"

#include <algorithm>

#include "picturefiles.h"

namespace {

constexpr int kComposedScreens = 10;
constexpr manifest::Rect kWholeFrame{0, 0, 800, 600};
// Mean sample differences below these: the dialog's own pixels, and a checked box's.
constexpr double kDialogThreshold = 25;
constexpr double kCheckBoxThreshold = 40;
// The high-score table's heading, above its rows.
constexpr manifest::Rect kHighScoresHeading{0, 0, 800, 110};
constexpr manifest::Point kFreeGamesWonAt{200, 115};

std::string Region(int width, int height, int x, int y)
{
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
}

manifest::Rect Placed(Picture const& picture, manifest::Point at)
{
    return {at.x, at.y, at.x + picture.width, at.y + picture.height};
}

}  // namespace

Screens::Screens(std::string const& buildFolder)
{
    const std::string sheet = buildFolder + "/assets-screens.png";
    for (int i = 0; i < kComposedScreens; ++i)
        mComposed.push_back(ReadPicture(sheet, Region(800, 600, (i % 2) * 800, (i / 2) * 600)));
    const std::string graphics = buildFolder + "/assets/graphics/";
    mOptions = ReadPicture(graphics + "options.png");
    mQuitQuestion = ReadPicture(graphics + "quitscreen.png");
    mHighScores = ReadPicture(graphics + "hsback.jpg");
    mCheckBox = ReadPicture(graphics + "optionscheckbox.png", Region(14, 14, 14, 0));
    mFreeGamesWon = ReadPicture(graphics + "junglefeaturewon.jpg");
}

bool Screens::Ready() const
{
    for (Picture const& picture : mComposed)
        if (picture.Empty())
            return false;
    return !mOptions.Empty() && !mQuitQuestion.Empty() && !mHighScores.Empty() && !mCheckBox.Empty() &&
           !mFreeGamesWon.Empty();
}

double Screens::DistanceTo(Picture const& frame, Composed screen) const
{
    return Distance(frame, mComposed[size_t(screen)], kWholeFrame);
}

Composed Screens::Nearest(Picture const& frame) const
{
    int nearest = 0;
    for (int i = 1; i < kComposedScreens; ++i)
        if (DistanceTo(frame, Composed(i)) < DistanceTo(frame, Composed(nearest)))
            nearest = i;
    return Composed(nearest);
}

bool Screens::Shows(Picture const& frame, Composed screen, double threshold) const
{
    return DistanceTo(frame, screen) < threshold && Nearest(frame) == screen;
}

double Screens::MenuStonesDistance(Picture const& frame) const
{
    // The farthest stone: one stone still missing or faint is noticed over the whole strip's leaves.
    double farthest = 0;
    for (manifest::MenuButton const& button : manifest::kMenuButtons)
        farthest = std::max(farthest, Distance(frame, mComposed[size_t(Composed::kMenu)], button.stone));
    return farthest;
}

bool Screens::ShowsBonus(Picture const& frame) const
{
    if (Distance(frame, Placed(mFreeGamesWon, kFreeGamesWonAt), mFreeGamesWon, {0, 0}) < kDialogThreshold)
        return true;
    const Composed nearest = Nearest(frame);
    return nearest == Composed::kFreeGames || nearest == Composed::kButterfly || nearest == Composed::kCoconut ||
           nearest == Composed::kJackpot;
}

bool Screens::ShowsOptions(Picture const& frame) const
{
    return Distance(frame, Placed(mOptions, kOptionsAt), mOptions, {0, 0}) < kDialogThreshold;
}

bool Screens::ShowsQuitQuestion(Picture const& frame) const
{
    return Distance(frame, Placed(mQuitQuestion, kQuitQuestionAt), mQuitQuestion, {0, 0}) < kDialogThreshold;
}

bool Screens::ShowsHighScores(Picture const& frame) const
{
    return Distance(frame, mHighScores, kHighScoresHeading) < kDialogThreshold;
}

bool Screens::LayoutChecked(Picture const& frame, manifest::Point box) const
{
    return Distance(frame, Placed(mCheckBox, box), mCheckBox, {0, 0}) < kCheckBoxThreshold;
}

int ReelColumns(Picture const& frame)
{
    // Below the free-games tip that may cover the reels' top edge.
    const manifest::Rect area{manifest::kReelArea.left, manifest::kReelArea.top + 30, manifest::kReelArea.right,
                              manifest::kReelArea.bottom - 10};
    const std::vector<double> spread = ColumnSpread(frame, area);
    // How still the columns at the inner boundaries of n equal reels are: the least spread near each
    // boundary, and the middle one of those, so a sprite over one boundary does not count.
    auto boundarySpread = [&](int reels) {
        std::vector<double> least;
        for (int k = 1; k < reels; ++k) {
            const int x = area.Width() * k / reels;
            least.push_back(1e9);
            for (int dx = -4; dx <= 4; ++dx)
                if (x + dx >= 0 && x + dx < int(spread.size()))
                    least.back() = std::min(least.back(), spread[size_t(x + dx)]);
        }
        std::nth_element(least.begin(), least.begin() + least.size() / 2, least.end());
        return least[least.size() / 2];
    };
    return boundarySpread(6) < boundarySpread(5) ? 6 : 5;
}
