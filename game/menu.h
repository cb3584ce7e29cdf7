// The main menu and its attract loop: the butterflies' and the logo's paths, and what the idle menu shows next.
#pragma once

#include "Torvane/runtime/shape.h"

// Idle time after which the menu's attract loop brings up the next screen, in milliseconds.
constexpr unsigned kAttractIdle = 7000;

// What the attract loop sees at one tick of the menu timer.
struct AttractView {
    unsigned idle;  // milliseconds since the last input
    bool highScoresUp;
    bool creditsUp;
    bool optionsUp;
    unsigned currentCategory;
    unsigned currentName;
    unsigned categoryCount;
    unsigned lastCategoryNames;  // entries of the last category, its title included
};

enum class AttractAction {
    kNone,
    kShowHighScores,  // and restart the activity timer
    kShowCredits,     // and restart the activity timer
    kHoldIdle,        // restart the activity timer only
    kCloseScreens,    // the roll's last page has been shown: close the credits and the table
};

AttractAction AttractStep(AttractView const& view);

// A butterfly's closed wander: a random start, 20 to 39 random points and the way back to the start.
CTVShape* ButterflyPath();
// The logo's drop: with the long bounce on the first menu of a run, straight down on every later one.
CTVShape* MenuLogoDrop(bool initialLoad);

// The menu as the other screens see it; the tutorial and the quit dialog go back through ReturnToMainMenu.
void InitializeMainMenu();
void PlayClick();
void ReturnToMainMenu();
// True while the menu is the active screen.
bool MainMenuShown();
