// The menu as a player meets it, through the engine's turns: start-up to the menu, Play to the game
// and back, the keys, the trails and the attract loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Torvane/machine/ctvdouble.h"
#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/ctvroulette.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "game/assetmanifest.h"
#include "game/butterflybonus.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/menu.h"
#include "game/options.h"
#include "game/pays.h"
#include "game/scores.h"
#include "game/shelldialogs.h"
#include "game/spin.h"
#include "game/tutorial.h"
#include "graphics/texture.h"
#include "menuflowfixture.h"

namespace {

constexpr int kPlayX = 247, kPlayY = 451;

class MenuFlow : public MenuFlowTest {
protected:
    // Loading, the logo's slices and the menu's build until its buttons are there.
    void StartToMenu()
    {
        LoadingProc();
        ASSERT_LT(RunUntil(MainMenuShown), 5000u);
        ASSERT_LT(RunUntil([] { return CountNamed("playButton") == 1; }), 2000u);
    }
    // Play, until the game screen has grown over the menu's picture.
    void PlayToGame(unsigned step = kTurn)
    {
        Click(kPlayX, kPlayY);
        ASSERT_FALSE(MainMenuShown());
        ASSERT_LT(RunUntil([] { return reelSet && CountNamed("menuFrontBuffer") == 0; }, 5000, step), 5000u);
    }
    static void PressAt(int x, int y)
    {
        Send(TEvent::kMouseMove, 0, x, y);
        Send(TEvent::kMouseDown, 0, x, y);
    }
    // As the platform hands a release out: the release, then the move to its point.
    static void ReleaseAt(int x, int y)
    {
        Send(TEvent::kMouseUp, 0, x, y);
        Send(TEvent::kMouseMove, 0, x, y);
    }
    void ClickCentreOf(TWindow* window)
    {
        ASSERT_TRUE(window);
        TRect r;
        window->GetWindowRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(MenuFlow, StartUpShowsTheLogoThenTheMenuWhoseButtonsComeAfterTheLogoDrop)
{
    LoadingProc();
    EXPECT_TRUE(StartupSlices);
    EXPECT_EQ(CountNamed("VTSlices"), 1u);
    EXPECT_FALSE(MainMenuShown());
    // Without a splash picture the logo's 1600-ms slices lead straight to the menu.
    const unsigned toMenu = RunUntil(MainMenuShown);
    EXPECT_GE(toMenu, 1600u);
    EXPECT_LT(toMenu, 4000u);
    EXPECT_FALSE(StartupSlices);
    for (char const* name : {"background", "Waterfall", "MenuTrees", "MenuFrame", "MenuLogo", "BackgroundFadeDialog"})
        EXPECT_EQ(CountNamed(name), 1u) << name;
    EXPECT_EQ(CountNamed("MenuButterfly"), 5u);
    EXPECT_EQ(CountNamed("playButton"), 0u);

    // A click where Play will be does nothing before the buttons exist.
    Run(1000);
    Click(kPlayX, kPlayY);
    EXPECT_TRUE(MainMenuShown());
    EXPECT_LT(RunUntil([] { return CountNamed("playButton") == 1; }), 600u);
    for (char const* name : {"exitButton", "optionsButton", "highScoresButton", "tutorialsButton", "helpButton",
                             "versionLabel", "MenuButtons"})
        EXPECT_EQ(CountNamed(name), 1u) << name;
}

// The fonts, the gambles and the player's files are read while the logo rests in place, before it
// expires; a run that ends before then writes none of the files it has not read.
TEST_F(MenuFlow, TheRestOfTheLoadingWaitsForTheLogoToRest)
{
    LoadingProc();
    EXPECT_FALSE(VerdanaMed);
    EXPECT_FALSE(GambleDoubleUp());
    const unsigned loaded = RunUntil([] { return VerdanaMed && GambleDoubleUp() && GambleRoulette(); }, 4000);
    EXPECT_GE(loaded, 1000u);
    EXPECT_LT(loaded, 1600u);
    EXPECT_FALSE(MainMenuShown());
    EXPECT_LT(RunUntil(MainMenuShown), 2000u);
}

TEST_F(MenuFlow, AnEndBeforeTheLogoRestsWritesNoFiles)
{
    LoadingProc();
    Run(500);
    UnloadingProc();
    for (char const* name : {"gamedata.dat", "scores.xml", "options.xml"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(TFile::mUserDir.c_str()) / name)) << name;
}

TEST_F(MenuFlow, PlayGrowsTheGameScreenAndItsKeyGoesBackToTheMenu)
{
    StartToMenu();
    PlayToGame();
    EXPECT_FALSE(MainMenuShown());
    // The loading picture under the menu goes with it.
    for (char const* name : {"MenuLogo", "MenuTrees", "MenuFrame", "MenuButtons", "Waterfall", "versionLabel",
                             "playButton", "menuBackBuffer", "GameLogo"})
        EXPECT_EQ(CountNamed(name), 0u) << name;
    EXPECT_TRUE(GameTimer && IsChild(GameTimer));
    EXPECT_EQ(CountNamed("spinButton"), 1u);
    // Two butterflies fly on over the game; the other three rest.
    unsigned flying = 0;
    for (TWindow* child : GetRootWindow()->GetChildren())
        if (auto* w = child->GetCast<CTVWindow>())
            flying += w->GetWindowName() == str("MenuButterfly") && w->IsEnabled();
    EXPECT_EQ(flying, 2u);

    PressFunctionKey(kMainMenuKey);
    Run(kTurn);
    EXPECT_TRUE(MainMenuShown());
    EXPECT_EQ(reelSet, nullptr);
    EXPECT_EQ(GameTimer, nullptr);
    EXPECT_EQ(CountNamed("spinButton"), 0u);
    EXPECT_EQ(CountNamed("background"), 1u);
    EXPECT_EQ(CountNamed("MenuButterfly"), 5u);
    // The same key on the menu does nothing.
    PressFunctionKey(kMainMenuKey);
    Run(kTurn);
    EXPECT_EQ(CountNamed("MenuLogo"), 1u);
}

// The paytable's picture is read when the table is called up and let go once it has faded out.
TEST_F(MenuFlow, ThePaytableHoldsItsPictureOnlyWhileItShows)
{
    auto held = [] {
        return TTexture::InternalGet(TTextureData::TextureHandle("graphics/paytable.jpg", true, false, false)) !=
               nullptr;
    };
    StartToMenu();
    PlayToGame();
    EXPECT_FALSE(held());
    for (int round = 0; round < 2; ++round) {
        PaytableClick();
        ASSERT_LT(RunUntil(IsPaytableShown, 1000), 1000u) << round;
        EXPECT_TRUE(held()) << round;
        Run(2000);
        RemovePaytable();
        ASSERT_LT(RunUntil([] { return !IsPaytableShown(); }, 3000), 3000u) << round;
        EXPECT_FALSE(held()) << round;
    }
}

TEST_F(MenuFlow, TheQuitQuestionsMainMenuButtonGoesBackAndPlayStillWorks)
{
    StartToMenu();
    PlayToGame();
    ReleaseKey(27);
    ASSERT_TRUE(RunUntil(QuitQuestionShown) < 1000u);
    Run(1500);
    Click(400, 278);
    EXPECT_LT(RunUntil(MainMenuShown, 5000), 5000u);
    EXPECT_EQ(reelSet, nullptr);
    ASSERT_LT(RunUntil([] { return CountNamed("playButton") == 1; }, 3000), 3000u);
    // The question over the menu has no way back to it.
    ReleaseKey(27);
    Run(1500);
    EXPECT_TRUE(QuitQuestionShown());
    EXPECT_EQ(CountNamed("dialogBack"), 1u);
    Click(400, 210);
    EXPECT_LT(RunUntil([] { return CountNamed("dialogBack") == 0; }, 3000), 3000u);
    PlayToGame();
    EXPECT_TRUE(GameTimer && IsChild(GameTimer));
}

TEST_F(MenuFlow, ReturningKeepsTheGambleMachinesDisabledAndNothingElseOfTheGame)
{
    StartToMenu();
    TWindow* doubleUp = dynamic_cast<TWindow*>(GambleDoubleUp());
    TWindow* roulette = dynamic_cast<TWindow*>(GambleRoulette());
    ASSERT_TRUE(doubleUp && roulette);
    PlayToGame();
    Winnings = 10;
    GambleClick();
    ASSERT_TRUE(GambleIsOpen());
    ReturnToMainMenu();
    Run(kTurn);
    EXPECT_FALSE(GambleIsOpen());
    EXPECT_EQ(dynamic_cast<TWindow*>(GambleDoubleUp()), doubleUp);
    EXPECT_EQ(dynamic_cast<TWindow*>(GambleRoulette()), roulette);
    EXPECT_FALSE(doubleUp->IsEnabled());
    EXPECT_EQ(CountNamed("GameLogo"), 0u);
    EXPECT_EQ(CountNamed("VTLogo"), 0u);
}

// A pointer kept to a destroyed bonus window would pass for alive once a new window took its address.
TEST_F(MenuFlow, ReturningMidBonusLeavesNoPointerToItsWindows)
{
    StartToMenu();
    PlayToGame();
    InitializeButterflyFeature();
    ASSERT_TRUE(RunUntil([] { return IsChild(ButterflyRevealers[kButterflyCards - 1]); }));
    PressFunctionKey(kMainMenuKey);
    Run(kTurn);
    ASSERT_TRUE(MainMenuShown());
    EXPECT_EQ(ButterflyDialog, nullptr);
    for (CTVImage* card : ButterflyRevealers)
        EXPECT_EQ(card, nullptr);
    EXPECT_EQ(GameTimer, nullptr);
    ASSERT_LT(RunUntil([] { return CountNamed("playButton") == 1; }), 2000u);
    PlayToGame();
    EXPECT_FALSE(IsChild(ButterflyDialog));
}

TEST_F(MenuFlow, NothingHappensOnAReturnWhileThePauseHolds)
{
    StartToMenu();
    PlayToGame();
    ReleaseKey('P');
    ASSERT_TRUE(IsPaused());
    PressFunctionKey(kMainMenuKey);
    EXPECT_FALSE(MainMenuShown());
    EXPECT_TRUE(reelSet);
    ReleaseKey('P');
    EXPECT_FALSE(IsPaused());
}

// Every return destroys the game it leaves and every Play builds a new one; nothing destroyed is
// touched afterwards (the sanitizer build checks that).
TEST_F(MenuFlow, TenRoundTripsBetweenMenuAndGame)
{
    // Long turns: what matters here is what each trip leaves behind, not the pictures between.
    constexpr unsigned kLongTurn = 250;
    StartToMenu();
    for (int trip = 0; trip < 10; ++trip) {
        PlayToGame(kLongTurn);
        SpinClick();
        Run(500, kLongTurn);
        PressFunctionKey(kMainMenuKey);
        Run(kTurn);
        ASSERT_TRUE(MainMenuShown()) << trip;
        ASSERT_LT(RunUntil([] { return CountNamed("playButton") == 1; }, 2000, kLongTurn), 2000u) << trip;
    }
    EXPECT_EQ(CountNamed("MenuButterfly"), 5u);
    EXPECT_EQ(CountNamed("spinButton"), 0u);
}

TEST_F(MenuFlow, EachButtonGetsOneTrailThatStaysWhenThePointerLeaves)
{
    StartToMenu();
    CTVWindow* strip = FindNamed("MenuButtons");
    ASSERT_TRUE(strip);
    const size_t before = strip->GetChildren().size();
    Hover(kPlayX, kPlayY);
    Hover(kPlayX + 10, kPlayY);
    EXPECT_EQ(strip->GetChildren().size(), before + 1);
    Hover(400, 200);
    Run(1000);
    EXPECT_EQ(strip->GetChildren().size(), before + 1);
    Hover(600, 500);
    EXPECT_EQ(strip->GetChildren().size(), before + 2);
}

TEST_F(MenuFlow, EachStonePictureLiesUnderItsOwnButtonOnly)
{
    StartToMenu();
    struct Stone {
        char const* label;
        char const* button;
    };
    const Stone stones[] = {{"PLAY", "playButton"},       {"OPTIONS", "optionsButton"},     {"HIGH SCORES", "highScoresButton"},
                            {"HELP", "helpButton"},       {"TUTORIALS", "tutorialsButton"}, {"QUIT", "exitButton"}};
    // The buttons the pointer is over, as the engine routes a move there.
    auto hoveredAt = [&](int x, int y) {
        Send(TEvent::kMouseMove, 0, x, y);
        std::string hovered;
        for (Stone const& stone : stones)
            if (auto* button = static_cast<CTVButton*>(FindNamed(stone.button)); button && button->IsHovered())
                hovered += std::string(hovered.empty() ? "" : " ") + stone.button;
        return hovered;
    };
    for (manifest::MenuButton const& picture : manifest::kMenuButtons) {
        auto stone = std::find_if(std::begin(stones), std::end(stones),
                                  [&](Stone const& s) { return str(s.label) == str(picture.label); });
        ASSERT_NE(stone, std::end(stones)) << picture.label;
        // The outline wobbles up to a pixel past the stone's box: its edges, then a grid inside.
        const manifest::Rect box{picture.stone.left - 1, picture.stone.top - 1, picture.stone.right + 1,
                                 picture.stone.bottom + 1};
        std::vector<std::pair<int, int>> points;
        for (int x = box.left; x < box.right; x += 2)
            points.insert(points.end(), {{x, box.top}, {x, box.bottom - 1}});
        for (int y = box.top; y < box.bottom; y += 2)
            points.insert(points.end(), {{box.left, y}, {box.right - 1, y}});
        for (int y = box.top + 6; y < box.bottom; y += 12)
            for (int x = box.left + 6; x < box.right; x += 12)
                points.emplace_back(x, y);
        for (auto [x, y] : points)
            ASSERT_EQ(hoveredAt(x, y), stone->button) << picture.label << " at " << x << ", " << y;
    }
}

TEST_F(MenuFlow, MenuKeysReachTheirScreens)
{
    StartToMenu();
    ReleaseKey('H');
    Run(kTurn);
    EXPECT_TRUE(HighScoresShown());
    ReleaseKey('P');
    EXPECT_TRUE(IsPaused());
    ReleaseKey('P');
    EXPECT_FALSE(IsPaused());
}

TEST_F(MenuFlow, AttractLoopShowsTheHighScoresAfterSevenIdleSecondsAndInputHoldsIt)
{
    StartToMenu();
    Run(5000);
    Hover(400, 100);
    Run(5000);
    EXPECT_FALSE(HighScoresShown());
    EXPECT_LT(RunUntil(HighScoresShown), 2500u);
    EXPECT_TRUE(MainMenuShown());
    // Seven more idle seconds bring the credits over the table.
    EXPECT_FALSE(CreditsShown());
    Run(5000);
    EXPECT_FALSE(CreditsShown());
    EXPECT_LT(RunUntil(CreditsShown), 2500u);
}

// A screen the player opens and closes again and again from the menu, by the clicks and keys a
// player uses.
struct RepeatableScreen {
    char const* name;
    bool (*shown)();
    std::function<void()> open, close;
};

// What a screen leaves behind when it has gone (a trap, a pressed or hovered window, a listener)
// must not take the clicks meant for the next one.
TEST_F(MenuFlow, EveryRepeatableScreenOpensAndClosesAgainFromItsOwnClicks)
{
    constexpr int kP = 'P', kEsc = 27, kF2 = 113;
    const RepeatableScreen screens[] = {
        {"high scores", HighScoresShown, [this] { Click(577, 443); }, [this] { Click(392, 547); }},
        {"options", OptionsShown, [this] { Click(414, 453); }, [this] { Click(584, 497); }},
        {"rules", RulesShown, [this] { Click(218, 497); }, [this] { Click(725, 546); }},
        {"shortcuts", ShortcutsShown, [] { PressFunctionKey(kF2); }, [this] { Click(120, 520); }},
        {"quit question", QuitQuestionShown, [] { ReleaseKey(kEsc); }, [this] { Click(402, 211); }},
        {"credits", CreditsShown, [] { CreditsClick(); }, [this] { Click(400, 300); }},
        {"tutorial", TutorialCardShown, [this] { Click(428, 511); }, [this] { ClickCentreOf(CloseTutorial); }},
        {"pause", PauseShown, [] { ReleaseKey(kP); }, [] { ReleaseKey(kP); }},
    };
    StartToMenu();
    for (int round = 0; round < 2; ++round)
        for (RepeatableScreen const& screen : screens) {
            screen.open();
            ASSERT_LT(RunUntil(screen.shown, 3000), 3000u) << screen.name << ", round " << round;
            Run(3000);
            screen.close();
            ASSERT_LT(RunUntil([&] { return !screen.shown(); }, 3000), 3000u) << screen.name << ", round " << round;
            Run(2000);
        }
}

// Left alone, the menu brings up the table and then the credits over it; once a click has closed
// the credits, the table's own button closes it.
TEST_F(MenuFlow, TheTablesBackButtonWorksAfterTheAttractLoopsCreditsWereClickedAway)
{
    StartToMenu();
    Hover(400, 100);
    ASSERT_LT(RunUntil(HighScoresShown, 12000), 12000u);
    ASSERT_LT(RunUntil(CreditsShown, 12000), 12000u);
    Run(3000);
    Click(392, 547);
    EXPECT_FALSE(CreditsShown());
    EXPECT_TRUE(HighScoresShown());
    Run(2000);
    Click(392, 547);
    EXPECT_FALSE(HighScoresShown());
    EXPECT_LT(RunUntil([] { return CountNamed("HighScoresBack") + CountNamed("CreditsBackground") == 0; }, 3000),
              3000u);
}

// A menu button held down while the attract loop brings the table over it: the release lands on the
// table, so moving on clicks no button under it, and the table's Back closes it.
TEST_F(MenuFlow, AButtonHeldAsTheAttractTableArrivesClicksNothingOnceReleasedOnTheTable)
{
    struct HeldButton {
        char const* name;
        int x, y;
        bool (*opened)();
    };
    const HeldButton buttons[] = {
        {"play", kPlayX, kPlayY, [] { return !MainMenuShown(); }},
        {"options", 414, 453, OptionsShown},
        {"help", 218, 497, RulesShown},
        {"tutorials", 428, 511, TutorialCardShown},
    };
    StartToMenu();
    for (HeldButton const& button : buttons) {
        SCOPED_TRACE(button.name);
        Hover(button.x, button.y);
        PressAt(button.x, button.y);
        ASSERT_LT(RunUntil(HighScoresShown, 12000), 12000u);
        Run(3000);
        ReleaseAt(400, 300);
        Run(1000);
        EXPECT_FALSE(button.opened());
        Click(392, 547);
        EXPECT_FALSE(HighScoresShown());
        ASSERT_LT(RunUntil([] { return CountNamed("HighScoresBack") == 0; }, 3000), 3000u);
        EXPECT_FALSE(button.opened());
        Run(1000);
    }
    PlayToGame();
}

// Back held down while the attract loop brings the credits over the table and released on the card:
// that press is over. A press that starts while the credits leave and ends on Back is no click of
// Back either; Back's next click closes the table.
TEST_F(MenuFlow, BackPressedAsTheCreditsArriveTakesOnlyItsNextWholeClick)
{
    StartToMenu();
    Hover(400, 100);
    ASSERT_LT(RunUntil(HighScoresShown, 12000), 12000u);
    Run(3000);
    Hover(392, 547);
    PressAt(392, 547);
    ASSERT_LT(RunUntil(CreditsShown, 12000), 12000u);
    Run(3000);
    ReleaseAt(400, 300);
    EXPECT_TRUE(CreditsShown());
    Click(400, 300);
    EXPECT_FALSE(CreditsShown());
    PressAt(392, 547);
    ASSERT_LT(RunUntil([] { return CountNamed("CreditsBackground") == 0; }, 3000), 3000u);
    ReleaseAt(392, 547);
    Run(kTurn);
    EXPECT_TRUE(HighScoresShown());
    Click(392, 547);
    EXPECT_FALSE(HighScoresShown());
}

// Back to the menu from the game, the table opened and closed again and again: a press that starts
// while the closed table slides out and ends on the High Scores button opens nothing, Back closes
// every table it opened, and no table is left behind.
TEST_F(MenuFlow, TheTableReopenedAfterTheGameClosesFromBackEachTime)
{
    StartToMenu();
    PlayToGame();
    PressFunctionKey(kMainMenuKey);
    ASSERT_LT(RunUntil([] { return CountNamed("highScoresButton") == 1; }, 5000), 5000u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Click(577, 443);
        ASSERT_LT(RunUntil(HighScoresShown, 1000), 1000u);
        Run(2500);
        Click(392, 547);
        EXPECT_FALSE(HighScoresShown());
        PressAt(577, 443);
        ASSERT_LT(RunUntil([] { return CountNamed("HighScoresBack") == 0; }, 3000), 3000u);
        ReleaseAt(577, 443);
        Run(kTurn);
        EXPECT_FALSE(HighScoresShown());
    }
    EXPECT_TRUE(MainMenuShown());
}

}  // namespace
