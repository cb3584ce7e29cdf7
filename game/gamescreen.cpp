// The game screen: the control strip and its buttons, the read-outs, the reel set, the paytable and the bets.
#include "game/gamescreen.h"

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/machine/ctvpaytable.h"
#include "Torvane/machine/ctvreelset.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/ctvtimer.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/soundid.h"
#include "core/event.h"
#include "game/assetmanifest.h"
#include "game/features.h"
#include "game/gamble.h"
#include "game/gamestart.h"
#include "game/gametrails.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "game/options.h"
#include "game/pays.h"
#include "game/spin.h"

// Builds, runs and tears down the playing screen around a set of global window pointers, which the
// handlers test for null before using them. ShowGameScreen clears the menu, creates the strip and
// the read-outs, hands them to their parents, then builds the reel set and the paytable that
// refers to it. The button table drives creation, adoption and destruction alike. Presses change
// the strip's frame, while clicks change the bet, the view, autoplay or the paytable.
// DestroyGameScreen takes the windows down and clears the pointers, so later calls to the
// accessors do nothing or return a neutral value.
CTVImage* ButtonsImage = nullptr;
CTVButton *bet10, *bet100, *bet200, *bet500, *bet1000;
CTVButton *paytableButton, *bankButton, *gambleButton, *rouletteButton, *autoplayButton, *spinButton, *quitButton;
CTVLabel *BetLabel, *ScoreLabel, *FreeGamesLabel;
CTVCounter* WinningsCounter = nullptr;
CTVImage* PowerBetImage = nullptr;
CTVPaytable* Paytable = nullptr;
CTVDialog* PaytableDialog = nullptr;
CTVTimer* GameTimer = nullptr;

