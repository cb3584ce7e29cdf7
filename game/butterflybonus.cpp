// The butterfly bonus: fifteen cards hide prize kinds and the first kind turned twice is won.
#include "game/butterflybonus.h"

#include <vector>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/soundid.h"
#include "Torvane/runtime/tiledialog.h"
#include "core/random.h"
#include "game/assetmanifest.h"
#include "game/coconutbonus.h"
#include "game/features.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/jackpotbonus.h"
#include "game/pays.h"
#include "game/spin.h"
#include "game/tutorial.h"

// These globals are the bonus's whole state, because the animation, timer and hotspot callbacks
// that drive it take no arguments. A turn runs TurnCard, ShowButterflyBonus,
// DetermineButterflyWin, each step started by the end of the card animation before it and finding
// its card through LastRevealer.
CTVDialog* ButterflyDialog = nullptr;
CTVImage* ButterflyRevealers[kButterflyCards];
uint8_t RevealerBonuses[kButterflyCards];
// Holds, for each kind, the number of the first card that showed it plus one. Zero means the kind
// has not been turned yet, so card 0 is stored as 1.
uint8_t BonusAwarded[kButterflyPrizeKinds];
uint8_t LastRevealer = 0;
uint8_t LastBonus = 0;
bool CanSelectRevealer = true;
// Kept from one dealing to the next, so the alternation in DealKind carries on across bonuses.
bool SkipBonus = false;

