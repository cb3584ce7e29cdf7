// The free games: scatters request a round of doubled pays on autoplay, with a whole-reel wild and more spins.
#include "game/freegames.h"

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/shape.h"
#include "Torvane/runtime/soundid.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/gamestrings.h"
#include "game/gametrails.h"
#include "game/menu.h"
#include "game/pays.h"
#include "game/spin.h"
#include "game/windowpointers.h"
#include "platform/platform.h"

// Runs a round of free games from the scatter pay back to the base game. Symbol6FeatureCallback
// sets the spin count and raises ActivateFeature; InitializeFeature dresses the screen and waits
// on a picture, whose click reaches FeatureScreenClick to ready the reels and play the first spin;
// DeactivateFeature puts the base game back. The backdrop, labels and monkey are kept in Feature
// as well as in their windows, so their state holds when a window is gone. The walking monkey is a
// small cycle of callbacks, with WalkStopRefTime timing its rest.
FeatureView Feature;
unsigned WalkStopRefTime = 0;

namespace {

constexpr char const* kFeatureMusic = "music/featuremusic.ogg";
constexpr char const* kBaseBackdrop = "graphics/gamebg.jpg";
constexpr char const* kFeatureBackdrop = "graphics/gamebg-feature.jpg";
constexpr unsigned kMonkeyRestMs = 1999;

// The picture that faded out is let go once it has gone, not held under the new one.
void DropFadedBackdrop()
{
    if (IsChild(BackgroundFadeImage))
        BackgroundFadeImage->SetGraphic(nullptr, 0, 0);
}

// The background takes the new picture at once, and the old one is laid over it in the fade
// dialog, which fades away and so uncovers the new one. Without the fade windows the change is
// simply immediate.
void CrossFade(char const* to, char const* from)
{
    Feature.backdrop = to;
    Feature.backdropFadingOut = from;
    if (IsChild(background))
        background->SetGraphic(CTVTexture::Get(to), 0, 0);
    if (!IsChild(BackgroundFadeDialog) || !IsChild(BackgroundFadeImage))
        return;
    BackgroundFadeImage->SetGraphic(CTVTexture::Get(from), 0, 0);
    BackgroundFadeDialog->Enable();
    BackgroundFadeDialog->SetAlpha(1);
    BackgroundFadeDialog->SetOnFadeEnd(DropFadedBackdrop);
    BackgroundFadeDialog->FadeOut(0);
}

CTVImage* FeatureScreen = nullptr;
CTVImage* MultiplierLabel = nullptr;
CTVLabel* JackpotLabel = nullptr;
CTVImage* WalkingMonkey = nullptr;

// The pointer is cleared in either case, so a repeated call does nothing and one that IsChild no
// longer knows never reaches DestroyGameWindow.
template <class T>
void DestroyIfAlive(T*& window)
{
    if (IsChild(window))
        DestroyGameWindow(&window);
    window = nullptr;
}

// The bent view bulges the reels sideways: the multiplier stands clear of them and the monkey walks round.
bool BentReelView()
{
    return CurrentReelMode == 2;
}

void PlaceMultiplierLabel()
{
    if (IsChild(MultiplierLabel))
        MultiplierLabel->SetBounds(BentReelView() ? 93 : 43, 89, 115, 38);
}

// The path of the current reel view, walked from its start.
void GiveMonkeyPath()
{
    Feature.monkeyPath = BentReelView() ? "resources/monkeywalkrounded.path" : "resources/monkeywalksquare.path";
    auto* path = new CTVShape;
    path->LoadFromFile(Feature.monkeyPath.c_str());
    WalkingMonkey->SetTrajectory(path, false);
    WalkingMonkey->SetOneShotTrajectory(false);
    WalkingMonkey->SetTrajectoryOffset(0);
}

void CreateFeatureLabels()
{
    MultiplierLabel = new CTVImage(CTVTexture::Get("graphics/multiplierback.png"), 115, 38, true);
    AdoptChild(MultiplierLabel, false, nullptr);
    PlaceMultiplierLabel();
    JackpotLabel = new CTVLabel("0");
    JackpotLabel->SetFont(VerdanaMed, 20);
    JackpotLabel->SetBounds(644, 44, 105, 43);
    JackpotLabel->SetAlignment(4);
    JackpotLabel->SetCaptionAutoFormat(true);
    AdoptChild(JackpotLabel, false, IsChild(background) ? background : nullptr);
}

// The won-games picture dims the screen, and a click anywhere closes it.
void ShowFeaturePicture()
{
    DestroyIfAlive(FeatureScreen);
    FeatureScreen = new CTVImage(nullptr, 0, 0, true);
    FeatureScreen->SetWindowName("FeatureScreen");
    AdoptChild(FeatureScreen, true, nullptr);
    FeatureScreen->SetGraphic(CTVTexture::Get("graphics/junglefeaturewon.jpg"), 0, 0);
    FeatureScreen->SetBounds(200, 115, 400, 370);
    FeatureScreen->AddHotspot(TRect(0, 0, 800, 600), FeatureScreenClick, nullptr, nullptr);
    FeatureScreen->SetModal(true);
    FeatureScreen->SetBackgroundColor(0.5f, 0, 0, 0);
    FeatureScreen->SetAutoDelete(true);
    FeatureScreen->FadeIn(0.025f, true);
    Feature.pictureShown = true;
}

// The paytable and the autoplay button stay put while the round plays.
void EnableRoundButtons(bool on)
{
    for (CTVButton* button : {paytableButton, autoplayButton}) {
        if (button && on)
            button->Enable();
        else if (button)
            button->Disable();
    }
}

void ApplyReelMode(unsigned mode)
{
    switch (mode) {
    case 1: Set2DMode(); break;
    case 2: Set3DMode(); break;
    case 3: SetSecond3DMode(); break;
    case 4: SetThird3DMode(); break;
    default: break;
    }
}

// The monkey's window follows its state: the sheet (from frame 0 when restarted), speeds, callback, facing.
void ShowMonkeyState(bool restart)
{
    if (!IsChild(WalkingMonkey))
        return;
    if (restart) {
        const MonkeySheet sheet = Feature.monkeySheet;
        WalkingMonkey->SetGraphic(sheet == kMonkeyWalkMove   ? MonkeyWalkMove
                                  : sheet == kMonkeyWalkStop ? MonkeyWalkStop
                                                             : MonkeyWalkStart,
                                  55, 65);
        WalkingMonkey->SetCurrentFrame(0);
        WalkingMonkey->SetAnimation(true, Feature.monkeyLooping, true);
    } else {
        // Without a restart the sheet and its current frame stay: the walk in progress can play to
        // its end and then call monkeyAnimationEnd.
        WalkingMonkey->SetAnimationLooping(Feature.monkeyLooping);
    }
    WalkingMonkey->SetAnimationSpeed(Feature.monkeyAnimationSpeed);
    WalkingMonkey->SetTrajectorySpeed(Feature.monkeyTrajectorySpeed);
    WalkingMonkey->SetOnAnimationEnd(Feature.monkeyAnimationEnd);
    WalkingMonkey->Flip(Feature.monkeyMirrored, false);
}

void CreateMonkey()
{
    DestroyIfAlive(WalkingMonkey);
    WalkingMonkey = new CTVImage(MonkeyWalkStart, 55, 65, false);
    WalkingMonkey->SetWindowName("WalkingMonkey");
    AdoptChild(WalkingMonkey, false, nullptr);
    WalkingMonkey->SetBounds(50, 0, 55, 65);
    WalkingMonkey->SetShadow(true, 0.5f, 3, 3);
    GiveMonkeyPath();
    WalkingMonkey->SetTrajectorySpeed(0);
    // The path itself ends a walk: its step callback stops the monkey, which then rests before the
    // next stretch.
    WalkingMonkey->SetOnTrajectoryStep(StopWalkingMonkey);
}

void ShowMonkey()
{
    Feature.monkeySheet = kMonkeyWalkStart;
    Feature.monkeyTrajectorySpeed = 0;
    // StartWalkingMonkey turns the monkey round each time, so true here makes the first walk
    // unmirrored.
    Feature.monkeyMirrored = true;
    CreateMonkey();
    StartWalkingMonkey();
}

// The whole-reel wild joins the table for the round, and the strips are limited for it.
void AddReelWild()
{
    AddReelWildSymbol();
    // The limits are given reel by reel: one scatter on each, no ordinary wild, and at most two
    // shows of the whole-reel wild, on the inner reels only. With five reels those are the second
    // to the fourth.
    if (reelSet->GetReelCount() == 5) {
        reelSet->SetSymbolMaxShowsOnReels(kScatterSymbol, 5, 1u, 1u, 1u, 1u, 1u);
        reelSet->SetSymbolMaxShowsOnReels(kWildSymbol, 5, 0u, 0u, 0u, 0u, 0u);
        reelSet->SetSymbolMaxShowsOnReels(kReelWildSymbol, 5, 0u, 2u, 2u, 2u, 0u);
        return;
    }
    reelSet->SetSymbolMaxShowsOnReels(kScatterSymbol, 6, 1u, 1u, 1u, 1u, 1u, 1u);
    reelSet->SetSymbolMaxShowsOnReels(kWildSymbol, 6, 0u, 0u, 0u, 0u, 0u, 0u);
    reelSet->SetSymbolMaxShowsOnReels(kReelWildSymbol, 6, 0u, 2u, 2u, 2u, 2u, 0u);
}

// Folds the finished round into a running average without keeping the earlier lengths.
// InitializeFeature has already counted this round, so played includes it. With 3 played, an
// average of 16 and a last length of 24, the result is (2 * 16 + 24) / 3 = 56 / 3, stored as 18
// because the fraction is dropped.
void RecordRoundLength()
{
    const int32_t played = int32_t(FeaturesPlayed[CurrentPlayerID]);
    if (played <= 0)
        return;
    int32_t& average = AverageFeatureSpins[CurrentPlayerID];
    average = ((played - 1) * average + LastFeatureSpins[CurrentPlayerID]) / played;
}

}  // namespace

