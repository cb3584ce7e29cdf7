// The main menu and its attract loop: the butterflies' and the logo's paths, and what the idle menu shows next.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Torvane/runtime/shape.h"
#include "core/rect.h"
#include "game/gamestate.h"

class CTVTexture;
class TWindow;

// Idle time after which the menu's attract loop brings up the next screen, in milliseconds.
constexpr unsigned kAttractIdle = 7000;

// What the attract loop sees at one tick of the menu timer.
struct AttractView {
    unsigned idle;  // milliseconds since the last input
    bool highScoresUp;
    bool creditsUp;
    bool optionsUp;  // or another screen the player opened: the rules, the shortcuts, the tutorial card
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

// Function keys as their key downs carry them (they never arrive as key releases): help, the
// shortcuts and full screen from anywhere, and from the game screen straight back to the menu.
constexpr char kHelpKey = 112;
constexpr char kShortcutsKey = 113;
constexpr char kFullScreenKey = 114;
constexpr char kMainMenuKey = 115;

// The menu as the other screens see it; the tutorial and the quit dialog go back through ReturnToMainMenu.
void InitializeMainMenu();
// The pictures the menu's build takes at once; whoever holds them ahead has the build find them decoded.
std::vector<std::shared_ptr<CTVTexture>> FetchMenuPictures();
void PlayClick();
void ReturnToMainMenu();
// Forgets the pointers to the windows of the game, its bonuses and the screens over them, once a return
// to the menu (or the end of the windows) has destroyed them.
void ForgetGameWindows();
// Closes the attract loop's high scores and credits, without their button sounds.
void CloseAttractScreens();
// True while the menu is the active screen.
bool MainMenuShown();

void ShowMainMenu();
void AddMenuLogo();
void AddMenuRocks();
void AddMenuButtons();
void AddTextSparkle();
void MainMenuTimerTick();
void FadeToGameScreen();
void HideMenuTransition();
void RemoveWindow(TWindow* window, void* context);

void OnPlayMouseOver(TPoint const&);
void OnQuitMouseOver(TPoint const&);
void OnOptionsMouseOver(TPoint const&);
void OnHighScoresMouseOver(TPoint const&);
void OnHelpMouseOver(TPoint const&);
void OnTutorialsMouseOver(TPoint const&);

// What the game screen takes over from the menu: some butterflies fly on, the rest of the menu goes.
void DisableMenuButterflies();
void DestroyMenuWindows();

class CTVDialog;
class CTVImage;
class CTVTimer;
// The free games fade the whole screen with it.
extern CTVDialog* BackgroundFadeDialog;
extern CTVImage* BackgroundFadeImage;
extern CTVTimer* MainMenuTimer;
// When the current player's last session on the game screen began, and how long it has run.
extern uint32_t SessionStartTime[kPlayerSlots];
extern uint32_t SessionRunningTime[kPlayerSlots];