namespace {

// The paytable's picture is held only while the table shows: it goes once the table has slid or faded out.
void DropPaytablePicture()
{
    // This also runs when the table has finished sliding or fading in. The test then finds the
    // dialog enabled and opaque and leaves the picture in place.
    if (Paytable && PaytableDialog && (!PaytableDialog->IsEnabled() || PaytableDialog->GetAlpha() == 0))
        Paytable->SetBackgroundImage(nullptr);
}

// The whole strip is one picture with a frame for each pressed button, so a press selects a frame
// and changes nothing on the button itself.
void Bet10ButtonDown(TPoint const&, bool) { SetButtonsFrame(7); }
void Bet100ButtonDown(TPoint const&, bool) { SetButtonsFrame(8); }
void Bet200ButtonDown(TPoint const&, bool) { SetButtonsFrame(9); }
void Bet500ButtonDown(TPoint const&, bool) { SetButtonsFrame(10); }
void Bet1000ButtonDown(TPoint const&, bool) { SetButtonsFrame(11); }
void PaytableButtonDown(TPoint const&, bool) { SetButtonsFrame(1); }
void BankButtonDown(TPoint const&, bool) { SetButtonsFrame(2); }
void GambleButtonDown(TPoint const&, bool) { SetButtonsFrame(3); }
void RouletteButtonDown(TPoint const&, bool) { SetButtonsFrame(4); }
void SpinButtonDown(TPoint const&, bool) { SetButtonsFrame(6); }
void QuitButtonDown(TPoint const&, bool) { SetButtonsFrame(12); }
// AutoPlay still holds the state from before the click here. With autoplay on, the press is about
// to turn it off, so the released frame shows; with it off, frame 5 shows.
void AutoplayButtonDown(TPoint const&, bool) { SetButtonsFrame(AutoPlay ? 0 : 5); }

void GameButtonUp(TPoint const&, bool)
{
    // Releasing another button must bring back the lit autoplay frame if autoplay is on. During a
    // feature that happens only while AutoPlayDown is set; otherwise the strip returns to frame 0.
    SetButtonsFrame(AutoPlay && (!FeatureActive || AutoPlayDown) ? 5 : 0);
}

// One row describes a button completely. The row holds the address of the global pointer and not
// its value, so LoadGameScreen can fill the global, and InitializeGameMenu and DestroyGameScreen
// can reach the same button later.
struct ButtonSpec {
    CTVButton** button;
    char const* name;
    // In screen coordinates, not relative to the strip, which covers y 510 to 600.
    TRect rect;
    void (*click)();
    void (*down)(TPoint const&, bool);
    void (*over)(TPoint const&);
};

// A new row is enough to have a button created, adopted and destroyed. Its down handler still
// needs a matching frame in the strip picture.
ButtonSpec const kButtons[] = {
    {&bet10, "bet10", TRect(116, 513, 199, 538), Bet10Click, Bet10ButtonDown, Bet10MouseOver},
    {&bet100, "bet100", TRect(231, 513, 313, 538), Bet100Click, Bet100ButtonDown, Bet100MouseOver},
    {&bet200, "bet200", TRect(343, 513, 428, 538), Bet200Click, Bet200ButtonDown, Bet200MouseOver},
    {&bet500, "bet500", TRect(454, 513, 543, 538), Bet500Click, Bet500ButtonDown, Bet500MouseOver},
    {&bet1000, "bet1000", TRect(568, 513, 659, 538), Bet1000Click, Bet1000ButtonDown, Bet1000MouseOver},
    {&paytableButton, "paytableButton", TRect(99, 547, 186, 575), PaytableClick, PaytableButtonDown, PaytableMouseOver},
    {&bankButton, "bankButton", TRect(220, 547, 308, 575), OptionsClick, BankButtonDown, BankMouseOver},
    {&gambleButton, "gambleButton", TRect(339, 547, 431, 575), GambleClick, GambleButtonDown, GambleMouseOver},
    {&rouletteButton, "rouletteButton", TRect(457, 547, 552, 575), RouletteClick, RouletteButtonDown, RouletteMouseOver},
    {&autoplayButton, "autoplayButton", TRect(575, 547, 675, 575), AutoplayClick, AutoplayButtonDown, AutoplayMouseOver},
    {&spinButton, "spinButton", TRect(685, 525, 777, 566), SpinClick, SpinButtonDown, SpinMouseOver},
    {&quitButton, "quitButton", TRect(19, 528, 84, 559), ExitClick, QuitButtonDown, CloseMouseOver},
};

struct SymbolSpec {
    char const* picture;
    int x, y;  // the cell in the reel-items sheet; x < 0 for a sheet of its own
    unsigned maxShows;
    ReelPayCallback pay;
    // Null for the ordinary symbols; in kSymbols the two scatters are the ones that have it.
    ReelPayCallback featurePay;
    bool scatter;
    bool wild;
};

char const kReelItems[] = "graphics/reelitems.jpg";

// A row's index is the symbol's id, because InitializeReelSet adds the rows in order and uses the
// index for the bounds. Inserting or moving a row therefore renumbers the symbols after it. Cells
// in the shared sheet lie 135 apart across and 128 down, so (270, 256) is the third column of the
// third row.
SymbolSpec const kSymbols[] = {
    {kReelItems, 0, 0, 6, Symbol1Callback, nullptr, false, false},
    {kReelItems, 135, 0, 6, Symbol2Callback, nullptr, false, false},
    {kReelItems, 270, 0, 5, Symbol3Callback, nullptr, false, false},
    {kReelItems, 0, 128, 5, Symbol4Callback, nullptr, false, false},
    {kReelItems, 135, 128, 4, Symbol5Callback, nullptr, false, false},
    {"graphics/scatter.jpg", -1, 0, 2, Symbol6Callback, Symbol6FeatureCallback, true, false},
    {kReelItems, 270, 128, 4, Symbol7Callback, nullptr, false, false},
    {kReelItems, 0, 256, 4, Symbol8Callback, nullptr, false, false},
    {"graphics/wildcard.jpg", -1, 0, 4, Symbol9Callback, nullptr, false, true},
    {kReelItems, 135, 256, 3, Symbol10Callback, nullptr, false, false},
    {kReelItems, 270, 256, 3, Symbol11Callback, nullptr, false, false},
    {kReelItems, 0, 384, 3, Symbol12Callback, nullptr, false, false},
    {"graphics/butterfly.jpg", -1, 0, 2, ButterflyCallback, ButterflyFeatureCallback, true, false},
};

constexpr unsigned kSymbolWidth = 135;
constexpr unsigned kSymbolHeight = 128;

void SetBet(unsigned centsPerLine)
{
    // The bet is fixed while a feature runs; the click is dropped without a sound.
    if (FeatureActive)
        return;
    // The bet depends on the payline count at the time of the call. With 125 lines, 8 cents a line
    // makes 1000 cents, a bet of 10.00. Without a reel set the count is 0 and so is the bet.
    const unsigned lines = reelSet ? reelSet->GetPaylineCount() : 0;
    BetAmount[CurrentPlayerID] = float(lines * centsPerLine) * 0.01f;
    if (BetLabel)
        BetLabel->SetCaption(str::getFormatted("%.2f", double(BetAmount[CurrentPlayerID])).c_str());
    PlayGameSound("sounds/buttonpress.ogg");
}

// These globals outlive the screen's windows, so a round left unfinished on an earlier visit would
// otherwise carry over into this one.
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

void RegisterGameKeys()
{
    // The keys call the same functions as the buttons where both exist, so a spin started with the
    // space bar passes through SpinClick just as a mouse click does.
    struct Key {
        char key;
        void (*fn)();
    } const keys[] = {{' ', SpinClick},      {'1', Set2DMode}, {'2', Set3DMode}, {'3', SetSecond3DMode},
                      {'4', SetThird3DMode}, {'5', Set5Reels}, {'6', Set6Reels}, {'0', Set6x4},
                      {'U', ToggleUltraFastMode}};
    for (Key const& k : keys)
        RegisterKeyEvent(k.fn, k.key, 0, nullptr, false);
    RegisterKeyEvent(ReturnToMainMenu, kMainMenuKey, 0, nullptr, true);
}

// The label comes back without a parent. InitializeGameMenu gives it to the background, or
// DestroyScreenWindow deletes it if it never got one.
CTVLabel* MakeLabel(char const* name, unsigned size, int x, int y, unsigned w, unsigned h, bool money)
{
    auto* label = new CTVLabel("Text");
    label->SetWindowName(name);
    label->SetFont(VerdanaMed, size);
    label->SetColor(1, 1, 1, 1);
    label->SetBounds(x, y, w, h);
    label->SetCaptionAutoFormat(money);
    return label;
}

// The Set...Mode functions fill this by position, so the order of the fields matters to them.
struct ReelView {
    unsigned mode;
    float maxBend, minSize, border;
    bool mask;
    unsigned detail;
};

void ApplyReelView(ReelView const& view)
{
    // The mode is recorded before FollowReelView is called, and both happen even without a reel
    // set, so a view chosen early is not lost.
    CurrentReelMode = view.mode;
    FollowReelView();
    if (!reelSet)
        return;
    reelSet->SetBounds(53, 122, 695, 384);
    reelSet->SetMaxBend(view.maxBend);
    reelSet->SetMinSize(view.minSize);
    reelSet->SetBorderSize(view.border);
    // The mask is passed in every view, as null where there is none, so that one left by the
    // previous view does not stay on.
    reelSet->SetReelMask(view.mask ? CTVTexture::Get("graphics/reelmask.png") : nullptr);
    reelSet->SetSymbolDetail(view.detail);
}

// A window never adopted (no engine running) is not the window manager's to destroy.
template <class T>
void DestroyScreenWindow(T*& window)
{
    // The caller's pointer is cleared before the window goes, so code that runs during the
    // destruction finds null and not a dying window. If IsChild says no but the window has a
    // parent, only the pointer is cleared, as deleting it here would leave that parent with a dead
    // child.
    TWindow* w = window;
    window = nullptr;
    if (!w)
        return;
    if (IsChild(w))
        DestroyGameWindow(&w);
    else if (!w->GetParent())
        delete w;
}

}  // namespace