// Adds the symbol only when the table ends just before its number: with 13 symbols, numbered 0 to
// 12, the new one becomes 13. The count is then 14, so a second call adds nothing.
void AddReelWildSymbol()
{
    // As tall as the rows the reels show: the stored layout may already name the next game's, as a
    // layout box clicked during free games leaves it, and a shorter wild would leave a cell empty.
    if (reelSet && reelSet->GetSymbolCount() == kReelWildSymbol)
        reelSet->AddSymbol(CTVTexture::Get("graphics/featurewildcard.jpg"), 135, 384, 0, nullptr, nullptr, false,
                           true, reelSet->GetVisibleSymbols(), nullptr, 0.125f);
}

// Three scatters are enough, or four on seven reels. The paytable gets a plain yes or no with no
// state changed; a running round gets a higher spin target but no new round; the base game gets
// the round's length and the request to start it.
bool Symbol6FeatureCallback(unsigned count, float&)
{
    const unsigned reels = reelCount[CurrentPlayerID];
    const unsigned needed = reels == 7 ? 4 : 3;
    if (IsPaytableShown())
        return count >= needed;
    if (count >= needed && FeatureActive) {
        // Each scatter is worth three more spins: 3 scatters with 10 games left give a target of
        // 19. RemainingSpins is not changed here, so the caption still counts 10.
        TargetSpins = int32_t(float(3 * count) + RemainingSpins);
        ShowFreeGamesLeft();
        return false;
    }
    if (count >= needed) {
        ActivateFeature = true;
        CoconutGames = false;
    }
    TargetSpins = -1;
    if (count == 3 && reels <= 6) {
        RemainingSpins = 18;
        LastFeatureSpins[CurrentPlayerID] = 16;
    } else if (count == 4) {
        RemainingSpins = 28;
        LastFeatureSpins[CurrentPlayerID] = 24;
    } else if (count == 5 || count == 6) {
        RemainingSpins = 38;
        LastFeatureSpins[CurrentPlayerID] = 40;
    }
    // The flag is returned as it stands, so a request raised earlier and not yet served is still
    // reported when this count is too low.
    return ActivateFeature;
}

