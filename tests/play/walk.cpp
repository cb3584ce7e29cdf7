// The walk's steps: input at frame positions from the asset manifest, then a wait on the screen.
#include "walk.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using manifest::Point;
using manifest::Rect;

// Seconds a step may take: generous, for a machine running every test at once.
constexpr double kStartSeconds = 90;
constexpr double kStepSeconds = 45;
constexpr double kExitSeconds = 60;
// How often the start looks for the window: the pace of a poll, not a wait for something.
constexpr auto kWindowPollPace = std::chrono::milliseconds(20);
// Mean sample distances below which a frame shows a composed screen; the game's own reels, read-outs
// and moving parts keep it above 0.
constexpr double kMenuThreshold = 40;
constexpr double kGameThreshold = 50;
// The menu's stones fade in last: the menu is up once every stone shows.
constexpr double kMenuStonesThreshold = 25;
constexpr double kPaytableThreshold = 40;
constexpr double kDoubleUpThreshold = 40;
// Two looks this close show the same picture.
constexpr double kSameFrame = 0.5;
// Score rows that differ by their mean distance: most of their glyphs differ.
constexpr double kRowsDiffer = 4;
// A read-out that changed: the share of its pixels one changed glyph turns (about 0.02).
constexpr double kReadoutChangedShare = 0.01;
// Shares of changed pixels between two looks: spinning reels, reels at rest under flying sprites and
// winning symbols, and a screen whose slides and fades have ended.
constexpr double kSpinningShare = 0.3;
constexpr double kRestingShare = 0.05;
constexpr double kSettledShare = 0.25;
constexpr Rect kWholeFrame{0, 0, 800, 600};
// The reels are at rest once they have stood still this long.
constexpr double kRestSeconds = 2;
constexpr int kSpinLimit = 60;
constexpr int kPlayPresses = 3;

// Off every button, trail and read-out, in the frame's right margin.
constexpr Point kParking{796, 300};
constexpr Point kParkingNudged{796, 310};
constexpr Rect kReels{manifest::kReelArea.left, manifest::kReelArea.top + 30, manifest::kReelArea.right,
                      manifest::kReelArea.bottom - 10};
constexpr Rect kWinReadout = manifest::kReadouts[1].rect;
constexpr Rect kCreditsReadout = manifest::kReadouts[2].rect;

bool ReadoutChanged(Picture const& a, Picture const& b, Rect const& readout)
{
    return ChangedShare(a, b, readout) > kReadoutChangedShare;
}

Rect StripButton(char const* name)
{
    for (manifest::StripButton const& button : manifest::kStripButtons)
        if (std::string(button.name) == name)
            return button.rect;
    throw std::logic_error(std::string("no strip button ") + name);
}

Rect MenuStone(char const* label)
{
    for (manifest::MenuButton const& button : manifest::kMenuButtons)
        if (std::string(button.label) == label)
            return button.stone;
    throw std::logic_error(std::string("no menu button ") + label);
}

// Holds once the frame shows what `shows` looks for and has changed little since the look before:
// the slides and fades that bring a screen have ended.
std::function<bool(Picture const&)> Settled(std::function<bool(Picture const&)> shows)
{
    auto previous = std::make_shared<Picture>();
    return [shows, previous](Picture const& frame) {
        const bool same = !previous->Empty() && ChangedShare(frame, *previous, kWholeFrame) < kSettledShare;
        *previous = frame;
        return same && shows(frame);
    };
}

bool IsBlack(uint8_t const* pixel)
{
    return pixel[0] < 8 && pixel[1] < 8 && pixel[2] < 8;
}

}  // namespace

Walk::Walk(Screens const& screens, std::string const& display, std::string const& dataHome, std::string const& folder,
           std::string const& run)
    : mScreens(screens),
      mWindow(display),
      mProcess(CANOPY_GAME_PROGRAM, display, dataHome),
      mWatcher(mWindow, mProcess, display, folder, run),
      mRun(run)
{
    if (!mProcess.Started())
        throw std::runtime_error(run + ": the program did not start");
}