void ShowGameScreen()
{
    DisableMenuButterflies();
    StopMusic(GetMusic("music/menumusic.ogg"));
    // The background window is kept from the menu and given the game's picture, and it later
    // becomes the parent of the read-outs.
    if (IsChild(background)) {
        background->SetGraphic(CTVTexture::Get("graphics/gamebg.jpg"), 0, 0);
        background->SetBounds(0, 0, 800, 600);
    }
    DestroyMenuWindows();
    DestroyLoadingScreen();
    RegisterGameKeys();
    // The round is reset before anything is built because Bet10Click below would be refused if
    // FeatureActive were still set.
    ResetRoundForScreen();
    // The order of these calls matters: the menu step adopts what the two before it create, and
    // the paytable is given the reel set.
    LoadGameScreen();
    InitializeGameLabels();
    InitializeGameMenu();
    InitializeReelSet();
    InitializePaytable();
    InitializePaylineButtons();
    // A player without a bet gets the smallest one. This must follow InitializeReelSet, since
    // SetBet multiplies by the payline count and would leave the bet at 0. A bet already chosen is
    // kept.
    if (BetAmount[CurrentPlayerID] == 0)
        Bet10Click();
}

// The windows are only created here and have no parent until InitializeGameMenu adopts them.
void LoadGameScreen()
{
    ButtonsImage = new CTVImage(CTVTexture::Get("graphics/buttons.jpg"), 0, 90, true);
    ButtonsImage->SetWindowName("ButtonsImage");
    ButtonsImage->SetBounds(0, 510, 800, 90);
    for (ButtonSpec const& spec : kButtons) {
        auto* button = new CTVButton(nullptr);
        button->SetWindowName(spec.name);
        button->SetBoundsRect(int(spec.rect.left), int(spec.rect.top), int(spec.rect.right), int(spec.rect.bottom));
        button->SetonClick(spec.click);
        button->SetonMouseDown(spec.down);
        button->SetonMouseOver(spec.over);
        // Autoplay gets no release handler: its down handler has already picked the frame for the
        // new state, and that frame has to stay after the button is let go.
        if (spec.down != AutoplayButtonDown)
            button->SetonMouseUp(GameButtonUp);
        *spec.button = button;
    }
    autoplayButton->SetShortcutKey('A');
    spinButton->SetShortcutKey(char(TEvent::kEnter));
    spinButton->SetShortcutFlags(3);
    // Both gambles start disabled and stay so until SetGamblesEnabled turns them on.
    gambleButton->Disable();
    rouletteButton->Disable();
}