void InitializeFeature()
{
    ActivateButterflyFeature = false;
    // Saved before AutoplayClick below can switch autoplay on, so that DeactivateFeature can give
    // the player's own setting back.
    AutoPlayDown = AutoplayWasDown = AutoPlay;
    // The jackpot grows by 5 percent of the win so far: Winnings of 200 add 10. ShowFeatureLabels
    // must come later to print the new amount.
    JungleJackpot += double(Winnings) * 0.05;

    StopAllMusic();
    PlayGameSound("sounds/bell.ogg");
    if (playFeatureMusic[CurrentPlayerID])
        PlayMusic(GetMusic(kFeatureMusic), 0, true, true);
    FeaturesPlayed[CurrentPlayerID] += 1;

    CreateFeatureLabels();
    Feature.labelsShown = true;
    ShowFreeGamesLeft();
    WinMultiplier = 2;
    ShowFeatureLabels();
    SetMeterTarget(MeterTarget(), 25);
    ShowMonkey();
    CrossFade(kFeatureBackdrop, kBaseBackdrop);

    ActivateFeature = false;
    // FeatureScreenClick returns at once unless this is set, so it has to precede the direct call
    // for coconut games below.
    FeatureActive = true;
    GameType = 1;
    // The spin waits for the picture: switching autoplay on must not press it.
    DisableButtons();
    if (!AutoPlay)
        AutoplayClick();
    EnableRoundButtons(false);
    // A tip shrank the label; the round's count shows at its own size and place.
    StyleFreeGamesLabel(false);
    // The space bar must not spin while the picture waits; FeatureScreenClick registers it again.
    UnregisterKeyEvent(' ', false);
    if (CoconutGames) {
        FeatureScreenClick();
        return;
    }
    ShowFeaturePicture();
    featureStarted = TPlatform::Timer();
}

