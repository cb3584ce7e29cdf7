// The main menu: its build-up, the attract loop, Play's transition to the game and the way back.
#include "game/menu.h"

#include <algorithm>

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/machine/roulettemodel.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/soundid.h"
#include "game/butterflybonus.h"
#include "game/coconutbonus.h"
#include "game/features.h"
#include "game/freegames.h"
#include "game/gamble.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gametrails.h"
#include "game/jackpotbonus.h"
#include "game/options.h"
#include "game/pays.h"
#include "game/scores.h"
#include "game/shelldialogs.h"
#include "game/spin.h"
#include "game/tutorial.h"
#include "game/windowpointers.h"
#include "platform/platform.h"

// Builds the menu screen, runs its idle loop, hands over to the game and rebuilds the menu when
// the player comes back. InitializeMainMenu lays down the pictures first, and a delayed event then
// adds the buttons, whose clicks and hovers come from one table. A tick of MainMenuTimer takes a
// snapshot of what is showing, lets AttractStep pick an action and carries it out. PlayClick
// removes the buttons and sends the logo away, and the logo's path then triggers FadeToGameScreen.
// Windows are held in globals, so code that may run late tests them with IsChild first.
CTVImage* background = nullptr;
CTVImage* BackgroundFadeImage = nullptr;
CTVDialog* BackgroundFadeDialog = nullptr;
CTVTimer* MainMenuTimer = nullptr;
uint32_t SessionStartTime[kPlayerSlots];
uint32_t SessionRunningTime[kPlayerSlots];

namespace {

constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 600;
constexpr float kLogoX = 400;

TVec2 RandomScreenPoint()
{
    // x is drawn in a statement of its own because C++ does not fix the order in which constructor
    // arguments are evaluated; two draws inside the call could swap x and y between compilers.
    const float x = kDesignWidth * MachineRandUnit();
    return TVec2(x, kDesignHeight * MachineRandUnit());
}

bool OnLastCategory(AttractView const& view)
{
    // The count is tested first: with no categories, the comparison would otherwise be against 0 -
    // 1.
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
    // With the options flag set, neither of the first two tests can pass, so no new screen is
    // opened over what the player has up.
    if (!view.highScoresUp && !view.creditsUp && !view.optionsUp)
        return AttractAction::kShowHighScores;
    if (!view.creditsUp && !view.optionsUp)
        return AttractAction::kShowCredits;
    if (!OnLastCategory(view))
        return AttractAction::kNone;
    // This goes before RollEnded because both can hold at once, when the last category's names
    // exactly fill its pages. The hold then wins and restarts the idle time, giving the last names
    // a while longer on screen.
    if (view.currentName == view.lastCategoryNames)
        return AttractAction::kHoldIdle;
    return RollEnded(view) ? AttractAction::kCloseScreens : AttractAction::kNone;
}

}  // namespace

// Decides from the snapshot alone and touches no window, so the caller has to carry out the
// returned action.
AttractAction AttractStep(AttractView const& view)
{
    if (view.idle >= kAttractIdle)
        return IdleStep(view);
    // Closes a finished roll without waiting for the full idle time. It can matter only while
    // kAttractIdle is above 1000, since longer idles have already gone to IdleStep.
    if (RollEnded(view) && view.idle >= 1000)
        return AttractAction::kCloseScreens;
    return AttractAction::kNone;
}

