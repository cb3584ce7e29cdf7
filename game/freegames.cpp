// The free games: scatters request a round of doubled pays on autoplay, with a whole-reel wild and more spins.
#include "game/freegames.h"

#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/soundid.h"
#include "core/platform.h"
#include "core/stringtable.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/spin.h"

FeatureView Feature;
unsigned WalkStopRefTime = 0;

namespace {

constexpr char const* kFeatureMusic = "music/featuremusic.ogg";
constexpr char const* kBaseBackdrop = "graphics/gamebg.jpg";
constexpr char const* kFeatureBackdrop = "graphics/gamebg-feature.jpg";
constexpr unsigned kMonkeyRestMs = 1999;

str Text(char const* label)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table ? table->GetString(label, str(), str(), str(), str(), str()) : str(label);
}

void ShowSpinsLeft()
{
    SetFreeGamesCaption(str::getFormatted("%d %s", int(RemainingSpins), Text("freeGames").c_str()));
}

void CrossFade(char const* to, char const* from)
{
    Feature.backdrop = to;
    Feature.backdropFadingOut = from;
    if (background)
        background->SetGraphic(CTVTexture::Get(to), 0, 0);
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

void ShowMonkey()
{
    Feature.monkeySheet = kMonkeyWalkStart;
    Feature.monkeyPath =
        CurrentReelMode == 2 ? "resources/monkeywalkrounded.path" : "resources/monkeywalksquare.path";
    Feature.monkeyTrajectorySpeed = 0;
    Feature.monkeyMirrored = true;
    StartWalkingMonkey();
}

// The whole-reel wild joins the table for the round, and the strips are limited for it.
void AddReelWild()
{
    if (reelSet->GetSymbolCount() == kReelWildSymbol)
        reelSet->AppendSymbol(0, nullptr, nullptr, false, true, reelCount[CurrentPlayerID] == 7 ? 4 : 3, nullptr,
                              0.125f);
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

void RecordRoundLength()
{
    const int32_t played = int32_t(FeaturesPlayed[CurrentPlayerID]);
    if (played <= 0)
        return;
    int32_t& average = AverageFeatureSpins[CurrentPlayerID];
    average = ((played - 1) * average + LastFeatureSpins[CurrentPlayerID]) / played;
}

}  // namespace

bool Symbol6FeatureCallback(unsigned count, float&)
{
    const unsigned reels = reelCount[CurrentPlayerID];
    const unsigned needed = reels == 7 ? 4 : 3;
    if (IsPaytableShown())
        return count >= needed;
    if (count >= needed && FeatureActive) {
        TargetSpins = int32_t(float(3 * count) + RemainingSpins);
        ShowSpinsLeft();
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
    return ActivateFeature;
}

void InitializeFeature()
{
    ActivateButterflyFeature = false;
    AutoPlayDown = AutoplayWasDown = AutoPlay;
    JungleJackpot += double(Winnings) * 0.05;

    StopAllMusic();
    PlayGameSound("sounds/bell.ogg");
    if (playFeatureMusic[CurrentPlayerID])
        PlayMusic(GetMusic(kFeatureMusic), 0, true, true);
    FeaturesPlayed[CurrentPlayerID] += 1;

    Feature.labelsShown = true;
    ShowSpinsLeft();
    WinMultiplier = 2;
    ShowFeatureLabels();
    SetMeterTarget(MeterTarget(), 25);
    ShowMonkey();
    CrossFade(kFeatureBackdrop, kBaseBackdrop);

    ActivateFeature = false;
    FeatureActive = true;
    GameType = 1;
    // The spin waits for the picture: switching autoplay on must not press it.
    DisableButtons();
    if (!AutoPlay)
        AutoplayClick();
    EnableRoundButtons(false);
    UnregisterKeyEvent(' ', false);
    if (CoconutGames) {
        FeatureScreenClick();
        return;
    }
    Feature.pictureShown = true;
    featureStarted = TPlatform::Timer();
}

void FeatureScreenClick()
{
    if (!FeatureActive || !reelSet)
        return;
    AddReelWild();
    reelSet->RandomizeReels();
    reelSet->FullHighlight();
    validPaylineCount = 0;
    featureStarted = 0;
    RegisterKeyEvent(SpinClick, ' ', 0, nullptr, false);
    Feature.pictureShown = false;
    SpinClick();
}

void DeactivateFeature()
{
    CrossFade(kBaseBackdrop, kFeatureBackdrop);
    StopMusic(GetMusic(kFeatureMusic));
    Feature.labelsShown = false;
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
    SetFreeGamesCaption(Text(CoconutGames ? "coconutGamesComplete" : "freeGamesComplete"));

    FeatureActive = false;
    CoconutGames = false;
    GameType = 0;
    AutoPlay = autoplayOffAfterFeature[CurrentPlayerID] ? false : AutoplayWasDown;
    SetButtonsFrame(AutoPlay ? 5 : 0);
    EnableRoundButtons(true);
    ApplyReelMode(PrevReelMode);
    if (Winnings > 0)
        SetGamblesEnabled(true);
    OfferHighScore(Winnings);
}

void ShowFeatureLabels()
{
    if (!Feature.labelsShown)
        return;
    Feature.multiplierFrame = WinMultiplier >= 1 ? unsigned(WinMultiplier) - 1 : 0;
    Feature.jackpotCaption = str::getFormatted("%.2f", JungleJackpot);
}

void CheckWalkingMonkey()
{
    if (Feature.monkeySheet != kMonkeyHidden && WalkStopRefTime != 0 &&
        int32_t(TPlatform::Timer() - WalkStopRefTime) > int32_t(kMonkeyRestMs))
        StartWalkingMonkey();
}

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
}

void WalkingMonkeyStarted()
{
    Feature.monkeyTrajectorySpeed = 0.001f;
    Feature.monkeyAnimationSpeed = 0.35f;
    Feature.monkeySheet = kMonkeyWalkMove;
    Feature.monkeyLooping = true;
    Feature.monkeyAnimationEnd = nullptr;
}

void StopWalkingMonkey()
{
    if (Feature.monkeySheet == kMonkeyHidden)
        return;
    Feature.monkeyTrajectorySpeed = 0;
    Feature.monkeyAnimationSpeed = 1.25f;
    Feature.monkeyLooping = false;
    Feature.monkeyAnimationEnd = WalkingMonkeyStopped;
}

void WalkingMonkeyStopped()
{
    Feature.monkeyAnimationSpeed = 0.75f;
    Feature.monkeySheet = kMonkeyWalkStop;
    Feature.monkeyLooping = false;
    Feature.monkeyAnimationEnd = nullptr;
    WalkStopRefTime = TPlatform::Timer();
}

void TerminateFreeSpins()
{
    RemainingSpins = 0;
    TargetSpins = -1;
}
