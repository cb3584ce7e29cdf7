// The spin, its pays and the game tick.
#include "game/spin.h"

#include <algorithm>

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/soundid.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/gamestrings.h"
#include "game/gametrails.h"
#include "game/pays.h"
#include "platform/platform.h"

namespace {

// Carries one game from the press of Spin to its pay. SpinClick banks the last win, takes the bet
// and starts the reels, OnReelLand counts bananas as each reel lands, and PaylineCheck turns the
// result into Winnings. Between spins GameTimerTick moves the meter, cycles the winning lines and
// gives the buttons back. CanEnable links the two halves: PaylineCheck sets it once the win is
// known, SpinClick clears it for the next spin. Winnings stays apart from Score until
// BankPendingWin moves it.
char const* const kWinMusic[] = {"music/menumusic.ogg", "music/song1.ogg", "music/song2.ogg", "music/song3.ogg",
                                 "music/song4.ogg"};

constexpr unsigned kLineShowMs = 3000;

uint32_t Now()
{
    return TPlatform::Timer();
}

unsigned SymbolAt(unsigned reel, unsigned row)
{
    return reelSet->GetSymbolID(reel, row);
}

void BorrowTenBets()
{
    const double tenBets = 10 * double(BetAmount[CurrentPlayerID]);
    AddMoney(Score[CurrentPlayerID], tenBets);
    AddMoney(BankBalance[CurrentPlayerID], -tenBets);
}

// The bet may push the score below zero for a moment before ten bets from the bank lift it: a
// score of 1 and a bet of 2 give -1, and the loan of 20 leaves 19. A score of exactly 0 gets its
// loan from UpdateStats instead.
void TakeBet()
{
    const double bet = BetAmount[CurrentPlayerID];
    AddMoney(Score[CurrentPlayerID], -bet);
    if (Score[CurrentPlayerID] < 0)
        BorrowTenBets();
    ShowScore();
}

// The win of the last spin goes to the score; free spins only finish the meter's roll.
void SettleLastWin()
{
    if (FeatureActive) {
        SetMeterCurrent(MeterTarget());
        RemainingSpins -= 1;
        ShowFreeGamesLeft();
        return;
    }
    SetFreeGamesCaption("");
    if (MachineRandUnit() * 24 < 1 && FreeGamesLabel) {
        StyleFreeGamesLabel(true);
        SetFreeGamesCaption(GameString(str::getFormatted("tip%u", MachineRandBelow(14) + 1)));
    }
    SetMeterCurrent(0);
    SetMeterTarget(0, 1);
    BankPendingWin();
}

void SpinReels()
{
    const unsigned reels = reelSet->GetReelCount();
    if (!ReelsWild) {
        for (unsigned reel = 0; reel < reels; ++reel)
            reelSet->Spin(reel, int(9 + 7 * reel));
        return;
    }
    LayWildReels();
    ReelsWild = false;
    reelSet->Spin(0, 9);
    // Reels 1 to 3 get no Spin call after LayWildReels. Reel 4 follows straight on from reel 0
    // with 16, then reel 5 gets 23, where an ordinary spin would give them 37 and 44.
    for (unsigned reel = 4; reel < reels; ++reel)
        reelSet->Spin(reel, int(16 + 7 * (reel - 4)));
}

// Appends the paying lines to validPaylines from validPaylineCount on, so the caller must set that
// count to 0 first. WholeCents is applied to each pay separately, before the sum.
float PaylineTotal()
{
    float total = 0;
    validPaylines.resize(std::max<size_t>(validPaylines.size(), reelSet->GetPaylineCount()));
    for (unsigned line = 0; line < reelSet->GetPaylineCount(); ++line) {
        bool won = false;
        float pay = 0;
        unsigned cells = 0;
        reelSet->GetPaylineInfo(line, won, pay, cells);
        // A line with a nonzero cells value pays triple: a pay of 2.50 counts as 7.50.
        total += float(WholeCents(cells != 0 ? pay * 3 : pay));
        if (pay > 0)
            validPaylines[validPaylineCount++] = line;
    }
    return total + float(WholeCents(reelSet->GetSymbolPayInfo(kScatterSymbol))) +
           float(WholeCents(reelSet->GetSymbolPayInfo(kButterflySymbol)));
}

void LightScatters()
{
    bool lit = false;
    for (unsigned reel = 0; reel < reelSet->GetReelCount(); ++reel)
        for (unsigned row = 0; row < reelSet->GetVisibleSymbols(); ++row) {
            if (SymbolAt(reel, row) != kScatterSymbol)
                continue;
            if (reelSet->IsReelItemAnimated(reel, row)) {
                reelSet->HighlightSymbol(reel, row);
                lit = true;
            }
            if (!ultraFastMode[CurrentPlayerID] && AutoPlay)
                reelSet->SetAnimationLoop(reel, row, false);
        }
    if (!lit && validPaylineCount == 0)
        reelSet->FullHighlight();
}

void ShowBet()
{
    if (!BetLabel || !PowerBetImage)
        return;
    const float bet = BetAmount[CurrentPlayerID];
    if (PowerBetGames != 0) {
        if (PowerBet == 20)
            BetLabel->SetColor(1, 1, 0, 0);
        else if (PowerBet == 10)
            BetLabel->SetColor(1, 1, 0, 1);
        else
            BetLabel->SetColor(1, 0, 1, 1);
        PowerBetImage->Enable();
        PowerBetImage->SetCurrentFrame(PowerBet == 5 ? 0 : PowerBet == 10 ? 1 : 2);
        BetLabel->SetCaption(str::getFormatted("%.2f", double(PowerBet * bet)).c_str());
        return;
    }
    BetLabel->SetColor(1, 1, 1, 1);
    PowerBetImage->Disable();
    BetLabel->SetCaption(str::getFormatted("%.2f", double(bet)).c_str());
}

// Spins being added to the free games count up by tenths; true while they do.
bool CountUpSpins()
{
    if (!FeatureActive || !(float(TargetSpins) > RemainingSpins))
        return false;
    if (PlayBell) {
        PlayBell = false;
        PlayGameSound("sounds/bell.ogg");
    }
    // Going from 5 to 15 spins takes about 100 calls. Steps of 0.1 are not exact in a float, so
    // the count ends at the target or slightly above it, and a later cast to int loses no spin.
    RemainingSpins += 0.1f;
    ShowFreeGamesLeft();
    if (RemainingSpins >= float(TargetSpins)) {
        TargetSpins = -1;
        PlayBell = true;
    }
    return true;
}

void CycleWinningLines()
{
    // The unsigned difference read as signed stays right when the timer wraps. A single winning
    // line needs no cycling, because PaylineCheck has already animated it.
    if (validPaylineCount < 2 || int32_t(Now() - paylineFlashTime) <= int32_t(kLineShowMs))
        return;
    if (!reelSet->PaylineAnimationCompleted(validPaylines[currentPayline]))
        return;
    currentPayline = (currentPayline + 1) % validPaylineCount;
    reelSet->AnimatePayline(validPaylines[currentPayline]);
    paylineFlashTime = Now();
}

unsigned AutoplayDelay()
{
    if (ultraFastMode[CurrentPlayerID])
        return 200;
    if (!winCounterOn[CurrentPlayerID])
        return 500;
    // The huge delay holds the press back while the meter rolls. Once the meter arrives the delay
    // is 500 ms, still counted from AutoClickStart, so after a roll of 2000 ms the press follows
    // on the next tick.
    return MeterCurrent() != MeterTarget() ? 100000 : 500;
}

void PressSpinWhenPaid()
{
    if (!CanEnable || SpinEnabled() || reelSet->Running())
        return;
    if (!AutoPlay) {
        EnableButtons();
        CanEnable = false;
        return;
    }
    if (!AutoClick) {
        AutoClick = true;
        AutoClickStart = Now();
        return;
    }
    if (int32_t(Now() - AutoClickStart) > int32_t(AutoplayDelay())) {
        EnableButtons();
        SpinClick();
    }
}

}  // namespace