void Walk::WindowShows(bool fullScreen, Rect const& display)
{
    const double deadline = Seconds() + kStartSeconds;
    while (!mWindow.Locate() || (fullScreen && mWindow.Window().Width() != display.Width())) {
        if (!mProcess.Running())
            throw std::runtime_error(mRun + ": the program ended before its window showed");
        if (Seconds() > deadline) {
            mWatcher.Frame();
            throw std::runtime_error(mRun + ": no window in " + std::to_string(int(kStartSeconds)) +
                                     " s; last screenshot: " + mWatcher.Keep("no-window"));
        }
        std::this_thread::sleep_for(kWindowPollPace);
    }
    Rect const& window = mWindow.Window();
    const Rect expected = fullScreen ? display : Rect{window.left, window.top, window.left + 800, window.top + 600};
    if (window.left != expected.left || window.top != expected.top || window.Width() != expected.Width() ||
        window.Height() != expected.Height())
        throw std::runtime_error(mRun + ": the window is " + std::to_string(window.Width()) + "x" +
                                 std::to_string(window.Height()) + " at " + std::to_string(window.left) + "," +
                                 std::to_string(window.top));
}

void Walk::Park()
{
    mWindow.MoveTo(kParking);
}

Picture Walk::MenuShows()
{
    auto nudged = std::make_shared<bool>(false);
    // A start slower than the menu's idle time brings the high scores at once; their BACK, once they
    // stand, returns to the menu.
    auto settledMenu = Settled([this](Picture const& frame) {
        if (mScreens.ShowsHighScores(frame)) {
            mWindow.Click(Centre(manifest::kHighScoresExit));
            return false;
        }
        return mScreens.Shows(frame, Composed::kMenu, kMenuThreshold) &&
               mScreens.MenuStonesDistance(frame) < kMenuStonesThreshold;
    });
    // A moved pointer is activity: the menu does not go on to its high scores and credits.
    Picture menu = mWatcher.WaitFor("main menu", [this, nudged, settledMenu](Picture const& frame) {
        *nudged = !*nudged;
        mWindow.MoveTo(*nudged ? kParkingNudged : kParking);
        return settledMenu(frame);
    }, kStartSeconds);
    Picture const& screen = mWatcher.LastScreen();
    Rect const& window = mWindow.Window();
    const Rect box = mWindow.Frame();
    // The letterbox bars beside the frame stay black; the frame's corners are painted.
    if (box.Width() < window.Width()) {
        for (int y : {window.top, (window.top + window.bottom) / 2, window.bottom - 1})
            if (!IsBlack(screen.At((window.left + box.left) / 2, y)) ||
                !IsBlack(screen.At((box.right + window.right) / 2, y)))
                throw std::runtime_error(mRun + ": a letterbox bar is not black in " + mWatcher.Keep("bars"));
    }
    for (Point corner : {Point{1, 1}, Point{798, 1}, Point{1, 598}, Point{798, 598}})
        if (IsBlack(menu.At(corner.x, corner.y)))
            throw std::runtime_error(mRun + ": the frame's corner " + std::to_string(corner.x) + "," +
                                     std::to_string(corner.y) + " is black in " + mWatcher.Keep("corners"));
    return menu;
}

// The screen that closed over the reels has gone from them too: the double-up leaves in falling tiles
// over the whole frame, and a click on a button of the strip before the last tile has gone was lost.
Picture Walk::GameScreenShows(std::string const& step)
{
    Park();
    auto previous = std::make_shared<Picture>();
    return mWatcher.WaitFor(step, Settled([this, previous](Picture const& frame) {
        const bool reelsRest = !previous->Empty() && ChangedShare(frame, *previous, kReels) <= kRestingShare;
        *previous = frame;
        return reelsRest && ShowsGameScreen(frame);
    }), kStepSeconds);
}

bool Walk::ShowsGameScreen(Picture const& frame) const
{
    return mScreens.Shows(frame, Composed::kGame, kGameThreshold);
}

