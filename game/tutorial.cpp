// The tutorial: the card, its page text and buttons, the darkening masks and each page's game set-up.
#include "game/tutorial.h"

#include <cstdio>

#include "Torvane/machine/ctvreelset.h"
#include "Torvane/machine/ctvroulette.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/soundid.h"
#include "Torvane/runtime/tiledialog.h"
#include "game/butterflybonus.h"
#include "game/coconutbonus.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestrings.h"
#include "game/gamestate.h"
#include "game/jackpotbonus.h"
#include "game/menu.h"
#include "game/options.h"
#include "game/pays.h"
#include "game/tutorialpages.h"

// Walks the player through the game with one modal card whose page number, currentTutorial, drives
// everything. The Next and Previous buttons change the number and call ActivateTutorial, which
// freezes the game timer and the buttons, sets the text and runs the page's function from kPages.
// That function calls LayPage to move the card and darken the screen, then puts the real reels,
// bonus screens or gamble into the state the text describes. Pages can be entered from either
// side, so their functions also clear away what a neighbouring page left open. A delayed
// ResetTutorialButtons gives the buttons back.
CTVDialog* TutorialDialog = nullptr;
CTVImage* TutorialImage = nullptr;
CTVLabel* TutorialLabel = nullptr;
CTVButton* NextTutorial = nullptr;
CTVButton* PrevTutorial = nullptr;
CTVButton* CloseTutorial = nullptr;
CTVDialog* TutorialHighlight = nullptr;
uint8_t currentTutorial = 1;

namespace {

constexpr unsigned kCardWidth = 370;
constexpr unsigned kCardHeight = 258;
constexpr float kMaskAlpha = 0.75f;

str PageText(unsigned page)
{
    char label[16];
    std::snprintf(label, sizeof label, "tutorial%u", page);
    return GameString(label);
}

CTVButton* NewCardButton(int x, int y, unsigned width)
{
    auto* button = new CTVButton(nullptr);
    button->SetBounds(x, y, width, 24);
    AdoptChild(button, true, TutorialImage);
    return button;
}

void SetButtonHandlers(void (*next)(), void (*prev)(), void (*close)())
{
    if (IsChild(NextTutorial))
        NextTutorial->SetonClick(next);
    if (IsChild(PrevTutorial))
        PrevTutorial->SetonClick(prev);
    if (IsChild(CloseTutorial))
        CloseTutorial->SetonClick(close);
}

// The card glides to the page's place and a fresh highlight darkens all but what the page is about.
void LayPage(TutorialLayout const& layout)
{
    DestroyGameWindow(&TutorialHighlight);
    if (!IsChild(TutorialDialog) || !IsChild(TutorialImage))
        return;
    TRect const& at = TutorialImage->GetBounds();
    TutorialImage->SetScaling(TRect(at.left, at.top, int(kCardWidth), int(kCardHeight)),
                              TRect(layout.cardX, layout.cardY, int(kCardWidth), int(kCardHeight)), 20);
    TutorialDialog->BringToFront();
    TutorialHighlight = new CTVDialog(false);
    TutorialHighlight->SetBounds(0, 0, 800, 600);
    AdoptChild(TutorialHighlight, true, TutorialDialog);
    // The card and the highlight share a parent, so the card has to come forward again or the new
    // masks would cover it.
    TutorialImage->BringToFront();
    for (unsigned m = 0; m < layout.maskCount; ++m) {
        TutorialMask const& mask = layout.masks[m];
        auto* image = new CTVImage(CTVTexture::Get("graphics/mask.png"), 0, 0, true);
        image->SetBounds(mask.x, mask.y, mask.width, mask.height);
        image->SetColor(kMaskAlpha, 0, 0, 0);
        AdoptChild(image, true, TutorialHighlight);
    }
}

CTVReelSet* LiveReels()
{
    return IsChild(reelSet) ? reelSet : nullptr;
}

CTVRoulette* LiveRoulette()
{
    return dynamic_cast<CTVRoulette*>(GambleRoulette());
}

// The flat five-reel layout, where the masks' gaps fall on reels and rows.
CTVReelSet* FlatFiveReels(bool randomise)
{
    Set2DMode();
    Set5Reels();
    CTVReelSet* reels = LiveReels();
    if (reels && randomise)
        reels->RandomizeReels();
    return reels;
}

// Items are pairs of reel and row, with row 0 at the bottom: page 8 leaves its gap in the top row,
// and its symbols go to row 2.
void ShowSymbol(CTVReelSet* reels, unsigned symbol, std::initializer_list<std::pair<unsigned, unsigned>> items)
{
    for (auto const& [reel, row] : items)
        reels->SetReelItem(reel, row, symbol);
}

void AnimateOnce(CTVReelSet* reels, unsigned reel, unsigned row)
{
    reels->SetReelItemAnimation(reel, row, true, false);
    reels->SetAnimationLoop(reel, row, false);
}

void RemoveReelWild()
{
    if (CTVReelSet* reels = LiveReels(); reels && reels->GetSymbolCount() == kReelWildSymbol + 1)
        reels->RemoveSymbol(kReelWildSymbol);
}

// The butterfly screen's cards 1 and 3 play a prize picture once, as a turned card would.
void ShowPrizeOnCards(char const* picture)
{
    for (unsigned n : {1u, 3u}) {
        CTVImage* card = ButterflyRevealers[n];
        if (!IsChild(card))
            continue;
        card->SetGraphic(CTVTexture::Get(picture), 99, 0);
        card->SetCurrentFrame(0);
        card->SetAnimationSpeed(0.5f);
        card->SetAnimation(true, false, true);
    }
}

void OpenGambleUnderCard()
{
    // Page 18 can find the gamble still open from page 17 and must not open it twice. The card is
    // raised in both cases, because an opened gamble may lie over it.
    if (!GambleIsOpen())
        GambleClick();
    BringTutorialToFront();
}

// The menu deals a fresh card once it is up, because the tutorial flag outlives the return.
void RestartOnMenu()
{
    ReturnToMainMenu();
    ShowTutorial = true;
}

using PageOperation = void (*)();

// Entry n - 1 serves page n. Pages 22 and 23 need no function because ActivateTutorial handles
// them before it reads the table. Pages 10 and 12 share one function and have equal layouts; it
// clears what the bonus pages 11 and 13 put up.
const PageOperation kPages[kTutorialPages] = {
    nullptr,
    ShowSpinTutorial,
    ShowPaylinesTutorial,
    ShowPaylineOneTutorial,
    ShowBetTutorial,
    ShowFundsTutorial,
    ShowWildcardTutorial,
    ShowButterflyScatterTutorial,
    ShowButterflyFeatureTutorial,
    ShowCoconutWonTutorial,
    ShowCoconutFeatureTutorial,
    ShowCoconutWonTutorial,
    ShowJackpotFeatureTutorial,
    ShowBananaScatterTutorial,
    ShowBigWildcardTutorial,
    ShowChooseDoubleupTutorial,
    ShowDoubleupColorTutorial,
    ShowDoubleupSuitTutorial,
    ShowChooseRouletteTutorial,
    ShowRouletteTutorial,
    ShowRouletteSelectionTutorial,
    nullptr,
    nullptr,
};

}  // namespace