namespace {

constexpr unsigned kCardWidth = 99;
constexpr unsigned kCardHeight = 101;

// Indexed by prize kind, in step with the switch in AwardPrize. The same number means different
// prizes in the two tables: kind 4 is wild reels here and the coconut feature below. Kind 6 exists
// only here, so it must never be dealt outside the free games.
char const* const FreeGamesBonus[kButterflyPrizeKinds] = {
    "graphics/bonus-games7.jpg",     "graphics/bonus-games17.jpg",  "graphics/bonus-games70.jpg",
    "graphics/bonus-windoubled.jpg", "graphics/bonus-wildreels.jpg", "graphics/bonus-multiplier.jpg",
    "graphics/bonus-jplay.jpg"};
char const* const RegularBonus[kButterflyPrizeKinds - 1] = {
    "graphics/bonus-powerbet5.jpg",  "graphics/bonus-powerbet10.jpg",     "graphics/bonus-powerbet20.jpg",
    "graphics/bonus-windoubled.jpg", "graphics/bonus-coconutfeature.jpg", "graphics/bonus-jplay.jpg"};

unsigned Draw(unsigned n)
{
    return RandIndex(MachineRand(), n);
}

// Lists the kinds that may be dealt now, leaving out those that would be useless or too large. It
// has three entries at the least, so Draw never gets zero. Kind 2 is missing from the free games
// list because only FillButterflyScreen plants it.
std::vector<uint8_t> PrizePool()
{
    std::vector<uint8_t> pool;
    if (FeatureActive) {
        pool = {0, 1, 6};
        // Wild reels and the multiplier are offered only while spins remain to use them, and the
        // multiplier stops being offered at 10.
        if (int(RemainingSpins) > 0) {
            pool.push_back(4);
            if (WinMultiplier < 10)
                pool.push_back(5);
        }
        if (Winnings < 1000000000.0f)
            pool.push_back(3);
        return pool;
    }
    // A power bet still running keeps new ones out of the pool, leaving kinds 3, 4 and 5.
    if (PowerBetGames == 0)
        pool = {0, 1, 2};
    pool.insert(pool.end(), {3, 4, 5});
    return pool;
}

// Draws one kind and thins out the jackpot. Outside the free games every second jackpot drawn is
// replaced: with SkipBonus false the first stays, the next is redrawn, the third stays. A redraw
// may yield the jackpot again, and that one is kept without touching the flag.
uint8_t DealKind(std::vector<uint8_t> const& pool)
{
    uint8_t kind = pool[Draw(unsigned(pool.size()))];
    if (!FeatureActive) {
        if (kind == 5) {
            const bool redraw = SkipBonus;
            SkipBonus = !SkipBonus;
            if (redraw)
                kind = pool[Draw(unsigned(pool.size()))];
        }
    } else if (kind == 6 && Draw(3) == 0) {
        kind = pool[Draw(unsigned(pool.size()))];
    }
    return kind;
}

// Gives null for a card that is no longer a live window, so callers must test the result before
// using it.
CTVImage* LiveCard(unsigned n)
{
    return IsChild(ButterflyRevealers[n]) ? ButterflyRevealers[n] : nullptr;
}

// Hotspot callbacks carry no card number, so each card has its own handler; entry n must turn card
// n.
void (*const kCardClicks[kButterflyCards])() = {
    ClickButterflyRevealer0,  ClickButterflyRevealer1,  ClickButterflyRevealer2,  ClickButterflyRevealer3,
    ClickButterflyRevealer4,  ClickButterflyRevealer5,  ClickButterflyRevealer6,  ClickButterflyRevealer7,
    ClickButterflyRevealer8,  ClickButterflyRevealer9,  ClickButterflyRevealer10, ClickButterflyRevealer11,
    ClickButterflyRevealer12, ClickButterflyRevealer13, ClickButterflyRevealer14};

// The check repeats until it is unregistered. It is not armed during the tutorial, so no card
// turns by itself there.
void ArmAutoplay()
{
    if (!ShowTutorial)
        RegisterGlobalEvent(CheckButterflyAutoplay, 16, true);
}

void TurnCard(unsigned n)
{
    if (!CanSelectRevealer)
        return;
    UnregisterGlobalEvent(CheckButterflyAutoplay);
    // Stays false until DetermineButterflyWin finds no pair, so two cards can't be in mid-turn and
    // overwrite LastRevealer. After a win it stays false until the next dealing is ready.
    CanSelectRevealer = false;
    LastRevealer = uint8_t(n);
    if (CTVImage* card = LiveCard(n)) {
        card->SetAnimationSpeed(0.5f);
        card->SetCurrentFrame(0);
        card->SetAnimation(true, false, true);
        card->SetOnAnimationEnd(ShowButterflyBonus);
        // Without its hotspot the card can't be turned again and paired with itself, and autoplay
        // passes over it.
        card->ClearHotspots();
    }
    PlayGameSound("sounds/qwoosh.ogg");
}

void StartBonusLater(void (*start)())
{
    RegisterGlobalEvent(start, 1000, false);
}

// Pays the kind just paired; false when another bonus takes the screen over.
bool AwardPrize(uint8_t kind)
{
    if (FeatureActive) {
        switch (kind) {
        // The new total goes into TargetSpins and RemainingSpins is left alone: with 3 spins left,
        // kind 1 sets a target of 20.
        case 0: TargetSpins = int32_t(RemainingSpins + 7); break;
        case 1: TargetSpins = int32_t(RemainingSpins + 17); break;
        case 2: TargetSpins = int32_t(RemainingSpins + 70); break;
        case 3:
            PlayGameSound("sounds/jchime.ogg");
            Winnings *= 2;
            break;
        case 4: ReelsWild = true; break;
        case 5: WinMultiplier += 1; break;
        default: StartBonusLater(ActivateJackpotAwarded); return false;
        }
        return true;
    }
    switch (kind) {
    case 0: PowerBet = PowerBetGames = 5; break;
    case 1: PowerBet = PowerBetGames = 10; break;
    case 2: PowerBet = PowerBetGames = 20; break;
    case 3: Winnings *= 2; break;
    case 4: StartBonusLater(ActivateCoconutFeature); return false;
    default: StartBonusLater(ActivateJackpotAwarded); return false;
    }
    return true;
}

}  // namespace