void InitializeGameLabels()
{
    BetLabel = MakeLabel("BetLabel", 20, 125, 57, 85, 22, true);
    BetLabel->SetCaption("10");
    WinningsCounter = new CTVCounter(true);
    WinningsCounter->SetWindowName("WinningsCounter");
    WinningsCounter->SetFont(VerdanaMed);
    WinningsCounter->SetFontSize(20);
    WinningsCounter->SetColor(1, 1, 1, 1);
    WinningsCounter->SetBounds(240, 57, 155, 22);
    WinningsCounter->SetAlignment(0);
    // The global must be assigned before ShowScore, which does nothing while it is null.
    ScoreLabel = MakeLabel("ScoreLabel", 20, 425, 57, 160, 22, true);
    ShowScore();
    // The empty bounds are placeholders; StyleFreeGamesLabel sets the real place and font from the
    // manifest, and it too needs the global assigned first.
    FreeGamesLabel = MakeLabel("FreeGamesLabel", 24, 0, 0, 0, 0, false);
    StyleFreeGamesLabel(false);
    FreeGamesLabel->SetAlignment(1);
    FreeGamesLabel->SetCaption("");
    PowerBetImage = new CTVImage(CTVTexture::Get("graphics/bg-powerbets.jpg"), 34, 0, false);
    PowerBetImage->SetWindowName("PowerBetImage");
    PowerBetImage->SetBounds(105, 15, 34, 35);
}