void BringTutorialToFront()
{
    if (IsChild(TutorialDialog))
        TutorialDialog->BringToFront();
}

bool TutorialCardShown()
{
    return IsChild(TutorialDialog);
}

void ShowFirstTutorial()
{
    DestroyGameWindow(&TutorialDialog);
    TutorialDialog = new CTVDialog(false);
    TutorialDialog->SetBounds(0, 0, 800, 600);
    TutorialDialog->SetModal(true);
    AdoptChild(TutorialDialog, true, nullptr);

    TutorialImage = new CTVImage(CTVTexture::Get("graphics/tutorial_dialog.png"), 0, 0, true);
    // The card starts flush with the bottom left corner of the 800 by 600 dialog, since 342 + 258
    // = 600.
    TutorialImage->SetBounds(0, 342, kCardWidth, kCardHeight);
    AdoptChild(TutorialImage, true, TutorialDialog);
    TutorialDialog->FadeIn(1.0f);

    TutorialLabel = new CTVLabel("");
    TutorialLabel->SetFont(VerdanaSmall, 16);
    TutorialLabel->SetBounds(38, 62, 297, 119);
    TutorialLabel->SetCaptionAutoFormat(false);
    AdoptChild(TutorialLabel, true, TutorialImage);

    NextTutorial = NewCardButton(146, 203, 94);
    PrevTutorial = NewCardButton(50, 203, 94);
    CloseTutorial = NewCardButton(241, 203, 88);
    // The old highlight was a child of the dialog destroyed above, so its pointer is only dropped,
    // not destroyed again.
    TutorialHighlight = nullptr;
    ResetTutorialButtons();

    currentTutorial = 1;
    ActivateTutorial();
}

void ShowNextTutorial()
{
    currentTutorial = uint8_t(NextTutorialPage(currentTutorial));
    ActivateTutorial();
}

void ShowPrevTutorial()
{
    // Going back from page 2 gives page 1, which ActivateTutorial answers with a return to the
    // main menu when the game is up.
    currentTutorial = uint8_t(PrevTutorialPage(currentTutorial));
    ActivateTutorial();
}

void ResetTutorialButtons()
{
    SetButtonHandlers(ShowNextTutorial, ShowPrevTutorial, CloseTutorials);
}