Picture Walk::PlayFromMenu()
{
    Picture game = PressPlay();
    if (!mZeroWin.Empty())
        return game;
    // The win read-out at zero, as two looks show it alike: no sprite flies over it then.
    auto previous = std::make_shared<Picture>(game);
    mZeroWin = mWatcher.WaitFor("win at zero", [previous](Picture const& frame) {
        const bool standing = Distance(frame, *previous, kWinReadout) < kSameFrame;
        *previous = frame;
        return standing;
    }, kStepSeconds);
    return game;
}

// The menu's idle loop may bring its high scores just before PLAY lands: BACK, and PLAY again.
Picture Walk::PressPlay()
{
    for (int press = 1;; ++press) {
        mWindow.Click(Centre(MenuStone("PLAY")));
        Park();
        bool table = false;
        Picture shown = mWatcher.WaitFor("game screen", Settled([&](Picture const& frame) {
            table = mScreens.ShowsHighScores(frame);
            return table || ShowsGameScreen(frame);
        }), kStepSeconds);
        if (!table)
            return shown;
        if (press == kPlayPresses)
            throw std::runtime_error(mRun + ": the high scores came instead of the game " +
                                     std::to_string(kPlayPresses) + " times; last screenshot: " +
                                     mWatcher.Keep("high-scores-instead"));
        mWindow.Click(Centre(manifest::kHighScoresExit));
        MenuShows();
    }
}

Walk::SpinEnd Walk::Spin(int number)
{
    const std::string name = "spin " + std::to_string(number);
    Picture before = mWatcher.Frame();
    mWindow.Press("space");
    // A shown win goes back to zero as the next spin starts; else the reels move. The stake leaves the
    // credits read-out either way, which a slow look still sees after a whole spin went by between looks.
    const bool winShown = !ShowsZeroWin(before);
    bool bonus = false;
    mWatcher.WaitFor(name + " starts", [&](Picture const& frame) {
        bonus = mScreens.ShowsBonus(frame);
        if (bonus || ReadoutChanged(frame, before, kCreditsReadout))
            return true;
        if (winShown)
            return ShowsZeroWin(frame);
        return ChangedShare(frame, before, kReels) > kSpinningShare;
    }, kStepSeconds);
    if (bonus)
        return SpinEnd::kBonus;
    Picture previous;
    double stillSince = Seconds();
    SpinEnd end = SpinEnd::kNoWin;
    mWatcher.WaitFor(name + " ends", [&](Picture const& frame) {
        const bool first = previous.Empty();
        const Picture last = std::move(previous);
        previous = frame;
        if (mScreens.ShowsBonus(frame)) {
            end = SpinEnd::kBonus;
            return true;
        }
        if (first)
            return false;
        // The meter counts a win up: the win is all shown once its read-out stands. Sprites flying over
        // the read-out keep it from standing, and never show it at zero.
        if (!ShowsZeroWin(frame) && Distance(frame, last, kWinReadout) < kSameFrame) {
            end = SpinEnd::kWin;
            return true;
        }
        if (ChangedShare(frame, last, kReels) > kRestingShare || !ShowsZeroWin(frame))
            stillSince = Seconds();
        return Seconds() - stillSince >= kRestSeconds;
    }, kStepSeconds);
    return end;
}

bool Walk::ShowsZeroWin(Picture const& frame) const
{
    return !ReadoutChanged(frame, mZeroWin, kWinReadout);
}

void Walk::LeaveBonus(std::string const& step)
{
    mWatcher.Keep(step);
    mWindow.Press("F4");
    MenuShows();
    PlayFromMenu();
}

void Walk::SpinToWin(int spins)
{
    for (int number = 1; number <= kSpinLimit; ++number) {
        const SpinEnd end = Spin(number);
        if (end == SpinEnd::kBonus) {
            LeaveBonus("spin " + std::to_string(number) + " bonus");
            continue;
        }
        if (end == SpinEnd::kWin && number >= spins)
            return;
    }
    throw std::runtime_error(mRun + ": no win in " + std::to_string(kSpinLimit) + " spins");
}