// Builds a closed loop of random legs, so a butterfly repeating it has no jump at the end. If the
// draw for the extra points is 5, there are 25 random legs plus the one back to the start, 26
// segments in total.
CTVShape* ButterflyPath()
{
    TVec2 start;
    // y is drawn before x here, the reverse of RandomScreenPoint; swapping them would change the
    // path that a given random sequence produces.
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

// Turns a list of heights into vertical segments at the logo's x. The bounce has seven heights and
// so six segments, the first from -242 down to 458; the straight drop has one, from 0 to 358. Both
// end at 358, where PlayClick's exit path begins, so the three must change together.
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

namespace {

constexpr unsigned kButterflies = 5;
constexpr char const* kBackdropPicture = "graphics/menuscreen.jpg";
constexpr char const* kWaterfallPicture = "graphics/waterfall.jpg";
constexpr char const* kButterflyPicture = "graphics/butterfly.png";
constexpr char const* kTreesPicture = "graphics/menutrees.png";
constexpr char const* kFramePicture = "graphics/menuframe.png";
constexpr char const* kLogoPicture = "graphics/menulogo.png";
// AddVersionLabel prints this with two decimals, so a third would be rounded away.
constexpr float VersionID = 4.57f;
const TRect kWholeScreen(0, 0, 800, 600);
const TColor kTrailColour(1, 0.5f, 0, 1);

CTVImage* Waterfall = nullptr;
CTVImage* MenuButterflies[kButterflies];
CTVImage* MenuTrees = nullptr;
CTVImage* MenuFrame = nullptr;
CTVImage* MenuLogo = nullptr;
CTVDialog* MenuButtons = nullptr;
CTVButton *playButton, *exitButton, *optionsButton, *highScoresButton, *tutorialsButton, *helpButton;
CTVLabel* versionLabel = nullptr;
// Pointers at this scope start out null even without an initialiser, so StartMenuTrail can test
// them before a trail has been made.
CTVFireworks *playFireworks, *optionsFireworks, *highScoresFireworks, *helpFireworks, *tutorialsFireworks,
    *quitFireworks;
CTVImage *menuBackBuffer, *menuFrontBuffer;
// True until the first AddMenuLogo call, which gives that showing the bouncing drop at the slower
// speed; later entries get the straight one.
bool InitialLoad = true;

// Holds the address of the button's global pointer, not the button, so the same table lets
// AddMenuButtons fill the pointers and PlayClick destroy the windows through them.
struct MenuButtonSpec {
    CTVButton** button;
    char const* name;
    int x, y;
    unsigned width, height;
    void (*click)();
    void (*over)(TPoint const&);
};

MenuButtonSpec const kMenuButtonSpecs[] = {
    {&playButton, "playButton", 161, 421, 172, 60, PlayClick, OnPlayMouseOver},
    {&exitButton, "exitButton", 546, 474, 157, 60, ExitGame, OnQuitMouseOver},
    {&optionsButton, "optionsButton", 331, 423, 166, 60, OptionsClick, OnOptionsMouseOver},
    {&highScoresButton, "highScoresButton", 495, 423, 162, 60, HighScoresClick, OnHighScoresMouseOver},
    {&tutorialsButton, "tutorialsButton", 346, 481, 165, 60, TutorialsClick, OnTutorialsMouseOver},
    {&helpButton, "helpButton", 133, 468, 170, 58, HelpClick, OnHelpMouseOver},
};

// The game screen's bindings, dropped on every menu entry.
char const kGameKeys[] = {115, 32, 49, 50, 51, 52, 53, 54, 48, 118, 113, 85};

// The picture is not yet in the window tree; the caller still has to adopt it.
CTVImage* NewPicture(char const* file, char const* name)
{
    auto* picture = new CTVImage(CTVTexture::Get(file), 0, 0, true);
    picture->SetWindowName(name);
    return picture;
}

void AddButterfly(CTVImage*& butterfly)
{
    butterfly = new CTVImage(CTVTexture::Get(kButterflyPicture), 50, 50, false);
    butterfly->SetWindowName("MenuButterfly");
    butterfly->SetAnimation(true, true, false);
    // A random first frame keeps the butterflies from flapping in step. With 8 patterns and a draw
    // of 0.5, one starts at frame 4.
    butterfly->SetCurrentFrame(float(butterfly->GetAnimation()->GetPatternCount()) * MachineRandUnit());
    butterfly->SetWindowSize(50, 50);
    AdoptChild(butterfly, true, nullptr);
    butterfly->SetTrajectory(ButterflyPath(), true);
    butterfly->SetOneShotTrajectory(false);
    butterfly->SetTrajectorySpeed(0.001f);
    butterfly->SetTrajectoryAngleLimits(0, 180);
    butterfly->SetAnimationSpeed(1.0f);
}

void AddBackdrop()
{
    background = NewPicture(kBackdropPicture, "background");
    background->SetBounds(0, 0, 800, 600);
    AdoptChild(background, true, nullptr);

    BackgroundFadeImage = new CTVImage(nullptr, 0, 0, true);
    BackgroundFadeImage->SetWindowName("BackgroundFadeImage");
    BackgroundFadeImage->SetWindowSize(800, 600);
    BackgroundFadeDialog = new CTVDialog(false);
    BackgroundFadeDialog->SetWindowName("BackgroundFadeDialog");
    BackgroundFadeDialog->SetBounds(0, 0, 800, 600);
    BackgroundFadeDialog->SetFadeSpeed(0.03f);
    AdoptChild(BackgroundFadeDialog, true, nullptr);
    AdoptChild(BackgroundFadeImage, true, BackgroundFadeDialog);

    Waterfall = new CTVImage(CTVTexture::Get(kWaterfallPicture), 120, 200, true);
    Waterfall->SetWindowName("Waterfall");
    AdoptChild(Waterfall, true, nullptr);
    Waterfall->SetBounds(179, 163, 120, 200);
    Waterfall->GetAnimation()->SetFrameBlending(true);
    Waterfall->SetAnimation(true, true, false);
}

// The trees and the frame start large around the screen's centre and shrink into place.
void AddTreesAndFrame()
{
    MenuTrees = NewPicture(kTreesPicture, "MenuTrees");
    // The rectangles are position and size: -600 + 2000 / 2 = 400 and -450 + 1500 / 2 = 300, the
    // middle of the screen, at 2.5 times its size. PlayClick runs the same rectangles backwards,
    // so a change here belongs there too.
    MenuTrees->SetScaling(TRect(-600, -450, 2000, 1500), kWholeScreen, 75);
    MenuFrame = NewPicture(kFramePicture, "MenuFrame");
    MenuFrame->SetScaling(TRect(-112, -84, 1024, 768), kWholeScreen, 75);
    AdoptChild(MenuTrees, true, nullptr);
    AdoptChild(MenuFrame, true, nullptr);
}

// Released keys with no modifier; the function keys arrive only as key downs, so help, full screen
// and the shortcuts sit on F1, F3 and F2 there.
void RegisterMenuKeys()
{
    RegisterKeyEvent(GenerateFireworks, 'E', 0, nullptr, false);
    RegisterKeyEvent(ExitClick, 27, 0, nullptr, false);
    RegisterKeyEvent(ShowHighScores, 'H', 0, nullptr, false);
    RegisterKeyEvent(TogglePause, 'P', 0, nullptr, false);
    RegisterKeyEvent(HelpClick, kHelpKey, 0, nullptr, true);
    RegisterKeyEvent(ShowShortcutsScreen, kShortcutsKey, 0, nullptr, true);
    RegisterKeyEvent(ToggleFS, kFullScreenKey, 0, nullptr, true);
}

void UnregisterGameKeys()
{
    for (char key : kGameKeys)
        UnregisterKeyEvent(key, false);
    // Dropped apart from the loop because its last argument is true, the value the menu uses for
    // keys that arrive as key downs.
    UnregisterKeyEvent(kMainMenuKey, true);
}

void StartMenuTrail(CTVFireworks*& trail, char const* path)
{
    // A trail that is still showing is not started twice, and without MenuButtons there is no
    // parent to put a new one in.
    if (IsChild(trail) || !IsChild(MenuButtons))
        return;
    trail = new CTVFireworks;
    AdoptChild(trail, true, MenuButtons);
    auto* shape = new CTVShape;
    shape->LoadFromFile(path);
    trail->GeneratePathFollower(TVec2(0, 0), 35, brightStar, shape, kTrailColour);
}

void AddVersionLabel()
{
    versionLabel = new CTVLabel("");
    versionLabel->SetWindowName("versionLabel");
    versionLabel->SetFont(VerdanaMed, 14);
    versionLabel->SetAlignment(0);
    // Placed from the real screen height: at 600 the label starts at 582 and ends at 596, four
    // pixels above the bottom edge.
    versionLabel->SetBounds(20, int(GetScreenHeight()) - 18, 100, 14);
    versionLabel->SetCaption(str::getFormatted("v. %.2f", double(VersionID)).c_str());
    AdoptChild(versionLabel, true, nullptr);
}

// Grabs the screen as it stands at the call, so the point where a caller uses this decides what
// the picture shows. The result is left for the caller to adopt.
CTVImage* NewCapture(char const* name)
{
    auto* capture = new CTVImage(CTVTexture::CreateBuffer(), 0, 0, true);
    capture->SetWindowName(name);
    capture->SetBounds(0, 0, 800, 600);
    capture->CaptureScreen();
    return capture;
}

AttractView CurrentAttractView()
{
    AttractView view{};
    view.idle = unsigned(GetTimeSinceLastActivity());
    view.highScoresUp = HighScoresShown();
    view.creditsUp = CreditsShown();
    // The rules, the shortcuts and the tutorial card hold the loop back as the options do: its screens
    // would cover what the player is reading.
    view.optionsUp = OptionsShown() || RulesShown() || ShortcutsShown() || TutorialCardShown();
    view.currentCategory = CurrentCategory;
    view.currentName = CurrentName;
    view.categoryCount = unsigned(CreditsNames.size());
    // Calling back() on an empty vector is undefined, so an empty list is reported as zero names.
    view.lastCategoryNames = CreditsNames.empty() ? 0 : unsigned(CreditsNames.back().size());
    return view;
}

}  // namespace

// Must run after the windows are destroyed and before the menu is rebuilt. The sweep in
// ReturnToMainMenu destroys windows through a local pointer and cannot clear these globals. A new
// global that points to a game window needs adding here.
void ForgetGameWindows()
{
    ForgetOptionsWindows();
    ForgetShellWindows();
    ForgetFreeGamesWindows();
    ForgetTrails();
    Forget(ButterflyDialog, CoconutDialog, ClimbButtons, Monkey1, Monkey2, Monkey3, MonkeyArrow, CFHelp, CFWin);
    Forget(JackpotBack, JackpotFrame, AmountLabel, JackpotTimerLabel, JackpotMonkey, JackpotHelp, WonAmount);
    Forget(TutorialImage, TutorialLabel, NextTutorial, PrevTutorial, CloseTutorial, TutorialHighlight);
    Forget(GameLogo, LoadingBar);
    ForgetAll(ButterflyRevealers);
    ForgetAll(Coconuts);
    ForgetAll(Boulders);
    ForgetAll(Crates);
    ForgetAll(WildReels);
}

// The attract loop closes its screens without their button sounds.
void CloseAttractScreens()
{
    // RollEnded looks at the credits counters alone, so the loop can ask for a close when neither
    // screen is up.
    if (!CreditsShown() && !HighScoresShown())
        return;
    // The player's own setting is saved and put back, so someone who plays with sounds off still
    // has them off afterwards.
    const bool sounds = playGeneralSounds[CurrentPlayerID];
    playGeneralSounds[CurrentPlayerID] = false;
    HideCreditsScreen();
    HideHighScores();
    playGeneralSounds[CurrentPlayerID] = sounds;
}

// The returned shared pointers keep the textures loaded for as long as the caller holds the
// vector. The button strip and the sparkle star are not among them; they are fetched when first
// needed.
std::vector<std::shared_ptr<CTVTexture>> FetchMenuPictures()
{
    std::vector<std::shared_ptr<CTVTexture>> pictures;
    for (char const* name :
         {kBackdropPicture, kWaterfallPicture, kButterflyPicture, kTreesPicture, kFramePicture, kLogoPicture})
        pictures.push_back(CTVTexture::Get(name));
    return pictures;
}

// The order matters: AddMenuLogo raises MenuFrame and so needs AddTreesAndFrame before it. The
// menu keys are registered before ShowMainMenu drops the game's, so a menu key that also stood in
// kGameKeys would lose its binding.
void InitializeMainMenu()
{
    ResetActivityTimer();
    AddBackdrop();
    for (CTVImage*& butterfly : MenuButterflies)
        AddButterfly(butterfly);
    AddTreesAndFrame();
    AddMenuLogo();
    RegisterMenuKeys();
    InitializePauseDialog();
    ShowMainMenu();
}

void ShowMainMenu()
{
    reelSet = nullptr;
    StopMusic(GetMusic("music/featuremusic.ogg"));
    StopAllSounds();
    PlayMusic(GetMusic("music/menumusic.ogg"), 0, false, false);
    // This timer also marks the menu as showing, since MainMenuShown tests for it. PlayClick
    // destroys it, so the menu counts as gone while its closing animation still runs.
    MainMenuTimer = new CTVTimer;
    MainMenuTimer->SetWindowName("MainMenuTimer");
    MainMenuTimer->SetOnTickEvent(MainMenuTimerTick);
    AdoptChild(MainMenuTimer, false, nullptr);
    UnregisterGameKeys();
    auto* fromBlack = new CTVDialog(false);
    fromBlack->SetWindowName("MenuFadeFromBlack");
    fromBlack->SetBounds(0, 0, 800, 600);
    AdoptChild(fromBlack, true, nullptr);
    fromBlack->FadeBackground(0, 1, 0.025f);
    fromBlack->SetAutoExpireInterval(2000);
    StartupSlices = false;
}

bool MainMenuShown()
{
    return IsChild(MainMenuTimer);
}

void AddMenuLogo()
{
    MenuLogo = NewPicture(kLogoPicture, "MenuLogo");
    MenuLogo->SetWindowSize(705, 344);
    CTVShape* drop = MenuLogoDrop(InitialLoad);
    const fSegment start = drop->GetSegment(0);
    // Puts the middle of the logo's bottom edge on the start of the path. On the first load that
    // is x = 400 - 352 = 48 and y = -242 - 344 = -586, with the whole logo above the screen.
    MenuLogo->SetWindowPos(int(start.start.x) - 705 / 2, int(start.start.y) - 344);
    MenuLogo->SetTrajectory(drop, false);
    MenuLogo->SetTrajectorySpeed(InitialLoad ? 0.01f : 0.015f);
    // Cleared only after both the path and the speed have been chosen from it.
    InitialLoad = false;
    MenuLogo->SetOneShotTrajectory(true);
    RegisterGlobalEvent(AddMenuRocks, 1500, false);
    AdoptChild(MenuLogo, true, nullptr);
    // The logo was adopted after the frame, so the frame is raised again to stay in front of it.
    MenuFrame->BringToFront();
}

void AddMenuRocks()
{
    // This runs from the delayed event set in AddMenuLogo, and DestroyMenuWindows may have removed
    // the frame by then.
    if (!IsChild(MenuFrame))
        return;
    MenuButtons = new CTVDialog(false);
    MenuButtons->SetWindowName("MenuButtons");
    MenuButtons->SetBounds(0, 0, 800, 600);
    AdoptChild(MenuButtons, true, nullptr);
    CTVImage* strip = NewPicture("graphics/menubuttons.png", "MenuButtonsImage");
    strip->SetBounds(0, 412, 800, 181);
    AdoptChild(strip, true, MenuButtons);
    MenuButtons->SetFadeSpeed(0.02f);
    MenuButtons->FadeIn(1.0f);
    MenuFrame->BringToFront();
    AddMenuButtons();
    LogTimeline("menu buttons");
    RegisterGlobalEvent(AddTextSparkle, 16, true);
    if (ShowTutorial)
        ShowFirstTutorial();
}

// The buttons are created without a picture, and their rectangles lie over the strip that
// AddMenuRocks places at y 412 to 593. They are not children of MenuButtons, so fading that dialog
// does not remove them and PlayClick has to.
void AddMenuButtons()
{
    AddVersionLabel();
    for (MenuButtonSpec const& spec : kMenuButtonSpecs) {
        auto* button = new CTVButton(nullptr);
        button->SetWindowName(spec.name);
        button->SetBounds(spec.x, spec.y, spec.width, spec.height);
        button->SetonClick(spec.click);
        button->SetonMouseOver(spec.over);
        AdoptChild(button, true, nullptr);
        *spec.button = button;
    }
}

void OnPlayMouseOver(TPoint const&) { StartMenuTrail(playFireworks, "resources/play.path"); }
void OnQuitMouseOver(TPoint const&) { StartMenuTrail(quitFireworks, "resources/quit.path"); }
void OnOptionsMouseOver(TPoint const&) { StartMenuTrail(optionsFireworks, "resources/options.path"); }
void OnHighScoresMouseOver(TPoint const&) { StartMenuTrail(highScoresFireworks, "resources/highscores.path"); }
void OnHelpMouseOver(TPoint const&) { StartMenuTrail(helpFireworks, "resources/help.path"); }
void OnTutorialsMouseOver(TPoint const&) { StartMenuTrail(tutorialsFireworks, "resources/tutorials.path"); }

void AddTextSparkle()
{
    // The event repeats at an interval of 16, and the draw lets through about one call in a
    // hundred, which spaces the sparkles out irregularly.
    if (MachineRandBelow(100) != 0 || !IsChild(MenuLogo))
        return;
    auto* sparkle = new CTVFireworks;
    AdoptChild(sparkle, true, MenuLogo);
    // Keeps the star within the 705 by 344 logo: y runs from 63 to 217 and x from 70 to 416.
    const float y = 154 * MachineRandUnit() + 63;
    const float x = 346 * MachineRandUnit() + 70;
    CTVEmitter* star = sparkle->GenerateStar(x, y, 15, CTVTexture::Get("graphics/star3.png"));
    if (!star)
        return;
    star->mParticleLife = 1500;
    star->mLifeVariation = 0.25f;
    star->SetParticleSizeIncrease(1.25f);
    star->mParticleSpin = 2;
    star->mOneShot = true;
}

void MainMenuTimerTick()
{
    switch (AttractStep(CurrentAttractView())) {
    case AttractAction::kShowHighScores:
        ShowHighScores();
        // Restarting the idle time makes the next step wait a full kAttractIdle; without it the
        // credits would follow the high scores on the next tick.
        ResetActivityTimer();
        break;
    case AttractAction::kShowCredits:
        CreditsClick();
        ResetActivityTimer();
        break;
    case AttractAction::kHoldIdle:
        ResetActivityTimer();
        break;
    case AttractAction::kCloseScreens:
        CloseAttractScreens();
        break;
    case AttractAction::kNone:
        break;
    }
}

// Starts the closing animation but does not open the game itself. The buttons go first, so Play
// cannot be clicked again during the transition.
void PlayClick()
{
    ShowTutorial = false;
    if (playGeneralSounds[CurrentPlayerID])
        PlaySoundFX(MenuClickSound, 0, true, true, false, nullptr);
    for (MenuButtonSpec const& spec : kMenuButtonSpecs)
        DestroyGameWindow(spec.button);
    DestroyGameWindow(&MainMenuTimer);
    if (IsChild(MenuButtons)) {
        MenuButtons->SetFadeSpeed(0.03f);
        MenuButtons->FadeOut(0);
    }
    if (IsChild(MenuTrees))
        MenuTrees->SetScaling(kWholeScreen, TRect(-600, -450, 2000, 1500), 50);
    if (IsChild(MenuFrame))
        MenuFrame->SetScaling(kWholeScreen, TRect(-112, -84, 1024, 768), 50);
    if (IsChild(MenuLogo)) {
        auto* away = new CTVShape;
        away->AddSegment(fSegment(TVec2(400, 358), TVec2(400, 0)));
        MenuLogo->SetTrajectory(away, false);
        MenuLogo->SetOneShotTrajectory(true);
        MenuLogo->SetTrajectorySpeed(0.015f);
        // The logo's path carries the switch to the game, so without a logo in the tree this
        // method never leads to FadeToGameScreen.
        MenuLogo->SetOnTrajectoryStep(FadeToGameScreen);
    }
    UnregisterGlobalEvent(AddTextSparkle);
}

void FadeToGameScreen()
{
    // The callback is called as the logo moves, and the switch is made only when the step reads 0.
    if (!IsChild(MenuLogo) || MenuLogo->GetCurrentTrajectoryStep() != 0)
        return;
    // The old screen has to be captured before ShowGameScreen and the new one after it. Both
    // captures are adopted afterwards, so neither shows up in the other.
    menuBackBuffer = NewCapture("menuBackBuffer");
    ShowGameScreen();
    menuFrontBuffer = NewCapture("menuFrontBuffer");
    AdoptChild(menuBackBuffer, true, nullptr);
    AdoptChild(menuFrontBuffer, true, nullptr);
    // The game's picture grows from a tenth of the screen, centred at 360 + 40 = 400 and 270 + 30
    // = 300, to full size over the menu's picture.
    menuFrontBuffer->SetScaling(TRect(360, 270, 80, 60), kWholeScreen, 40);
    menuFrontBuffer->SetOnTransformationEnd(HideMenuTransition);
    menuFrontBuffer->FadeIn(0.025f, true);
    SessionStartTime[CurrentPlayerID] = TPlatform::Timer();
    SessionRunningTime[CurrentPlayerID] = 0;
}

// The game screen already stands beneath the two captures, so destroying them reveals it.
void HideMenuTransition()
{
    DestroyGameWindow(&menuBackBuffer);
    DestroyGameWindow(&menuFrontBuffer);
    if (ShowTutorial)
        ContinueSpinTutorial();
}

void DisableMenuButterflies()
{
    // The step of two picks indices 0, 2 and 4, leaving butterflies 1 and 3 as they are.
    for (unsigned i = 0; i < kButterflies; i += 2)
        if (IsChild(MenuButterflies[i]))
            MenuButterflies[i]->Disable();
}

// Leaves the background, the fade dialog and the butterflies alone; the buttons and the timer are
// PlayClick's to destroy.
void DestroyMenuWindows()
{
    DestroyGameWindow(&versionLabel);
    DestroyGameWindow(&MenuTrees);
    DestroyGameWindow(&MenuFrame);
    DestroyGameWindow(&MenuLogo);
    DestroyGameWindow(&MenuButtons);
    DestroyGameWindow(&Waterfall);
}

// Does nothing while paused. Otherwise pending events are emptied first, so none fires on a window
// being torn down, and the win is banked while the game screen still exists. The remaining windows
// are then swept and their globals cleared before the menu is built anew.
void ReturnToMainMenu()
{
    if (IsPaused())
        return;
    ShowTutorial = false;
    EmptyGlobalEvents();
    StopAllMusic();
    StopAllSounds();
    UnloadGambles();
    BankPendingWin();
    DestroyGameScreen();
    if (TWindow* root = GetRootWindow()) {
        CTVWindowSpider spider;
        spider.function = RemoveWindow;
        root->ForEachChild(&spider);
    }
    GameTimer = nullptr;
    TutorialDialog = nullptr;
    JackpotDialog = nullptr;
    ForgetGameWindows();
    InitializeMainMenu();
}

// The double-up and the roulette keep their histories across a return to the menu.
void RemoveWindow(TWindow* window, void*)
{
    // window is a copy of the pointer, so destroying through its address leaves the globals
    // holding the old value until they are cleared in ReturnToMainMenu.
    if (!IsGambleWindow(window))
        DestroyGameWindow(&window);
}
