// One start of the real program, driven as a player would: the steps of the walk, each waiting on
// the screen for what it should bring.
#pragma once

#include <string>

#include "gameprocess.h"
#include "gamewindow.h"
#include "screens.h"
#include "watcher.h"

class Walk {
public:
    // Starts the program on `display` with `dataHome` as its XDG data folder; screenshots go to
    // `folder` under the run's name.
    Walk(Screens const& screens, std::string const& display, std::string const& dataHome, std::string const& folder,
         std::string const& run);

    // The window up, full screen over the whole display or an 800 x 600 window.
    void WindowShows(bool fullScreen, manifest::Rect const& display);
    // The main menu, kept from its idle loop by small moves of the pointer.
    Picture MenuShows();
    Picture PlayFromMenu();
    // Spins with Space until `spins` were made and the last one won, opens the double-up on that win
    // and collects it. A spin that starts a bonus game is left through the menu key (F4) and Play.
    void SpinToWinAndDoubleUp(int spins);
    void PaytableOpenAndClose();
    // Opens the options from the control strip, chooses six reels, borrows 100 and closes them.
    void OptionsSixReelsAndBorrow();
    // The reel columns the game screen shows now; the screenshot is kept under the step's name.
    int ReelColumnsShown(std::string const& step, std::string* screenshot);
    void QuitToMenu();
    // The menu's QUIT, or the quit question's QUIT GAME from the game screen; the program's status.
    int QuitFromMenu();
    int QuitFromGame();
    // From the menu: the high-score table; true when its first row differs from its empty last row.
    bool HighScoresFilled();
    // The credits read-out of the game screen now, to compare with another start's.
    Picture CreditsReadout();
    // Two read-outs taken alike show different figures: one changed glyph is enough.
    static bool ReadoutsDiffer(Picture const& a, Picture const& b);

private:
    Picture GameScreenShows(std::string const& step);
    bool ShowsGameScreen(Picture const& frame) const;
    Picture PressPlay();
    void Park();
    enum class SpinEnd { kNoWin, kWin, kBonus };
    SpinEnd Spin(int number);
    bool ShowsZeroWin(Picture const& frame) const;
    void SpinToWin(int spins);
    void LeaveBonus(std::string const& step);
    void QuitQuestionShows();
    int QuitThrough(manifest::Rect button);

    Screens const& mScreens;
    GameWindow mWindow;
    GameProcess mProcess;
    Watcher mWatcher;
    std::string mRun;
    Picture mZeroWin;
};