void InitializeGameMenu()
{
    AdoptChild(ButtonsImage, false, nullptr);
    for (ButtonSpec const& spec : kButtons)
        AdoptChild(*spec.button, false, nullptr);
    for (CTVWindow* readOut : {static_cast<CTVWindow*>(BetLabel), static_cast<CTVWindow*>(WinningsCounter),
                               static_cast<CTVWindow*>(ScoreLabel), static_cast<CTVWindow*>(FreeGamesLabel),
                               static_cast<CTVWindow*>(PowerBetImage)})
        if (background)
            background->AdoptChild(readOut, true);
    PowerBetImage->Disable();
    GameTimer = new CTVTimer;
    GameTimer->SetOnTickEvent(GameTimerTick);
    AdoptChild(GameTimer, false, nullptr);
}

void InitializeReelSet()
{
    auto* reels = new CTVReelSet;
    // The global is set early because Set2DMode, called at the end, reaches the reels through it.
    reelSet = reels;
    reels->SetWindowName("reelSet");
    AdoptChild(reels, true, nullptr);
    for (unsigned id = 0; id < sizeof kSymbols / sizeof kSymbols[0]; ++id) {
        SymbolSpec const& s = kSymbols[id];
        // A symbol with its own sheet passes its frame size to AddSymbol. One from the shared
        // sheet passes 0 and gets its cell from SetSymbolBounds afterwards, which needs the id to
        // equal the number of symbols added before it.
        const bool sheet = s.x >= 0;
        reels->AddSymbol(CTVTexture::Get(s.picture), sheet ? 0 : kSymbolWidth, sheet ? 0 : kSymbolHeight, s.maxShows,
                         s.pay, s.featurePay, s.scatter, s.wild, 1, nullptr, 0.25f);
        if (sheet)
            reels->SetSymbolBounds(id, float(s.x), float(s.y), kSymbolWidth, kSymbolHeight);
    }
    reels->SetReelMask(CTVTexture::Get("graphics/reelmask.png"));
    reels->SetReelSeparatorSize(2);
    // The flasher uses the cell at (135, 384) of the shared sheet, right after the last ordinary
    // symbol, so that cell is not free for a new one.
    reels->SetFlasher(CTVTexture::Get(kReelItems), 135, 384, kSymbolWidth, kSymbolHeight);
    reels->SetBouncebackSpeed(3);
    reels->SetPaylineUpdater(PaylineUpdater);
    const unsigned layout = reelCount[CurrentPlayerID];
    // The saved layout is turned into reels and rows: 5 gives 5 by 3, 6 gives 6 by 3, and 7 gives
    // 6 reels with 4 rows.
    reels->SetReelCount(layout <= 6 ? layout : 6);
    reels->SetVisibleSymbols(layout == 7 ? 4 : 3);
    reels->SetMaxBend(0);
    reels->SetSymbolDetail(4);
    reels->SetOnSpinEnd(PaylineCheck);
    reels->SetOnReelSpinEnd(OnReelSpinEnd);
    reels->SetOnReelLand(OnReelLand);
    reels->SetMinSize(1.0f);
    reels->BringToFront();
    reels->RandomizeReels();
    // This comes last and has the final word on the view: it removes the mask set above and
    // changes the symbol detail from 4 to 1.
    Set2DMode();
}