void ActivateTutorial()
{
    if (!IsChild(TutorialDialog))
        return;
    // Keeps the game tick from running under the card. Page 9 turns the timer on again because it
    // depends on a tick.
    if (IsChild(GameTimer))
        GameTimer->Disable();
    // The buttons stay dead while the page is set up, so a quick second press cannot skip into the
    // next one. The previous page's pending reset is dropped too, or it could free them too early.
    SetButtonHandlers(nullptr, nullptr, nullptr);
    UnregisterGlobalEvent(ResetTutorialButtons);
    if (IsChild(TutorialLabel))
        TutorialLabel->SetCaption(PageText(currentTutorial).c_str());
    DestroyGameWindow(&TutorialHighlight);

    if (currentTutorial == 1 && !MainMenuShown()) {
        // The return destroys this card, so nothing may be registered for it.
        RestartOnMenu();
        return;
    }
    // The wheel set turning by page 21 stops here, and the buttons work again at once instead of
    // after a delay.
    if (currentTutorial == 22) {
        ResetTutorialButtons();
        if (CTVRoulette* roulette = LiveRoulette())
            roulette->StopWheel();
        return;
    }
    if (currentTutorial >= kTutorialPages) {
        CloseTutorials();
        return;
    }
    if (PageOperation page = kPages[currentTutorial - 1])
        page();
    // The card is checked again because the page function may have taken it down. The wait comes
    // from the layout of the current page, for example 1500 ms on page 2.
    if (IsChild(TutorialDialog))
        RegisterGlobalEvent(ResetTutorialButtons, TutorialPageLayout(currentTutorial).buttonsDelayMs, false);
}

void CloseTutorials()
{
    SetButtonHandlers(nullptr, nullptr, nullptr);
    UnregisterGlobalEvent(ResetTutorialButtons);
    DestroyGameWindow(&TutorialHighlight);
    if (IsChild(TutorialDialog)) {
        // The fading dialog is left to delete itself, so the pointers are cleared below without
        // waiting and a new card can open without touching the old one. From inside the game, the
        // return to the menu waits for the end of the fade.
        TutorialDialog->SetAutoDelete(true);
        if (!MainMenuShown())
            TutorialDialog->SetOnFadeEnd(ReturnToMainMenu);
        TutorialDialog->FadeOut(0.0f);
    }
    TutorialDialog = nullptr;
    TutorialImage = nullptr;
    TutorialLabel = nullptr;
    NextTutorial = PrevTutorial = CloseTutorial = nullptr;
}

// From the menu the game starts first and the menu's transition lays the page once the reels are up.
// Attract screens put up before the card would stay over the game.
void ShowSpinTutorial()
{
    if (!MainMenuShown()) {
        ContinueSpinTutorial();
        return;
    }
    CloseAttractScreens();
    PlayClick();
    ShowTutorial = true;
}

void ContinueSpinTutorial()
{
    LayPage(TutorialPageLayout(2));
}

void ShowPaylinesTutorial()
{
    LayPage(TutorialPageLayout(3));
}

void ShowPaylineOneTutorial()
{
    LayPage(TutorialPageLayout(4));
    FlatFiveReels(false);
}

void ShowBetTutorial()
{
    LayPage(TutorialPageLayout(5));
}

void ShowFundsTutorial()
{
    LayPage(TutorialPageLayout(6));
}

void ShowWildcardTutorial()
{
    LayPage(TutorialPageLayout(7));
    CTVReelSet* reels = FlatFiveReels(false);
    if (!reels)
        return;
    reels->SetBounds(53, 122, 695, 384);
    // With these bounds a cell is 695 / 5 = 139 wide and 384 / 3 = 128 high. The masks cover the
    // top and bottom rows, and the middle row from x = 53 + 2 * 139 = 331 on. That leaves reels 0
    // and 1 of row 1 clear, which is where the wilds go.
    ShowSymbol(reels, kWildSymbol, {{0, 1}, {1, 1}});
    AnimateOnce(reels, 0, 1);
}

void ShowButterflyScatterTutorial()
{
    LayPage(TutorialPageLayout(8));
    StopAllMusic();
    DestroyGameWindow(&ButterflyDialog);
    CTVReelSet* reels = FlatFiveReels(true);
    if (!reels)
        return;
    ShowSymbol(reels, kButterflySymbol, {{0, 2}, {1, 2}, {4, 2}});
    AnimateOnce(reels, 0, 2);
}

void ShowButterflyFeatureTutorial()
{
    LayPage(TutorialPageLayout(9));
    DestroyGameWindow(&CoconutDialog);
    DestroyGameWindow(&ButterflyDialog);
    // GameTimerTick is what acts on ActivateButterflyFeature, and ActivateTutorial has just
    // disabled the timer, so without this the butterfly screen would not open.
    if (IsChild(GameTimer))
        GameTimer->Enable();
    ActivateButterflyFeature = true;
    ForcedJackpot = false;
    ShowTutorial = true;
}

