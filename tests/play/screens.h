// What the walk expects to see: the generator's composed screens and pictures, the frame's regions
// the walk reads, and the tests that tell the screens apart.
#pragma once

#include <string>
#include <vector>

#include "game/assetmanifest.h"
#include "framerects.h"
#include "picture.h"

// The composed screens of build/assets-screens.png, in its order.
enum class Composed { kMenu, kGame, kFreeGames, kPaytable, kDoubleUp, kRoulette, kButterfly, kCoconut, kJackpot, kLoading };

class Screens {
public:
    // Reads the composed screens and the pictures below `buildFolder`; Ready() tells whether all were read.
    explicit Screens(std::string const& buildFolder);
    bool Ready() const;

    // The frame's distance to a composed screen, and whether that screen is the nearest of them all
    // and nearer than `threshold`.
    double DistanceTo(Picture const& frame, Composed screen) const;
    bool Shows(Picture const& frame, Composed screen, double threshold) const;
    // The largest distance of a stone button of the frame to the composed menu's.
    double MenuStonesDistance(Picture const& frame) const;

    // The options panel and the quit question over the frame, and the high-score table's heading.
    bool ShowsOptions(Picture const& frame) const;
    bool ShowsQuitQuestion(Picture const& frame) const;
    bool ShowsHighScores(Picture const& frame) const;
    // A bonus game over the reels: the free games' picture or backdrop, or a bonus screen.
    bool ShowsBonus(Picture const& frame) const;
    // Whether the options panel's box of a layout is checked.
    bool LayoutChecked(Picture const& frame, manifest::Point box) const;

private:
    Composed Nearest(Picture const& frame) const;

    std::vector<Picture> mComposed;
    Picture mOptions, mQuitQuestion, mHighScores, mCheckBox, mFreeGamesWon;
};

// The reel columns the game screen shows: the columns whose boundaries run as still vertical lines.
int ReelColumns(Picture const& frame);

// Where the walk finds the options panel, the quit question and their buttons (frame coordinates).
constexpr manifest::Point kOptionsAt{100, 75};
constexpr manifest::Point kQuitQuestionAt{225, 125};
constexpr manifest::Point kSixReelsBox{100 + 317, 75 + 277};
constexpr manifest::Rect kOptionsClose = Moved({380, 397, 589, 447}, kOptionsAt);
constexpr manifest::Rect kOptionsBorrow = Moved({343, 75, 552, 125}, kOptionsAt);
constexpr manifest::Rect kQuitToMenu = Moved({59, 121, 293, 185}, kQuitQuestionAt);
constexpr manifest::Rect kQuitGame = Moved({59, 238, 293, 302}, kQuitQuestionAt);
// The high-score table's first and last rows.
constexpr manifest::Rect kFirstScoreRow{165, 117, 455, 157};
constexpr manifest::Point kLastScoreRowAt{165, 117 + 355};