void InitializePaytable()
{
    Paytable = new CTVPaytable;
    Paytable->SetReelSet(reelSet);
    Paytable->SetFont(ArialSmall, 16, TColor32(255, 255, 0, 255));
    Paytable->SetSymbolSize(90, 86);
    Paytable->SetHotspot(325, 543, 475, 583);
    Paytable->SetOnClickEvent(RemovePaytable);
    Paytable->SetOnMouseOverEvent(ExitPaytableMouseOver);
    for (manifest::PaytableEntry const& s : manifest::kPaytableEntries)
        Paytable->SetSymbol(unsigned(s.symbol), s.at.x, s.at.y, s.animated, kTextRightOfSymbol);
    PaytableDialog = new CTVDialog(false);
    PaytableDialog->SetWindowName("PaytableDialog");
    // The dialog waits exactly one screen height above the visible area, ready to slide down.
    PaytableDialog->SetBounds(0, -600, 800, 600);
    PaytableDialog->SetPopupSpeed(35);
    PaytableDialog->SetMovingDirection(kDialogDown);
    // The fade and the slide end separately, so the same check hangs on both, and the picture goes
    // as soon as either finds the table hidden.
    PaytableDialog->SetOnFadeEnd(DropPaytablePicture);
    PaytableDialog->SetOnTransitionEnd(DropPaytablePicture);
    PaytableDialog->AdoptChild(Paytable, true);
    AdoptChild(PaytableDialog, true, nullptr);
    // The table itself stays enabled inside the dialog; showing and hiding is done by the dialog
    // alone.
    Paytable->Enable();
    PaytableDialog->Disable();
}

void DestroyGameScreen()
{
    DestroyControlTrails();
    DestroyPaytableTrail();
    DestroyScreenWindow(PaytableDialog);
    // The table is the dialog's child and goes with it, so its pointer is cleared and not
    // destroyed a second time.
    Paytable = nullptr;
    // The reel set goes through a plain window pointer, and the template clears only that copy.
    // The global is therefore cleared by hand, before the destruction.
    TWindow* reels = reelSet;
    reelSet = nullptr;
    DestroyScreenWindow(reels);
    for (ButtonSpec const& spec : kButtons)
        DestroyScreenWindow(*spec.button);
    DestroyScreenWindow(ButtonsImage);
    DestroyScreenWindow(leftPaylinePanel);
    DestroyScreenWindow(rightPaylinePanel);
    DestroyScreenWindow(GameTimer);
    // The loop works on the addresses of the pointers, so that the globals themselves end up null.
    for (CTVWindow** readOut : {(CTVWindow**)&BetLabel, (CTVWindow**)&WinningsCounter, (CTVWindow**)&ScoreLabel,
                                (CTVWindow**)&FreeGamesLabel, (CTVWindow**)&PowerBetImage})
        DestroyScreenWindow(*readOut);
}

// The arguments are cents per payline, not the whole bet. At 125 lines the five clicks give 10,
// 100, 200, 500 and 1000.
void Bet10Click() { SetBet(8); }
void Bet100Click() { SetBet(80); }
void Bet200Click() { SetBet(160); }
void Bet500Click() { SetBet(400); }
void Bet1000Click() { SetBet(800); }

// Spin and the bets are switched as a group, and the spin button's state also answers for the
// group: PaytableClick, AutoplayClick and SpinEnabled all read it.
void EnableButtons()
{
    for (CTVButton* button : {spinButton, bet10, bet100, bet1000, bet200, bet500})
        if (button)
            button->Enable();
}

void DisableButtons()
{
    for (CTVButton* button : {spinButton, bet10, bet100, bet1000, bet200, bet500})
        if (button)
            button->Disable();
}

void AutoplayClick()
{
    // The flag changes before SpinClick, so the spin it starts already runs with autoplay on. If
    // spin is disabled at that moment, only the flag changes; turning autoplay off starts nothing.
    AutoPlay = !AutoPlay;
    if (AutoPlay && spinButton && spinButton->IsEnabled())
        SpinClick();
}