void FeatureScreenClick()
{
    if (!FeatureActive || !reelSet)
        return;
    // The extra symbol and its limits go in before the reels are randomized, so that the new reels
    // are drawn with them in force.
    AddReelWild();
    reelSet->RandomizeReels();
    reelSet->FullHighlight();
    validPaylineCount = 0;
    featureStarted = 0;
    RegisterKeyEvent(SpinClick, ' ', 0, nullptr, false);
    AdoptChild(GameTimer, false, nullptr);
    if (!CoconutGames)
        DestroyIfAlive(FeatureScreen);
    Feature.pictureShown = false;
    SpinClick();
}

void DeactivateFeature()
{
    CrossFade(kBaseBackdrop, kFeatureBackdrop);
    StopMusic(GetMusic(kFeatureMusic));
    DestroyIfAlive(JackpotLabel);
    DestroyIfAlive(MultiplierLabel);
    Feature.labelsShown = false;
    DestroyIfAlive(WalkingMonkey);
    // Hidden also stops the cycle: WalkStopRefTime may still hold a time, and CheckWalkingMonkey
    // would otherwise start a monkey that has no window.
    Feature.monkeySheet = kMonkeyHidden;

    PrevReelMode = CurrentReelMode;
    WinMultiplier = 1;
    RecordRoundLength();
    if (reelSet) {
        reelSet->SetSymbolMaxShows(kWildSymbol, 4);
        reelSet->SetSymbolMaxShows(kScatterSymbol, 3);
        reelSet->FullHighlight();
    }
    validPaylineCount = 0;
    // The caption depends on CoconutGames, so it is chosen before that flag is cleared.
    SetFreeGamesCaption(GameString(CoconutGames ? "coconutGamesComplete" : "freeGamesComplete"));

    FeatureActive = false;
    CoconutGames = false;
    GameType = 0;
    // The player's option to end autoplay with the feature wins over the setting saved when the
    // round began.
    AutoPlay = autoplayOffAfterFeature[CurrentPlayerID] ? false : AutoplayWasDown;
    SetButtonsFrame(AutoPlay ? 5 : 0);
    EnableRoundButtons(true);
    ApplyReelMode(PrevReelMode);
    if (Winnings > 0) {
        SetGamblesEnabled(true);
        HighlightGamble();
        HighlightRoulette();
    }
    OfferHighScore(Winnings);
}

