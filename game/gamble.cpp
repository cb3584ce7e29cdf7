// The double-up and roulette glue: both machines built once, opened on Winnings, put away when done.
#include "game/gamble.h"

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/roulettemodel.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/soundid.h"
#include "game/features.h"
#include "game/gamefiles.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/spin.h"

namespace {

constexpr unsigned kWheelPatterns = 36;  // frames of "graphics/rtwheelnew.png"
constexpr unsigned kTurnPatterns = 15;   // frames of each turning card
constexpr float kDesignWidth = 800;
constexpr float kDesignHeight = 600;
constexpr int kVoicePause = 650;
const TRect kCloseRouletteRect(692, 552, 782, 584);

// The machines play their effects only while the player has sound effects on.
class GameDoubleUp : public DoubleUpModel {
protected:
    void PlayEffect(unsigned id) override
    {
        if (playGeneralSounds[CurrentPlayerID])
            DoubleUpModel::PlayEffect(id);
    }
};

class GameRoulette : public RouletteModel {
protected:
    void PlayEffect(unsigned id) override
    {
        if (playGeneralSounds[CurrentPlayerID])
            RouletteModel::PlayEffect(id);
    }
    unsigned PlayLoop(unsigned id) override
    {
        return playGeneralSounds[CurrentPlayerID] ? RouletteModel::PlayLoop(id) : 0;
    }
};

GameDoubleUp DoubleUp;
GameRoulette Roulette;
bool DoubleUpOpen = false;
bool RouletteOpen = false;
unsigned NextVoicePart = 0;

void PlayVoice(unsigned code)
{
    PlayGameSound(str::getFormatted("sounds/voice/%u.ogg", code).c_str());
}

void OpenOnWinnings()
{
    PlayGameSound("sounds/buttonpress.ogg");
    SetMeterCurrent(MeterTarget());
    SetGamblesEnabled(false);
}

bool Contains(TRect const& r, int x, int y)
{
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

}  // namespace

void InitializeDoubleUp()
{
    DoubleUp.SetRedRect(TRect(99, 214, 269, 303));
    DoubleUp.SetBlackRect(TRect(549, 214, 719, 303));
    DoubleUp.SetSpadesRect(TRect(639, 308, 724, 393));
    DoubleUp.SetClubsRect(TRect(536, 308, 621, 393));
    DoubleUp.SetDiamondsRect(TRect(191, 308, 276, 393));
    DoubleUp.SetHeartsRect(TRect(87, 308, 172, 393));
    DoubleUp.SetExitRect(TRect(657, 512, 773, 572));
    DoubleUp.SetColorWinPosition(TPoint(27, 88));
    DoubleUp.SetSuitWinPosition(TPoint(632, 88));
    DoubleUp.SetTurnRect(TRect(310, 135, 498, 408));
    DoubleUp.SetHistoryRect(TRect(165, 532, 197, 564));
    DoubleUp.SetOnDisableEvent(DisableDoubleUp);
    DoubleUp.SetWinTrackingVariables(&DoubleupsWon[CurrentPlayerID], &DoubleupsLost[CurrentPlayerID]);
    DoubleUp.SetSounds(GetSound("sounds/doubleupwon.ogg"), GetSound("sounds/doubleuplost.ogg"),
                       GetSound("sounds/buttonpress.ogg"), GetSound("sounds/chip15.ogg"));
    DoubleUpOpen = false;
}

void InitializeRoulette()
{
    Roulette.SetOnSpinEnd(PlayRouletteSounds);
    Roulette.LoadMask("resources/RouletteMask", 512, 384);
    Roulette.SetOnDisableEvent(DisableRoulette);
    Roulette.SetWinTrackingVariables(&DoubleupsWon[CurrentPlayerID], &DoubleupsLost[CurrentPlayerID]);
    Roulette.SetRouletteSounds(GetSound("sounds/roulettestart.ogg"), GetSound("sounds/rouletteend.ogg"),
                               GetSound("sounds/buttonpress.ogg"));
    RouletteOpen = false;
    LoadGameData(&DoubleUp, &Roulette);
}

bool GambleIsOpen()
{
    return DoubleUpOpen || RouletteOpen;
}

void GambleClick()
{
    if (GambleIsOpen())
        return;
    OpenOnWinnings();
    DoubleUp.Gamble(&Winnings);
    DoubleUpOpen = true;
    DoubleupShows();
}

void RouletteClick()
{
    if (GambleIsOpen())
        return;
    OpenOnWinnings();
    Roulette.Gamble(&Winnings, kRouletteNone, kWheelPatterns);
    RouletteOpen = true;
}

void DoubleupShows()
{
    PlayGameSound("sounds/card_shuffle01.ogg");
}

void StepGambles()
{
    if (DoubleUpOpen) {
        DoubleUp.AdvanceTurn(kTurnPatterns);
        DoubleUp.StepGamble();
    }
    if (RouletteOpen)
        Roulette.StepWheel(kWheelPatterns);
}

void GamblePress()
{
    if (DoubleUpOpen)
        DoubleUp.Press();
}

void GambleRelease(int x, int y)
{
    if (DoubleUpOpen)
        DoubleUp.Release(x, y);
    else if (RouletteOpen && Contains(kCloseRouletteRect, x, y))
        DisableRoulette();
    else if (RouletteOpen)
        Roulette.PlaceBetAt(x, y, kDesignWidth, kDesignHeight);
}

// The closing transition has no screen of its own here: the machine is put away at once.
void DisableDoubleUp()
{
    UnloadGambles();
}

void DisableRoulette()
{
    UnloadGambles();
}

void UnloadGambles()
{
    DoubleUpOpen = false;
    RouletteOpen = false;
}

void RouletteVoiceParts(unsigned result, unsigned& first, unsigned& second)
{
    first = result;
    second = 0;
    if (result >= 35 && result <= 43) {
        first = 34;
        second = result - 20;
    } else if (result >= 45 && result <= 50) {
        first = 44;
        second = result - 30;
    }
}

void PlayRouletteSounds()
{
    const unsigned result = Roulette.GetLastNumber();
    if (!playGeneralSounds[CurrentPlayerID] || result < kRouletteZero || result > kRouletteLastCode)
        return;
    unsigned first = 0;
    RouletteVoiceParts(result, first, NextVoicePart);
    PlayVoice(first);
    if (NextVoicePart != 0)
        RegisterGlobalEvent(PlayNextSoundPart, kVoicePause, false);
}

void PlayNextSoundPart()
{
    if (NextVoicePart != 0)
        PlayVoice(NextVoicePart);
    NextVoicePart = 0;
}

DoubleUpModel* GambleDoubleUp()
{
    return &DoubleUp;
}

RouletteModel* GambleRoulette()
{
    return &Roulette;
}