void PaytableClick()
{
    if (!spinButton || !spinButton->IsEnabled() || !PaytableDialog)
        return;
    // The picture was dropped when the table last closed, so it has to be fetched again before the
    // slide begins.
    if (Paytable)
        Paytable->SetBackgroundImage(CTVTexture::Get("graphics/paytable.jpg"));
    // The dialog is put back above the screen each time, so that the slide starts from the same
    // place wherever the last one ended.
    PaytableDialog->SetBounds(0, -600, 800, 600);
    PaytableDialog->BringToFront();
    PaytableDialog->PopIn();
    PaytableDialog->FadeIn(1.0f);
    PlayGameSound("sounds/buttonpress.ogg");
}

void RemovePaytable()
{
    PlayGameSound("sounds/buttonpress.ogg");
    if (!PaytableDialog)
        return;
    // The picture is not released here because it is still visible while the table leaves;
    // DropPaytablePicture does that at the end.
    PaytableDialog->PopOut();
    PaytableDialog->FadeOut(0);
    DestroyPaytableTrail();
}

bool IsPaytableShown()
{
    return PaytableDialog && PaytableDialog->IsEnabled();
}

// The values follow the order of ReelView: mode, bend, smallest size, border, mask, detail. Of the
// four views, the second is the only one that bends the reels, by 50, and the third is the only
// one with a border, of 17.
void Set2DMode() { ApplyReelView({1, 0, 1.0f, 0, false, 1}); }
void Set3DMode() { ApplyReelView({2, 50, 0.92f, 0, false, 4}); }
void SetSecond3DMode() { ApplyReelView({3, 0, 0.935f, 17, true, 4}); }
void SetThird3DMode() { ApplyReelView({4, 0, 1.0f, 0, true, 1}); }

void ShowScore()
{
    if (ScoreLabel)
        ScoreLabel->SetCaption(str::getFormatted("%.2f", Score[CurrentPlayerID]).c_str());
}

bool SpinEnabled()
{
    return spinButton && spinButton->IsEnabled();
}

void SetGamblesEnabled(bool on)
{
    for (CTVButton* button : {gambleButton, rouletteButton})
        if (button && on)
            button->Enable();
        else if (button)
            button->Disable();
}

bool GamblesEnabled()
{
    // Only one button is asked, which holds for both as long as they are switched together through
    // SetGamblesEnabled.
    return gambleButton && gambleButton->IsEnabled();
}

void SetMeterTarget(float value, float speed)
{
    if (WinningsCounter)
        WinningsCounter->SetTargetValue(value, speed);
}

void SetMeterCurrent(float value)
{
    if (WinningsCounter)
        WinningsCounter->SetCurrentValue(value);
}

float MeterCurrent()
{
    // Without a counter the meter reads 0, so callers can ask before the screen is built or after
    // it is gone.
    return WinningsCounter ? WinningsCounter->GetCurrentValue() : 0;
}

float MeterTarget()
{
    return WinningsCounter ? WinningsCounter->GetTargetValue() : 0;
}

void SetFreeGamesCaption(str const& text)
{
    if (FreeGamesLabel)
        FreeGamesLabel->SetCaption(text.c_str());
}

void StyleFreeGamesLabel(bool tip)
{
    if (!FreeGamesLabel)
        return;
    manifest::Rect const& r = tip ? manifest::kFreeGamesTipRect : manifest::kFreeGamesCountRect;
    FreeGamesLabel->SetFont(VerdanaMed, tip ? 20 : 24);
    FreeGamesLabel->SetBounds(r.left, r.top, unsigned(r.Width()), unsigned(r.Height()));
}

char const* FreeGamesCaption()
{
    // Without a label this gives an empty string and not null, so the result can be compared at
    // once.
    return FreeGamesLabel ? FreeGamesLabel->GetCaption() : "";
}

void SetButtonsFrame(unsigned frame)
{
    if (ButtonsImage)
        ButtonsImage->SetCurrentFrame(float(frame));
}

unsigned ButtonsFrame()
{
    return ButtonsImage ? unsigned(ButtonsImage->GetCurrentFrame()) : 0;
}