void PlayGameSound(char const* name)
{
    if (playGeneralSounds[CurrentPlayerID])
        PlaySoundFX(GetSound(name), 0, true, true, false, nullptr);
}

void SpinClick()
{
    if (!reelSet)
        return;
    if (GambleIsOpen()) {
        // A start one second ahead makes the elapsed time in PressSpinWhenPaid negative at first,
        // so with a delay of 500 ms autoplay tries again after about 1500 ms.
        AutoClickStart = Now() + 1000;
        if (spinButton)
            spinButton->Disable();
        return;
    }
    if (HurryJackpotCounter() || !IsChild(GameTimer) || !GameTimer->IsEnabled() || IsPaytableShown() ||
        TutorialCardShown())
        return;
    if (FeatureActive && int(RemainingSpins) < 1) {
        if (spinButton)
            spinButton->Disable();
        return;
    }
    DismissNewHighScoreDialog();
    if (!FeatureActive && reelSet->GetSymbolCount() == kReelWildSymbol + 1) {
        reelSet->RemoveSymbol(kReelWildSymbol);
        reelSet->RandomizeReels();
    }
    if (!FeatureActive)
        PlayGameSound("sounds/buttonpress.ogg");
    for (char const* music : kWinMusic)
        StopMusic(GetMusic(music));
    DestroyControlTrails();
    // The win must reach the score before the bet leaves it. A score of 1 with a win of 10 and a
    // bet of 5 ends at 6; in the other order it would touch -4 and draw a loan of 50.
    SettleLastWin();
    while (reelSet->Running()) {
        reelSet->Stop();
        reelSet->TerminateAnimations();
    }
    if (!FeatureActive)
        TakeBet();
    reelSet->RandomizeReelsBack();
    SpinReels();
    UnregisterKeyEvent(' ', false);
    bananasFound = 0;
    AutoClick = false;
    validPaylineCount = 0;
    GamesPlayed[CurrentPlayerID] += 1;
    CanEnable = false;
    DisableButtons();
    SetGamblesEnabled(false);
    // Comes after the resets above, so that a spin which Terminate finishes at once still starts
    // from zero bananas and zero lines.
    if (ultraFastMode[CurrentPlayerID])
        reelSet->Terminate();
}