void ShowFeatureLabels()
{
    if (!Feature.labelsShown)
        return;
    // The picture's frames count from 0, so a multiplier of 2 shows frame 1. Below 1 the frame is
    // held at 0, as the unsigned subtraction would otherwise wrap round.
    Feature.multiplierFrame = WinMultiplier >= 1 ? unsigned(WinMultiplier) - 1 : 0;
    Feature.jackpotCaption = str::getFormatted("%.2f", JungleJackpot);
    if (IsChild(MultiplierLabel))
        MultiplierLabel->SetCurrentFrame(float(Feature.multiplierFrame));
    if (IsChild(JackpotLabel))
        JackpotLabel->SetCaption(Feature.jackpotCaption.c_str());
}

void ShowFreeGamesLeft()
{
    const int left = int(RemainingSpins);
    SetFreeGamesCaption(str::getFormatted("%d %s", left, GameString(left == 1 ? "freeGame" : "freeGames").c_str()));
}

void FollowReelView()
{
    PlaceMultiplierLabel();
    if (!IsChild(WalkingMonkey))
        return;
    GiveMonkeyPath();
    Feature.monkeyMirrored = false;
    WalkingMonkey->Flip(false, false);
}

// Ends the rest once more than 1999 ms have passed: stopped at 10000, the monkey walks again from
// 12000. The unsigned subtraction keeps the difference right when the timer wraps round to 0.
void CheckWalkingMonkey()
{
    if (Feature.monkeySheet != kMonkeyHidden && WalkStopRefTime != 0 &&
        int32_t(TPlatform::Timer() - WalkStopRefTime) > int32_t(kMonkeyRestMs))
        StartWalkingMonkey();
}

// Begins the cycle: the start sheet plays on the spot, its end sets the monkey walking, the path's
// step stops it, and after the stop sheet and a rest CheckWalkingMonkey comes back here, where it
// turns to face the other way.
void StartWalkingMonkey()
{
    if (Feature.monkeySheet == kMonkeyHidden)
        return;
    Feature.monkeyMirrored = !Feature.monkeyMirrored;
    Feature.monkeyTrajectorySpeed = 0;
    Feature.monkeyAnimationSpeed = 0.75f;
    Feature.monkeySheet = kMonkeyWalkStart;
    Feature.monkeyLooping = false;
    Feature.monkeyAnimationEnd = WalkingMonkeyStarted;
    WalkStopRefTime = 0;
    ShowMonkeyState(true);
    if (IsChild(WalkingMonkey))
        WalkingMonkey->BringToFront();
}

void WalkingMonkeyStarted()
{
    Feature.monkeyTrajectorySpeed = 0.001f;
    Feature.monkeyAnimationSpeed = 0.35f;
    Feature.monkeySheet = kMonkeyWalkMove;
    Feature.monkeyLooping = true;
    Feature.monkeyAnimationEnd = nullptr;
    ShowMonkeyState(true);
}

// Movement stops at once, but the walk sheet plays on, faster and no longer looped, until its end
// lets WalkingMonkeyStopped change it.
void StopWalkingMonkey()
{
    if (Feature.monkeySheet == kMonkeyHidden)
        return;
    Feature.monkeyTrajectorySpeed = 0;
    Feature.monkeyAnimationSpeed = 1.25f;
    Feature.monkeyLooping = false;
    Feature.monkeyAnimationEnd = WalkingMonkeyStopped;
    ShowMonkeyState(false);
}

void WalkingMonkeyStopped()
{
    Feature.monkeyAnimationSpeed = 0.75f;
    Feature.monkeySheet = kMonkeyWalkStop;
    Feature.monkeyLooping = false;
    Feature.monkeyAnimationEnd = nullptr;
    WalkStopRefTime = TPlatform::Timer();
    ShowMonkeyState(true);
}

// Clearing the target as well drops any extra spins won but not yet added.
void TerminateFreeSpins()
{
    RemainingSpins = 0;
    TargetSpins = -1;
}

void ForgetFreeGamesWindows()
{
    Forget(FeatureScreen, MultiplierLabel, JackpotLabel, WalkingMonkey);
}
