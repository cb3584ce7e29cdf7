// The double-up and roulette glue: both machines built once, opened on Winnings, put away when done;
// their pictures are held only while they are out.
#include "game/gamble.h"

#include "Torvane/machine/ctvdouble.h"
#include "Torvane/machine/ctvroulette.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/soundid.h"
#include "Torvane/runtime/tiledialog.h"
#include "game/features.h"
#include "game/gamefiles.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/spin.h"

namespace {

// Joins the double-up and the roulette to the game screen. Each machine lives in a holder dialog
// that slides down when its button is clicked and gambles Winnings directly. Closing moves the
// holder into a dialog of falling tiles, and the end of that transition calls UnloadGambles, which
// takes the holders out again and releases the pictures. ClosingTiles is shared by both machines,
// so one closing runs at a time and neither can be opened meanwhile. InitializeDoubleUp must run
// before InitializeRoulette, which loads the saved histories for both.
constexpr int kVoicePause = 650;
const TRect kCloseRouletteRect(692, 552, 782, 584);

// The machines play their effects only while the player has sound effects on.
class GameDouble : public CTVDouble {
protected:
    void PlayEffect(unsigned id) override
    {
        // The setting is read at each effect, so a change by the player, or a change of player,
        // counts from the next sound on without rebuilding the machine.
        if (playGeneralSounds[CurrentPlayerID])
            CTVDouble::PlayEffect(id);
    }
};

class GameRoulette : public CTVRoulette {
protected:
    void PlayEffect(unsigned id) override
    {
        if (playGeneralSounds[CurrentPlayerID])
            CTVRoulette::PlayEffect(id);
    }
    unsigned PlayLoop(unsigned id) override
    {
        return playGeneralSounds[CurrentPlayerID] ? CTVRoulette::PlayLoop(id) : 0;
    }
};

GameDouble* DoubleUp = nullptr;
GameRoulette* Roulette = nullptr;
CTVButton* disableRouletteBtn = nullptr;
CTVDialog* DoubleUpDialog = nullptr;
CTVDialog* RouletteDialog = nullptr;
CTVTileDialog* ClosingTiles = nullptr;
unsigned NextVoicePart = 0;

constexpr unsigned kPopupSpeed = 35;
// Over the 800 by 600 screen this makes tiles of 40 by 40 pixels.
constexpr unsigned kCloseTileColumns = 20, kCloseTileRows = 15;

// A machine's picture while it is out; none while it is put away, so its pixels are only held on show.
std::shared_ptr<CTVTexture> Picture(char const* name, bool out)
{
    return out ? CTVTexture::Get(name) : nullptr;
}

// Called with true before the machine slides in and with false once it is away. The pointer is
// used unchecked, so the callers test the machine with IsChild first.
void SetDoubleUpPictures(bool out)
{
    DoubleUp->SetBackgroundImage(Picture("graphics/gamblebg.jpg", out), 0, 0);
    DoubleUp->SetTurnHeartsImage(Picture("graphics/turn_hearts.jpg", out), 188, 273);
    DoubleUp->SetTurnDiamondsImage(Picture("graphics/turn_diamonds.jpg", out), 188, 273);
    DoubleUp->SetTurnClubsImage(Picture("graphics/turn_clubs.jpg", out), 188, 273);
    DoubleUp->SetTurnSpadesImage(Picture("graphics/turn_spades.jpg", out), 188, 273);
    DoubleUp->SetHistoryImage(Picture("graphics/drb.jpg", out), 45, 45);
    DoubleUp->SetNoHistoryImage(Picture("graphics/card_small.png", out), 0, 0);
}

void SetRoulettePictures(bool out)
{
    Roulette->SetTableImage(Picture("graphics/rtbacknew.jpg", out));
    Roulette->SetRouletteAnimation(Picture("graphics/rtwheelnew.png", out), 295, 275);
    Roulette->SetWinningNumberBackground(Picture("graphics/rtnewredblack.png", out), 235, 222);
    Roulette->SetSelectionBackground(Picture("graphics/rtredblacknew.jpg", out), 26, 26);
    Roulette->SetChipImage(Picture("graphics/rchip.png", out));
    Roulette->SetMarker(Picture("graphics/rtselector.png", out));
}

// The holder a machine slides down in: above the screen, put away until opened.
CTVDialog* MakeHolder()
{
    auto* holder = new CTVDialog(false);
    holder->SetBounds(0, -600, 800, 600);
    holder->SetMovingDirection(kDialogDown);
    holder->SetPopupSpeed(kPopupSpeed);
    // Disabled is what counts as put away: IsShown reads this flag, and a holder left enabled
    // would make GambleIsOpen refuse every click.
    holder->Disable();
    return holder;
}

bool IsShown(CTVDialog* holder)
{
    return IsChild(holder) && holder->IsEnabled();
}

// Slides a holder down from above the screen, fading in, modal over the game.
void SlideIn(CTVDialog* holder)
{
    // The last opening left the holder on the screen, so it goes back above the top edge before
    // each slide.
    holder->SetBounds(0, -600, 800, 600);
    holder->BringToFront();
    holder->PopIn();
    holder->FadeIn(1.0f);
    holder->Enable();
    holder->SetModal(true);
}

// The screen under the machine breaks into falling tiles; the machines are put away at their end.
void CloseInTiles(CTVDialog* holder)
{
    // A second request while the tiles are falling is ignored; it would replace the dialog that
    // already carries the holder.
    if (!IsChild(holder) || IsChild(ClosingTiles))
        return;
    ClosingTiles = new CTVTileDialog;
    ClosingTiles->SetBounds(0, 0, 800, 600);
    AdoptChild(ClosingTiles, false, nullptr);
    holder->SetModal(false);
    ClosingTiles->SetNumberOfTiles(kCloseTileColumns, kCloseTileRows);
    ClosingTiles->SetTileDirection(TileDirection(MachineRandBelow(8)));
    // The holder becomes a child of the tiles so that it breaks up with them. PutAway later moves
    // it out again, which lets the same holder and machine serve the next gamble.
    AdoptChild(holder, true, ClosingTiles);
    ClosingTiles->SetOnTransitionEnd(UnloadGambles);
    ClosingTiles->PopOut(1.0f);
}

// Works for a machine that is already away too, which is why UnloadGambles can call it for both
// without asking which was open. The machine is disabled before its pictures are taken from it.
void PutAway(CTVDialog* holder, CTVWindow* machine, void (*setPictures)(bool))
{
    if (IsChild(holder)) {
        AdoptChild(holder, false, nullptr);
        holder->SetOnTransitionEnd(nullptr);
        holder->Disable();
    }
    if (IsChild(machine)) {
        machine->Disable();
        setPictures(false);
    }
}

void PlayVoice(unsigned code)
{
    PlayGameSound(str::getFormatted("sounds/voice/%u.ogg", code).c_str());
}

}  // namespace