// Reports whether count symbols trigger the bonus, and if so only raises ActivateButterflyFeature.
// While the paytable is up it answers for three or more and changes nothing. Otherwise three are
// enough on reels showing three symbols, and four are needed elsewhere or when there is no reel
// set.
bool ButterflyFeatureCallback(unsigned count, float&)
{
    if (IsPaytableShown())
        return count > 2;
    const unsigned trigger = reelSet && reelSet->GetVisibleSymbols() == 3 ? 3 : 4;
    if (count < trigger)
        return false;
    ShowTutorial = false;
    ActivateButterflyFeature = true;
    return true;
}

int64_t FeatureAutoplayDelayMs()
{
    // Widened before the multiplication, so an interval of 20 becomes 20000 without a narrower
    // type overflowing.
    return int64_t(FeatureTimerInterval[CurrentPlayerID]) * 1000;
}

void InitializeButterflyFeature()
{
    if (!FeatureActive) {
        StopAllMusic();
        PlayMusic(GetMusic("music/song1.ogg"), 0, true, true);
    }
    // The game timer stays stopped for the whole bonus; ActivateTheGameTimer starts it again.
    if (IsChild(GameTimer))
        GameTimer->Disable();
    ActivateButterflyFeature = false;

    ButterflyDialog = new CTVDialog(false);
    ButterflyDialog->SetWindowName("ButterflyDialog");
    AdoptChild(ButterflyDialog, true, nullptr);
    ButterflyDialog->SetBounds(0, 0, unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
    ButterflyDialog->SetModal(true);

    auto* back = new CTVImage(CTVTexture::Get("graphics/butterflybg.jpg"), 0, 0, true);
    AdoptChild(back, true, ButterflyDialog);
    back->SetScaling(TRect(-950, -1730, 8000, 6000), TRect(0, 0, 800, 600), 100);
    // The cards are dealt only when the background has finished shrinking to the screen.
    back->SetOnTransformationEnd(FillButterflyScreen);
    PlayGameSound("sounds/qwoosh.ogg");
    if (ShowTutorial)
        BringTutorialToFront();
}

void FillButterflyScreen()
{
    if (!IsChild(ButterflyDialog))
        return;
    std::shared_ptr<CTVTexture> sheet = CTVTexture::Get("graphics/butterflyreveal.jpg");
    const std::vector<uint8_t> pool = PrizePool();
    for (unsigned n = 0; n < kButterflyCards; ++n) {
        auto* card = new CTVImage(sheet, kCardWidth, kCardHeight, true);
        // The cards start on the last pattern and play backwards. The test for zero keeps the
        // unsigned subtraction from wrapping.
        const unsigned patterns = card->GetAnimation()->GetPatternCount();
        card->SetCurrentFrame(patterns ? float(patterns - 1) : 0.0f);
        card->SetAnimationSpeed(-0.5f);
        card->SetAnimation(true, false, false);
        // Five cards to a row: card 7 lands in column 2 of row 1, counting from zero.
        card->SetBounds(manifest::kCardColumnsX[n % 5], manifest::kCardRowsY[n / 5], kCardWidth, kCardHeight);
        AdoptChild(card, true, ButterflyDialog);
        ButterflyRevealers[n] = card;
        RevealerBonuses[n] = DealKind(pool);
    }
    // Each of two tries has an even chance of overwriting a random card with kind 2. A pair needs
    // both to succeed on different cards, which is 1/4 times 14/15, or about 23 percent.
    if (FeatureActive)
        for (int plant = 0; plant < 2; ++plant)
            if (Draw(2) != 0)
                RevealerBonuses[Draw(kButterflyCards)] = 2;
    for (uint8_t& awarded : BonusAwarded)
        awarded = 0;
    // The last card's animation stands for the whole dealing; hotspots are added when it ends, so
    // no card can be clicked before.
    ButterflyRevealers[kButterflyCards - 1]->SetOnAnimationEnd(ActivateButterflyHotspots);
    // The tutorial's jackpot page asked for this dealing: it shows the coconut prize taken back and
    // then the jackpot prize, without a turn of the player's. A request left by a tutorial closed
    // since is dropped: the demonstration would clear a real bonus's cards for good.
    if (ForcedJackpot) {
        ForcedJackpot = false;
        if (TutorialCardShown()) {
            ShowCoconutWonTutorial();
            ShowJackpotFeatureTutorial();
        }
    }
}

void ActivateButterflyHotspots()
{
    for (unsigned n = 0; n < kButterflyCards; ++n)
        if (CTVImage* card = LiveCard(n))
            card->AddHotspot(TRect(0, 0, kCardWidth, kCardHeight), kCardClicks[n], nullptr, nullptr);
    if (CTVImage* last = LiveCard(kButterflyCards - 1))
        last->SetOnAnimationEnd(nullptr);
    ArmAutoplay();
    // Idle time is counted from here, so the time spent dealing doesn't set off autoplay.
    ResetActivityTimer();
    CanSelectRevealer = true;
}

void ClickButterflyRevealer0() { TurnCard(0); }
void ClickButterflyRevealer1() { TurnCard(1); }
void ClickButterflyRevealer2() { TurnCard(2); }
void ClickButterflyRevealer3() { TurnCard(3); }
void ClickButterflyRevealer4() { TurnCard(4); }
void ClickButterflyRevealer5() { TurnCard(5); }
void ClickButterflyRevealer6() { TurnCard(6); }
void ClickButterflyRevealer7() { TurnCard(7); }
void ClickButterflyRevealer8() { TurnCard(8); }
void ClickButterflyRevealer9() { TurnCard(9); }
void ClickButterflyRevealer10() { TurnCard(10); }
void ClickButterflyRevealer11() { TurnCard(11); }
void ClickButterflyRevealer12() { TurnCard(12); }
void ClickButterflyRevealer13() { TurnCard(13); }
void ClickButterflyRevealer14() { TurnCard(14); }

void ShowButterflyBonus()
{
    // The kind picks the picture here and the prize later, both by FeatureActive, which must still
    // be as it was at the dealing.
    LastBonus = RevealerBonuses[LastRevealer];
    if (CTVImage* card = LiveCard(LastRevealer)) {
        char const* image = FeatureActive ? FreeGamesBonus[LastBonus] : RegularBonus[LastBonus];
        card->SetGraphic(CTVTexture::Get(image), kCardWidth, kCardHeight);
        card->SetCurrentFrame(0);
        card->SetAnimation(true, false, true);
        card->SetOnAnimationEnd(DetermineButterflyWin);
    }
    PlayGameSound("sounds/jchime.ogg");
}

// Either records the first card of a kind or pays the pair. If card 4 shows kind 3,
// BonusAwarded[3] becomes 5; when card 9 shows kind 3 too, cards 9 and 4 flash and the prize is
// paid. With at most seven kinds dealt, the eighth card turned makes a pair at the latest.
void DetermineButterflyWin()
{
    if (BonusAwarded[LastBonus] == 0) {
        BonusAwarded[LastBonus] = uint8_t(LastRevealer + 1);
        CanSelectRevealer = true;
        ArmAutoplay();
        return;
    }
    PlayGameSound("sounds/jwon.ogg");
    for (unsigned n : {unsigned(LastRevealer), unsigned(BonusAwarded[LastBonus] - 1)})
        if (CTVImage* card = LiveCard(n))
            card->SetFlashing(true);
    // On false the jackpot or coconut bonus has already been scheduled, so this one must not
    // schedule its own closing.
    if (AwardPrize(LastBonus))
        RegisterGlobalEvent(DeactivateButterflyFeature, 1600, false);
}

void CheckButterflyAutoplay()
{
    // A dialog that is gone or no longer modal means the bonus is over or closing, so the polling
    // ends.
    if (!IsChild(ButterflyDialog) || !ButterflyDialog->GetModal()) {
        UnregisterGlobalEvent(CheckButterflyAutoplay);
        return;
    }
    if (int64_t(GetTimeSinceLastActivity()) < FeatureAutoplayDelayMs())
        return;
    // The random search below ends only if some card still has a hotspot, so that is made sure of
    // first.
    bool anyLeft = false;
    for (unsigned n = 0; n < kButterflyCards; ++n)
        anyLeft = anyLeft || (LiveCard(n) && LiveCard(n)->GetHotspotCount() > 0);
    if (!anyLeft) {
        UnregisterGlobalEvent(CheckButterflyAutoplay);
        return;
    }
    for (;;) {
        const unsigned n = Draw(kButterflyCards);
        CTVImage* card = LiveCard(n);
        if (card && card->GetHotspotCount() > 0) {
            // Goes through the same handler as a click, so TurnCard's lock and its unregistering
            // of this check apply here too.
            card->GetOnHotspot(0)();
            return;
        }
    }
}

void DeactivateButterflyFeature()
{
    if (!FeatureActive)
        StopAllMusic();
    if (!IsChild(ButterflyDialog)) {
        // With no dialog to animate away, the game timer must be restarted directly or play would
        // stay halted.
        ActivateTheGameTimer();
        return;
    }
    auto* tiles = new CTVTileDialog;
    // Modality passes from the dialog to the tile window, which then takes the dialog as its child
    // so that both leave together. The game timer restarts only when that transition ends.
    ButterflyDialog->SetModal(false);
    AdoptChild(tiles, true, nullptr);
    tiles->SetModal(true);
    AdoptChild(ButterflyDialog, true, tiles);
    tiles->SetBounds(0, 0, unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
    tiles->SetTileDirection(TileDirection(Draw(8)));
    tiles->SetOnTransitionEnd(ActivateTheGameTimer);
    tiles->PopOut(1.0f);
}

void ActivateTheGameTimer()
{
    if (!IsChild(GameTimer))
        return;
    GameTimer->Enable();
    // Wild reels won in the bonus are shown at once, which stops the timer again until
    // RemoveWildReels.
    if (ReelsWild && CurrentReelMode == 1 && reelSet)
        TriggerWildReels();
}

void TriggerWildReels()
{
    if (IsChild(GameTimer))
        GameTimer->Disable();
    const float symbolWidth = reelSet->GetSymbolWidth();
    const float narrowing = reelSet->GetReelCount() == 5 ? 4 : 3;
    // Leaves a small gap beside each overlay: on five reels a symbol width of 135 gives 131. The
    // comparison avoids turning a negative width into unsigned.
    const unsigned width = symbolWidth > narrowing ? unsigned(symbolWidth - narrowing) : 0;
    for (unsigned i = 1; i <= 3; ++i) {
        // Any overlay from an earlier showing is destroyed before its slot is reused.
        DestroyGameWindow(&WildReels[i - 1]);
        auto* overlay = new CTVImage(CTVTexture::Get("graphics/featurewildcard.jpg"), 135, 384, true);
        overlay->SetBounds(int(float(i) * symbolWidth + 2), 0, width, reelSet->GetWindowHeight());
        AdoptChild(overlay, true, reelSet);
        overlay->FadeIn(0.025f, true);
        WildReels[i - 1] = overlay;
    }
    RegisterGlobalEvent(RemoveWildReels, 1000, false);
}

// Only lets the game go on; the overlays stay up until DestroyWildReels takes them down.
void RemoveWildReels()
{
    CanEnable = true;
    if (IsChild(GameTimer))
        GameTimer->Enable();
}

void DestroyWildReels()
{
    for (CTVWindow*& overlay : WildReels)
        DestroyGameWindow(&overlay);
}

// Replaces the overlays with real wild symbols on reels 1 to 3, counted from zero, or just 1 and 2
// on a three-reel set. The symbol is added before any reel refers to it. The caller must make sure
// that reelSet exists.
void LayWildReels()
{
    DestroyWildReels();
    AddReelWildSymbol();
    for (unsigned reel = 1; reel <= 3 && reel < reelSet->GetReelCount(); ++reel)
        reelSet->SetReelItem(reel, 0, kReelWildSymbol);
}