void OnReelLand(unsigned reel)
{
    PlayGameSound("sounds/reelsland.ogg");
    bool scatter = false;
    for (unsigned row = 0; row < reelSet->GetVisibleSymbols(); ++row)
        if (SymbolAt(reel, row) == kScatterSymbol) {
            bananasFound += 1;
            scatter = true;
        }
    const int reels = int(reelSet->GetReelCount());
    const int needed = reels == 5 ? 3 : 4;
    const bool sounds = playScatterLand[CurrentPlayerID];
    // The sound plays only while enough bananas can still come if each later reel brings one. On
    // five reels a first banana on reel 2 passes, since 3 - 1 = 2 is below 5 - 2 = 3; on reel 3 it
    // fails, since 2 is not below 2.
    if (scatter && sounds && needed - int(bananasFound) < reels - int(reel)) {
        const unsigned n = bananasFound >= 6 ? 5 : bananasFound;
        PlaySoundFX(GetSound(str::getFormatted("sounds/s%u.ogg", n)), 0, true, true, false, nullptr);
    }
    // From the second banana on, every landing before the last reel gives the later reels a new
    // Spin, even if the landing reel itself held no banana.
    if (bananasFound > 1 && int(reel) + 1 < reels) {
        for (int later = int(reel) + 1; later < reels; ++later)
            reelSet->Spin(unsigned(later), 10);
        if (sounds)
            PlaySoundFX(GetSound("sounds/reelwhirl.ogg"), 0, true, true, false, nullptr);
    }
}

void OnReelSpinEnd(unsigned) {}