void InitializeDoubleUp()
{
    DoubleUpDialog = MakeHolder();
    DoubleUp = new GameDouble;
    DoubleUp->SetBlackRect(TRect(549, 214, 719, 303));
    DoubleUp->SetRedRect(TRect(99, 214, 269, 303));
    DoubleUp->SetSpadesRect(TRect(639, 308, 724, 393));
    DoubleUp->SetClubsRect(TRect(536, 308, 621, 393));
    DoubleUp->SetDiamondsRect(TRect(191, 308, 276, 393));
    DoubleUp->SetHeartsRect(TRect(87, 308, 172, 393));
    DoubleUp->SetExitRect(TRect(657, 512, 773, 572));
    DoubleUp->SetColorWinPosition(TPoint(27, 88));
    DoubleUp->SetSuitWinPosition(TPoint(632, 88));
    DoubleUp->SetTurnRect(TRect(310, 135, 498, 408));
    DoubleUp->SetHistoryRect(TRect(165, 532, 197, 564));
    DoubleUp->SetFont(VerdanaMed, 32);
    DoubleUp->SetOnDisableEvent(DisableDoubleUp);
    DoubleUp->SetWinTrackingVariables(&DoubleupsWon[CurrentPlayerID], &DoubleupsLost[CurrentPlayerID]);
    DoubleUp->SetSounds(GetSound("sounds/doubleupwon.ogg"), GetSound("sounds/doubleuplost.ogg"),
                        GetSound("sounds/buttonpress.ogg"), GetSound("sounds/chip15.ogg"));
    AdoptChild(DoubleUpDialog, false, nullptr);
    AdoptChild(DoubleUp, true, DoubleUpDialog);
    DoubleUpDialog->Disable();
}

