// The game screen: its reel set, the bets, the control strip's state and the paytable.
#include "game/gamescreen.h"

#include <memory>

#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "game/features.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/spin.h"

GameControls Controls;
CTVTimer* GameTimer = nullptr;

namespace {

std::unique_ptr<ReelSetModel> gReels;

struct SymbolEntry {
    unsigned maxShows;
    ReelPayCallback pay;
    ReelPayCallback featurePay;
    bool scatter;
    bool wild;
};

SymbolEntry const kSymbols[] = {
    {6, Symbol1Callback, nullptr, false, false},
    {6, Symbol2Callback, nullptr, false, false},
    {5, Symbol3Callback, nullptr, false, false},
    {5, Symbol4Callback, nullptr, false, false},
    {4, Symbol5Callback, nullptr, false, false},
    {2, Symbol6Callback, Symbol6FeatureCallback, true, false},
    {4, Symbol7Callback, nullptr, false, false},
    {4, Symbol8Callback, nullptr, false, false},
    {4, Symbol9Callback, nullptr, false, true},
    {3, Symbol10Callback, nullptr, false, false},
    {3, Symbol11Callback, nullptr, false, false},
    {3, Symbol12Callback, nullptr, false, false},
    {2, ButterflyCallback, ButterflyFeatureCallback, true, false},
};

// The reel area of the game screen.
constexpr float kReelsWidth = 695;
constexpr float kReelsHeight = 384;

void SetBet(unsigned centsPerLine)
{
    if (FeatureActive)
        return;
    const unsigned lines = reelSet ? reelSet->GetPaylineCount() : 0;
    BetAmount[CurrentPlayerID] = float(lines * centsPerLine) * 0.01f;
    Controls.betCaption = str::getFormatted("%.2f", double(BetAmount[CurrentPlayerID]));
    PlayGameSound("sounds/buttonpress.ogg");
}

void ResetRoundForScreen()
{
    FeatureActive = false;
    ActivateFeature = false;
    ActivateButterflyFeature = false;
    AutoPlay = false;
    featureStarted = 0;
    Winnings = 0;
    validPaylineCount = 0;
    PowerBet = 1;
    PowerBetGames = 0;
}

// The game timer runs only under a running engine.
void StartGameTimer()
{
    if (!GetRootWindow())
        return;
    GameTimer = new CTVTimer;
    GameTimer->SetOnTickEvent(StepGameScreen);
    AdoptChild(GameTimer, false, nullptr);
}

}  // namespace

void InitializeReelSet()
{
    gReels = std::make_unique<ReelSetModel>();
    reelSet = gReels.get();
    for (SymbolEntry const& s : kSymbols)
        reelSet->AppendSymbol(s.maxShows, s.pay, s.featurePay, s.scatter, s.wild, 1, nullptr, 0.25f);
    reelSet->SetBouncebackSpeed(3);
    reelSet->SetPaylineUpdater(PaylineUpdater);
    const unsigned layout = reelCount[CurrentPlayerID];
    reelSet->SetReelCount(layout <= 6 ? layout : 6);
    reelSet->SetVisibleSymbols(layout == 7 ? 4 : 3);
    reelSet->LayOutArea(kReelsWidth, kReelsHeight);
    reelSet->SetOnSpinEnd(PaylineCheck);
    reelSet->SetOnReelSpinEnd(OnReelSpinEnd);
    reelSet->SetOnReelLand(OnReelLand);
    reelSet->RandomizeReels();
    CurrentReelMode = 1;
}

void ShowGameScreen()
{
    RegisterKeyEvent(SpinClick, ' ', 0, nullptr, false);
    ResetRoundForScreen();
    Controls = GameControls();
    Controls.betCaption = "10";
    ShowScore();
    StartGameTimer();
    InitializeReelSet();
    EnableButtons();
    if (BetAmount[CurrentPlayerID] == 0)
        Bet10Click();
}

void DestroyGameScreen()
{
    TWindow* timer = GameTimer;
    if (timer && IsChild(timer))
        DestroyGameWindow(&timer);
    GameTimer = nullptr;
    reelSet = nullptr;
    gReels.reset();
    Controls = GameControls();
}

void Bet10Click() { SetBet(8); }
void Bet100Click() { SetBet(80); }
void Bet200Click() { SetBet(160); }
void Bet500Click() { SetBet(400); }
void Bet1000Click() { SetBet(800); }

void EnableButtons()
{
    Controls.spinEnabled = true;
    Controls.betsEnabled = true;
}

void DisableButtons()
{
    Controls.spinEnabled = false;
    Controls.betsEnabled = false;
}

void AutoplayClick()
{
    AutoPlay = !AutoPlay;
    if (AutoPlay && Controls.spinEnabled)
        SpinClick();
}

void AutoplayButtonDown()
{
    Controls.buttonsFrame = AutoPlay ? 0 : 5;
}

void GameButtonUp()
{
    Controls.buttonsFrame = AutoPlay && (!FeatureActive || AutoPlayDown) ? 5 : 0;
}

void PaytableClick()
{
    if (!Controls.spinEnabled)
        return;
    Controls.paytableShown = true;
    PlayGameSound("sounds/buttonpress.ogg");
}

void RemovePaytable()
{
    PlayGameSound("sounds/buttonpress.ogg");
    Controls.paytableShown = false;
}

bool IsPaytableShown()
{
    return Controls.paytableShown;
}

void ShowScore()
{
    Controls.scoreCaption = str::getFormatted("%.2f", Score[CurrentPlayerID]);
}

void SetMeterTarget(float value, float speed)
{
    Controls.meterTarget = value;
    Controls.meterSpeed = speed;
}

void SetMeterCurrent(float value)
{
    Controls.meterCurrent = value;
    Controls.meterTarget = value;
}

void StepMeter()
{
    Controls.meterCurrent = Controls.meterTarget;
}

void StepGameScreen()
{
    if (!reelSet)
        return;
    reelSet->StepSpin();
    StepMeter();
    GameTimerTick();
}