void Walk::SpinToWinAndDoubleUp(int spins)
{
    for (;;) {
        SpinToWin(spins);
        mWindow.Click(Centre(StripButton("gambleButton")));
        Park();
        bool bonus = false;
        // A win that started a bonus game shows the bonus instead.
        mWatcher.WaitFor("double-up", Settled([this, &bonus](Picture const& frame) {
            bonus = mScreens.ShowsBonus(frame);
            return bonus || mScreens.Shows(frame, Composed::kDoubleUp, kDoubleUpThreshold);
        }), kStepSeconds);
        if (!bonus)
            break;
        LeaveBonus("double-up bonus");
    }
    mWindow.Click(Centre(manifest::kGambleExit));
    GameScreenShows("double-up collected");
}

void Walk::PaytableOpenAndClose()
{
    mWindow.Click(Centre(StripButton("paytableButton")));
    Park();
    mWatcher.WaitFor("paytable", Settled([this](Picture const& frame) {
        return mScreens.Shows(frame, Composed::kPaytable, kPaytableThreshold);
    }), kStepSeconds);
    mWindow.Click(Centre(manifest::kPaytableExit));
    GameScreenShows("paytable closed");
}

void Walk::OptionsSixReelsAndBorrow()
{
    mWindow.Click(Centre(StripButton("bankButton")));
    Park();
    mWatcher.WaitFor("options", Settled([this](Picture const& frame) { return mScreens.ShowsOptions(frame); }),
                     kStepSeconds);
    mWindow.Click({kSixReelsBox.x + 7, kSixReelsBox.y + 7});
    Park();
    mWatcher.WaitFor("six reels chosen", [this](Picture const& frame) {
        return mScreens.LayoutChecked(frame, kSixReelsBox);
    }, kStepSeconds);
    mWindow.Click(Centre(kOptionsBorrow));
    mWindow.Click(Centre(kOptionsClose));
    GameScreenShows("options closed");
}

int Walk::ReelColumnsShown(std::string const& step, std::string* screenshot)
{
    const int columns = ReelColumns(mWatcher.Frame());
    *screenshot = mWatcher.Keep(step);
    return columns;
}

Picture Walk::CreditsReadout()
{
    return Crop(mWatcher.Frame(), kCreditsReadout);
}

bool Walk::ReadoutsDiffer(Picture const& a, Picture const& b)
{
    return ReadoutChanged(a, b, Rect{0, 0, a.width, a.height});
}

void Walk::QuitQuestionShows()
{
    mWindow.Click(Centre(StripButton("quitButton")));
    Park();
    mWatcher.WaitFor("quit question", Settled([this](Picture const& frame) { return mScreens.ShowsQuitQuestion(frame); }),
                     kStepSeconds);
}

void Walk::QuitToMenu()
{
    QuitQuestionShows();
    mWindow.Click(Centre(kQuitToMenu));
    MenuShows();
}

int Walk::QuitThrough(Rect button)
{
    mWindow.Click(Centre(button));
    const int status = mProcess.WaitForExit(kExitSeconds);
    if (status == -2)
        throw std::runtime_error(mRun + ": the program did not end in " + std::to_string(int(kExitSeconds)) +
                                 " s; last screenshot: " + mWatcher.Keep("still-running"));
    return status;
}

int Walk::QuitFromMenu()
{
    return QuitThrough(MenuStone("QUIT"));
}

int Walk::QuitFromGame()
{
    QuitQuestionShows();
    return QuitThrough(kQuitGame);
}

bool Walk::HighScoresFilled()
{
    mWindow.Click(Centre(MenuStone("HIGH SCORES")));
    Park();
    Picture table = mWatcher.WaitFor("high scores", Settled([this](Picture const& frame) {
        return mScreens.ShowsHighScores(frame);
    }), kStepSeconds);
    const double rows = Distance(table, kFirstScoreRow, table, kLastScoreRowAt);
    mWindow.Click(Centre(manifest::kHighScoresExit));
    MenuShows();
    return rows >= kRowsDiffer;
}