void ShowCoconutWonTutorial()
{
    LayPage(TutorialPageLayout(10));
    StopAllMusic();
    StopAllSounds();
    DestroyGameWindow(&CoconutDialog);
    DestroyGameWindow(&JackpotDialog);
    // Page 11 registers this event, and it must not fire once the player has moved on to this
    // page.
    UnregisterGlobalEvent(TriggerStaticCoconut);
    for (CTVImage* card : ButterflyRevealers)
        if (IsChild(card))
            card->SetGraphic(nullptr, 0, 0);
}

void ShowCoconutFeatureTutorial()
{
    LayPage(TutorialPageLayout(11));
    ShowPrizeOnCards("graphics/bonus-coconutfeature.jpg");
    // The event is due after 1000 ms, before the page's buttons come back at 1500 ms, so the
    // player does not leave in between.
    RegisterGlobalEvent(TriggerStaticCoconut, 1000, false);
}

void ShowJackpotFeatureTutorial()
{
    LayPage(TutorialPageLayout(13));
    if (IsChild(ButterflyDialog)) {
        ShowPrizeOnCards("graphics/bonus-jplay.jpg");
        RegisterGlobalEvent(TriggerStaticJackpot, 1000, false);
        return;
    }
    // Without a butterfly screen to play the prize on, the steps of page 9 open one first. They
    // lay their own page and clear ForcedJackpot, so page 13 is laid again and the flag is set
    // only after them.
    ShowButterflyFeatureTutorial();
    LayPage(TutorialPageLayout(13));
    ForcedJackpot = true;
}

void ShowBananaScatterTutorial()
{
    LayPage(TutorialPageLayout(14));
    RemoveReelWild();
    DestroyGameWindow(&JackpotDialog);
    DestroyGameWindow(&ButterflyDialog);
    if (CTVReelSet* reels = FlatFiveReels(true))
        ShowSymbol(reels, kScatterSymbol, {{0, 2}, {1, 2}, {3, 1}, {4, 1}});
}

void ShowBigWildcardTutorial()
{
    LayPage(TutorialPageLayout(15));
    // The symbol is added only while the count shows it is absent, so coming back to this page
    // does not add it twice.
    if (CTVReelSet* reels = LiveReels(); reels && reels->GetSymbolCount() <= kReelWildSymbol)
        reels->AddSymbol(CTVTexture::Get("graphics/featurewildcard.jpg"), 135, 384, 0, nullptr, nullptr, false, true,
                         reelCount[CurrentPlayerID] == 7 ? 4 : 3, nullptr, 0.25f);
    CTVReelSet* reels = FlatFiveReels(true);
    if (!reels || reels->GetSymbolCount() <= kReelWildSymbol)
        return;
    // The wild is 384 high, three rows of 128, so one placed at row 0 fills its reel. The masks
    // darken reels 0 and 4 and leave these three clear.
    ShowSymbol(reels, kReelWildSymbol, {{1, 0}, {2, 0}, {3, 0}});
    reels->SetReelItemAnimation(1, 0, true, false);
}

void ShowChooseDoubleupTutorial()
{
    LayPage(TutorialPageLayout(16));
    RemoveReelWild();
    if (GambleIsOpen())
        DisableDoubleUp();
    FlatFiveReels(true);
}

void ShowDoubleupColorTutorial()
{
    LayPage(TutorialPageLayout(17));
    OpenGambleUnderCard();
}

void ShowDoubleupSuitTutorial()
{
    LayPage(TutorialPageLayout(18));
    OpenGambleUnderCard();
}

void ShowChooseRouletteTutorial()
{
    LayPage(TutorialPageLayout(19));
    // The gamble may be the double-up left from page 18 or, when the player steps back, the
    // roulette from page 20, so both are disabled.
    if (GambleIsOpen()) {
        DisableDoubleUp();
        DisableRoulette();
    }
    FlatFiveReels(true);
}

void ShowRouletteTutorial()
{
    LayPage(TutorialPageLayout(20));
    CTVRoulette* roulette = LiveRoulette();
    // Stepping back from page 21 finds the roulette open with its wheel turning, so the wheel is
    // only stopped. Otherwise the roulette has to be opened first.
    if (roulette && GambleIsOpen())
        roulette->StopWheel();
    else
        RouletteClick();
    BringTutorialToFront();
}

void ShowRouletteSelectionTutorial()
{
    LayPage(TutorialPageLayout(21));
    if (CTVRoulette* roulette = LiveRoulette())
        roulette->SpinWheel();
}

void TutorialsClick()
{
    if (MainMenuShown()) {
        ShowFirstTutorial();
        return;
    }
    RestartOnMenu();
}