void PaylineCheck()
{
    RegisterKeyEvent(SpinClick, ' ', 0, nullptr, false);
    CanEnable = true;
    validPaylineCount = 0;
    const float total = PaylineTotal();
    if (FeatureActive) {
        // In the feature Winnings adds up over the spins, so the largest feature win is taken from
        // the running sum. The jungle jackpot grows by 2% of this spin alone: a total of 50 adds
        // 1.
        Winnings += total;
        JungleJackpot += double(total) * 0.02;
        LargestFeatureWin[CurrentPlayerID] = std::max(LargestFeatureWin[CurrentPlayerID], Winnings);
    } else {
        Winnings = total;
        LargestWin[CurrentPlayerID] = std::max(LargestWin[CurrentPlayerID], total);
    }
    if (winCounterOn[CurrentPlayerID])
        SetMeterTarget(Winnings, 0.3f);
    else
        SetMeterCurrent(Winnings);
    if (Winnings > 0 && !FeatureActive) {
        SetGamblesEnabled(true);
        HighlightGamble();
        HighlightRoulette();
    }
    if (validPaylineCount != 0) {
        currentPayline = 0;
        paylineFlashTime = Now();
        reelSet->AnimatePayline(validPaylines[0]);
    }
    LightScatters();
    if (!FeatureActive) {
        OfferHighScore(Winnings);
        if (playWinMusic[CurrentPlayerID] && Winnings != 0)
            PlayMusic(GetMusic(kWinMusic[MachineRandBelow(5)]), 0, true, true);
    }
    if (PowerBetGames != 0 && !FeatureActive && --PowerBetGames == 0)
        PowerBet = 1;
}

void OfferHighScore(float win)
{
    // Compared before the table changes, because afterwards slot 0 could already hold this win.
    if (win > 1000 && win > PlayerHighScores[0])
        TriggerNewHighscoreDialog();
    if (!(win >= PlayerHighScores[kHighScoreSlots - 1] && win > 0))
        return;
    unsigned i = 0;
    // The table runs from highest to lowest. The search stops at a score strictly below the win,
    // so an equal older score keeps its place above.
    while (i < kHighScoreSlots && !(PlayerHighScores[i] < win))
        ++i;
    if (i == kHighScoreSlots)
        return;
    if (int32_t(i) == Rank) {
        PlayerHighScores[i] = win;
        return;
    }
    // Entries move down starting from the bottom, so none is overwritten before it is copied. With
    // 500, 300, 200 and a win of 400, i is 1 and the table becomes 500, 400, 300, 200. When the
    // table is full, the last score drops out.
    const unsigned n = ValidScores < kHighScoreSlots ? ValidScores : kHighScoreSlots - 1;
    for (unsigned k = n; k > i; --k)
        PlayerHighScores[k] = PlayerHighScores[k - 1];
    PlayerHighScores[i] = win;
    ValidScores = std::min(ValidScores + 1, kHighScoreSlots);
    Rank = std::min(Rank, int32_t(i));
}

void UpdateStats()
{
    if (Score[CurrentPlayerID] == 0)
        BorrowTenBets();
}

void BankPendingWin()
{
    AddMoney(Score[CurrentPlayerID], Winnings);
    Winnings = 0;
}

void GameTimerTick()
{
    if (!reelSet)
        return;
    // The early returns rank the work: a feature waiting to start, its start screen, the butterfly
    // feature, then spins being added. The ordinary work below runs only when none of these is
    // pending.
    if (ActivateFeature) {
        InitializeFeature();
        return;
    }
    if (featureStarted != 0) {
        if (int32_t(Now() - featureStarted) > 2999)
            FeatureScreenClick();
        return;
    }
    if (ActivateButterflyFeature) {
        InitializeButterflyFeature();
        return;
    }
    if (CountUpSpins())
        return;
    UpdateStats();
    CheckWalkingMonkey();
    ShowBet();
    // Sits before PressSpinWhenPaid, which clears CanEnable when autoplay is off and would hide
    // from this test that the last spin is paid.
    if (FeatureActive && int(RemainingSpins) < 1 && !reelSet->Running() && CanEnable)
        DeactivateFeature();
    if (FeatureActive) {
        ShowFreeGamesLeft();
        ShowFeatureLabels();
    }
    if (winCounterOn[CurrentPlayerID] && Winnings != 0)
        SetMeterTarget(Winnings, 0.3f);
    else
        SetMeterCurrent(Winnings);
    CycleWinningLines();
    PressSpinWhenPaid();
}