void InitializeRoulette()
{
    disableRouletteBtn = new CTVButton(nullptr);
    disableRouletteBtn->SetBoundsRect(kCloseRouletteRect.left, kCloseRouletteRect.top, kCloseRouletteRect.right,
                                      kCloseRouletteRect.bottom);
    disableRouletteBtn->SetonClick(DisableRoulette);
    Roulette = new GameRoulette;
    Roulette->SetBounds(0, 0, 800, 600);
    Roulette->SetOnSpinEnd(PlayRouletteSounds);
    Roulette->SetTableMask("resources/RouletteMask", 512, 384);
    Roulette->SetRoulettePosition(150, 338);
    Roulette->SetRouletteSize(295, 275);
    Roulette->SetLastResultsPosition(175, 546);
    Roulette->SetLastChoicesPosition(175, 572);
    Roulette->SetStakePosition(450, 55);
    Roulette->SetFont(ArialBig);
    Roulette->SetSmallFont(ArialSmall);
    Roulette->SetOnDisableEvent(DisableRoulette);
    RouletteDialog = MakeHolder();
    Roulette->SetWinTrackingVariables(&DoubleupsWon[CurrentPlayerID], &DoubleupsLost[CurrentPlayerID]);
    Roulette->SetRouletteSounds(GetSound("sounds/roulettestart.ogg"), GetSound("sounds/rouletteend.ogg"),
                                GetSound("sounds/buttonpress.ogg"));
    // Both histories are decoded here, so both machines must exist by now: LoadGameData skips a
    // null one, and a double-up built later would start without its saved history.
    LoadGameData(DoubleUp, Roulette);
    AdoptChild(RouletteDialog, false, nullptr);
    AdoptChild(Roulette, true, RouletteDialog);
    AdoptChild(disableRouletteBtn, true, RouletteDialog);
    RouletteDialog->Disable();
}

// Open, or closing in its tiles.
bool GambleIsOpen()
{
    // The falling tiles count as open, because the holder is still inside them until UnloadGambles
    // has run.
    return IsShown(DoubleUpDialog) || IsShown(RouletteDialog) || IsChild(ClosingTiles);
}

void GambleClick()
{
    if (GambleIsOpen() || !IsChild(DoubleUp) || !IsChild(DoubleUpDialog))
        return;
    PlayGameSound("sounds/buttonpress.ogg");
    SetDoubleUpPictures(true);
    SlideIn(DoubleUpDialog);
    DoubleUpDialog->SetOnTransitionEnd(DoubleupShows);
    // The win meter jumps to its final amount, so that it is not still counting up to a win that
    // is already being gambled.
    SetMeterCurrent(MeterTarget());
    DoubleUp->BringToFront();
    DoubleUp->Gamble(&Winnings);
    SetGamblesEnabled(false);
}

void RouletteClick()
{
    if (GambleIsOpen() || !IsChild(Roulette) || !IsChild(RouletteDialog))
        return;
    PlayGameSound("sounds/buttonpress.ogg");
    SetRoulettePictures(true);
    RouletteDialog->SetTargetCoordinate(0);
    SlideIn(RouletteDialog);
    SetMeterCurrent(MeterTarget());
    Roulette->Gamble(&Winnings, kRouletteNone);
    SetGamblesEnabled(false);
}

void DoubleupShows()
{
    // Removed on its first call, so that the shuffle is heard once for each opening and not at a
    // later transition.
    if (IsChild(DoubleUpDialog))
        DoubleUpDialog->SetOnTransitionEnd(nullptr);
    PlayGameSound("sounds/card_shuffle01.ogg");
}

void DisableDoubleUp()
{
    CloseInTiles(DoubleUpDialog);
}

// The roulette's tiles cover the whole screen too, as the double-up's do.
void DisableRoulette()
{
    CloseInTiles(RouletteDialog);
}

void UnloadGambles()
{
    PutAway(RouletteDialog, Roulette, SetRoulettePictures);
    PutAway(DoubleUpDialog, DoubleUp, SetDoubleUpPictures);
    // Cleared last: as long as the tiles are alive, a close request made while the machines are
    // being put away still finds them and is ignored.
    ClosingTiles = nullptr;
}

// Codes 35 to 43 and 45 to 50 are spoken in two parts, and both ranges draw their second part from
// the same files, which begin at 15. So 37 gives 34 and then 17, and 47 gives 44 and then 17. Any
// other code, 34 and 44 included, is its own single part.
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
    const unsigned result = IsChild(Roulette) ? Roulette->GetLastNumber() : 0;
    if (!playGeneralSounds[CurrentPlayerID] || result < kRouletteZero || result > kRouletteLastCode)
        return;
    unsigned first = 0;
    // The second part is written straight into NextVoicePart, so a result with one part also
    // cancels a part still waiting from before.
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

// Only the two holders are matched, not the machines or the button inside them, and a holder that
// is not alive is passed over.
bool IsGambleWindow(TWindow* window)
{
    for (CTVDialog* holder : {DoubleUpDialog, RouletteDialog})
        if (IsChild(holder) && holder->Equals(window))
            return true;
    return false;
}

DoubleUpModel* GambleDoubleUp()
{
    return IsChild(DoubleUp) ? DoubleUp : nullptr;
}

RouletteModel* GambleRoulette()
{
    return IsChild(Roulette) ? Roulette : nullptr;
}
