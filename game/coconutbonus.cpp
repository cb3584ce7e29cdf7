// The coconut bonus: the player backs one of three climbing monkeys; coconuts knock them back.
#include "game/coconutbonus.h"

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "Torvane/runtime/soundid.h"
#include "Torvane/runtime/tiledialog.h"
#include "core/random.h"
#include "game/assetmanifest.h"
#include "game/butterflybonus.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/spin.h"
#include "game/tutorial.h"
#include "platform/platform.h"

// Runs the race of the coconut bonus from its opening to the games it pays. Control passes along
// callbacks: the end of the dialog's pop-in shows the help card, removing that card arms autoplay,
// and a pick or autoplay calls StartMonkeys, which registers UpdateMonkeys as a repeating event.
// Its ticks drop coconuts and move the monkeys until one is at the top; then the win card appears,
// and closing it leads to CloseCoconutFeature and the game timer. The steps share the globals
// below, and stored windows are tested with IsChild where a callback may find them gone.
CTVTileDialog* CoconutDialog = nullptr;
CTVImage* ClimbButtons = nullptr;
CTVImage* Monkey1 = nullptr;
CTVImage* Monkey2 = nullptr;
CTVImage* Monkey3 = nullptr;
// Window y of each monkey, so a smaller value is higher up the palm: climbing subtracts and a hit
// adds.
float MonkeyHeight[kMonkeys] = {408, 408, 408};
// Tree m owns the eight slots from m * 8 on, here and in CoconutsFalling; coconut 3 of tree 2 is
// at index 19.
CTVImage* Coconuts[kMonkeys * kCoconutsPerTree];
// Stays true after a coconut has hit or left the screen; disabling its window is what ends the
// fall.
bool CoconutsFalling[kMonkeys * kCoconutsPerTree];
uint8_t CoconutsFell[kMonkeys];
// Timer value at the tree's latest drop, 0 before the first.
uint32_t LastFallenCoconut[kMonkeys];
uint8_t SelectedMonkey = 0;
CTVImage* MonkeyArrow = nullptr;
CTVDialog* CFHelp = nullptr;
CTVDialog* CFWin = nullptr;
unsigned ChatterID = 0;

namespace {

CTVFireworks* M1Fireworks = nullptr;
CTVFireworks* M2Fireworks = nullptr;
CTVFireworks* M3Fireworks = nullptr;
CTVFireworks* HelpFireworks = nullptr;

constexpr float kRestHeight = float(manifest::kMonkeyRestY);
constexpr float kTopHeight = float(manifest::kMonkeyTopY);
// One fewer than the eight coconuts of a tree, so at least one never falls.
constexpr uint8_t kMostFallingPerTree = 7;

// The array is rebuilt on each call because the globals get new windows whenever the bonus opens.
// Gives null when the monkey's window is gone, which callers check.
CTVImage* MonkeyWindow(unsigned m)
{
    CTVImage* const monkeys[kMonkeys] = {Monkey1, Monkey2, Monkey3};
    return IsChild(monkeys[m]) ? monkeys[m] : nullptr;
}

CTVImage* NewImage(char const* name, unsigned frameWidth, unsigned frameHeight, bool interactive)
{
    return new CTVImage(CTVTexture::Get(name), frameWidth, frameHeight, interactive);
}

// A card that slides down from above the screen to stop at y.
CTVDialog* DropCard(int x, int width, int height, float stopAt)
{
    // The card is returned adopted and modal but still empty; the caller fills it and calls PopIn.
    auto* card = new CTVDialog(true);
    card->SetBounds(x, -height, unsigned(width), unsigned(height));
    card->SetMovingDirection(kDialogDown);
    card->SetPopupSpeed(24);
    card->SetTargetCoordinate(stopAt);
    AdoptChild(card, true, nullptr);
    card->SetModal(true);
    return card;
}

// Refills one tree and clears its drop count and time, so nothing carries over from an earlier
// bonus.
void HangCoconuts(unsigned m)
{
    CoconutsFell[m] = 0;
    LastFallenCoconut[m] = 0;
    for (unsigned k = 0; k < kCoconutsPerTree; ++k) {
        const unsigned i = m * kCoconutsPerTree + k;
        auto* coconut = NewImage("graphics/coconuts.png", 45, 45, true);
        coconut->SetBounds(int(manifest::kCoconutPositions[k].x + manifest::kCoconutTreeOffsets[m]),
                           manifest::kCoconutPositions[k].y, 45, 45);
        coconut->SetCurrentFrame(4 * MachineRandUnit());
        AdoptChild(coconut, true, CoconutDialog);
        Coconuts[i] = coconut;
        CoconutsFalling[i] = false;
    }
}

// One tick of one coconut: it may come loose, and a falling one moves 5 pixels down. Disabled ones
// are passed over.
void StepCoconut(unsigned m, unsigned k)
{
    const unsigned i = m * kCoconutsPerTree + k;
    CTVImage* coconut = IsChild(Coconuts[i]) ? Coconuts[i] : nullptr;
    if (!coconut || !coconut->IsEnabled())
        return;
    const uint32_t now = TPlatform::Timer();
    // The draw comes last, so no random number is used up while the tree is at its limit or still
    // waiting. The unsigned difference stays right when the timer wraps.
    if (!CoconutsFalling[i] && CoconutsFell[m] < kMostFallingPerTree && now - LastFallenCoconut[m] > 500 &&
        RandIndex(MachineRand(), 400) == 0) {
        PlayGameSound("sounds/cocopop.ogg");
        CoconutsFalling[i] = true;
        ++CoconutsFell[m];
        LastFallenCoconut[m] = now;
    }
    if (!CoconutsFalling[i])
        return;
    const TPoint at = coconut->GetWindowPos();
    const int y = at.y + 5;
    if (y >= 600) {
        coconut->Disable();
        return;
    }
    coconut->SetWindowPos(at.x, y);
    // Only the first four of a tree can hit. With the monkey at 300, a coconut moving from 245 to
    // 250 gives 250 + 50 = 300, so the monkey goes down to 320; disabling the coconut keeps it
    // from hitting again on the next tick.
    if (k < 4 && float(y + 50) >= MonkeyHeight[m]) {
        PlayGameSound("sounds/coconuthit.ogg");
        MonkeyHeight[m] += 20;
        coconut->Disable();
    }
}

// Counts coconuts still at the exact y where HangCoconuts put them. A drop moves in the same tick
// it starts, so a falling or spent one is not counted.
unsigned CoconutsLeft(unsigned m)
{
    unsigned left = 0;
    for (unsigned k = 0; k < kCoconutsPerTree; ++k) {
        CTVImage* coconut = Coconuts[m * kCoconutsPerTree + k];
        if (IsChild(coconut) && coconut->GetWindowPos().y == manifest::kCoconutPositions[k].y)
            ++left;
    }
    return left;
}

// The arrow is 60 high, so its lower edge meets the top of the backed monkey's window.
void PlaceArrow()
{
    if (IsChild(MonkeyArrow))
        MonkeyArrow->SetWindowPos(manifest::kMonkeyClimbX[SelectedMonkey], int(MonkeyHeight[SelectedMonkey] - 60));
}

void ShowCoconutResult()
{
    // Must come off first: the winner stays at the top, so another tick would open a second card.
    UnregisterGlobalEvent(UpdateMonkeys);
    for (unsigned m = 0; m < kMonkeys; ++m)
        if (CTVImage* monkey = MonkeyWindow(m)) {
            monkey->SetAnimation(false, false, true);
            monkey->SetCurrentFrame(0);
        }
    CFWin = DropCard(150, 500, 450, 75);
    const unsigned place = CoconutPlace(MonkeyHeight, SelectedMonkey);
    const unsigned left = CoconutsLeft(SelectedMonkey);
    const unsigned won = CoconutGamesWon(place, left);
    char const* const pictures[kMonkeys] = {"graphics/coconutspinsdialog.jpg", "graphics/coconutsecond.jpg",
                                            "graphics/coconutthird.jpg"};
    auto* content = NewImage(pictures[place], 0, 0, true);
    content->SetBounds(0, 0, 500, 450);
    AdoptChild(content, true, CFWin);
    // Frame 0 stands for one coconut, so five left show frame 4 and go with 50 games. With none
    // left, the unsigned left - 1 would wrap.
    if (place == 0 && left > 0) {
        auto* count = NewImage("graphics/coconutspincount.jpg", 128, 150, false);
        count->SetBounds(204, 125, 128, 150);
        count->SetCurrentFrame(float(left - 1));
        AdoptChild(count, true, content);
    }
    // In an active feature the win is added: 4 remaining and 10 won make a target of 14. Otherwise
    // it becomes the whole count.
    if (FeatureActive)
        TargetSpins = int32_t(RemainingSpins + float(won));
    else
        RemainingSpins = float(won);
    content->AddHotspot(TRect(0, 0, 500, 450), HideCoconutWin, nullptr, nullptr);
    CFWin->PopIn();
    CFWin->FadeBackground(1.0f, 0.5f, 0.025f);
    // The closing timer starts only once the card has arrived; a click may close it sooner.
    CFWin->SetOnTransitionEnd(SetExpiration);
}

void StartMusicOfFeature()
{
    if (playFeatureMusic[CurrentPlayerID])
        PlayMusic(GetMusic("music/featuremusic.ogg"), 0, true, true);
}

}  // namespace

// First means that no height is smaller than the backed one's. Heights 100, 150 and 200 give
// places 0, 1 and 2; with 100, 200 and 200 both lower monkeys are last. Three equal heights pass
// both tests and count as first, because that result is read first.
unsigned CoconutPlace(float const heights[kMonkeys], unsigned backed)
{
    const float h = heights[backed];
    bool first = true, last = true;
    for (unsigned m = 0; m < kMonkeys; ++m) {
        first = first && h <= heights[m];
        last = last && h >= heights[m];
    }
    return first ? 0 : last ? 2 : 1;
}

// place indexes the table unchecked, so it must be 0 to 2 as CoconutPlace returns it. With three
// coconuts left the places pay 30, 10 and 5.
unsigned CoconutGamesWon(unsigned place, unsigned coconutsLeft)
{
    const unsigned games[kMonkeys] = {10 * coconutsLeft, 10, 5};
    return games[place];
}

// Does nothing without a living parent. trail refers to the caller's own pointer, so sparks over
// one button do not hold back those of another.
void StartHoverSparks(CTVFireworks*& trail, TWindow* parent, char const* pathFile)
{
    if (IsChild(trail) || !IsChild(parent))
        return;
    trail = new CTVFireworks;
    AdoptChild(trail, true, parent);
    auto* path = new CTVShape;
    path->LoadFromFile(pathFile);
    trail->GeneratePathFollower(TVec2(0, 0), 15, sparksGraphic, path, TColor(1, 0.5f, 0, 1));
}

void ActivateCoconutFeature()
{
    if (!FeatureActive) {
        StopAllMusic();
        StartMusicOfFeature();
    }
    PlayGameSound("sounds/bell.ogg");
    // Gives up its modal hold before the new dialog takes one. The butterfly window stays until
    // ShowCoconutHelp destroys it after the pop-in.
    if (IsChild(ButterflyDialog))
        ButterflyDialog->SetModal(false);

    CoconutDialog = new CTVTileDialog;
    CoconutDialog->SetBounds(0, 0, 800, 600);
    CoconutDialog->SetTileDirection(TileDirection(RandIndex(MachineRand(), 8)));
    AdoptChild(NewImage("graphics/coconutfeaturebg.jpg", 0, 0, true), true, CoconutDialog);

    ClimbButtons = NewImage("graphics/climbbuttons.jpg", 0, 0, true);
    ClimbButtons->SetBounds(manifest::kClimbButtonsAt.x, manifest::kClimbButtonsAt.y, 720, 90);
    // Both tables are in monkey order, so button m backs monkey m.
    void (*const clicks[kMonkeys])() = {SelectMonkey1, SelectMonkey2, SelectMonkey3};
    void (*const hovers[kMonkeys])(TPoint const&) = {SelectMonkey1MouseOver, SelectMonkey2MouseOver,
                                                     SelectMonkey3MouseOver};
    for (unsigned m = 0; m < kMonkeys; ++m) {
        manifest::Rect const& r = manifest::kClimbButtons[m];
        ClimbButtons->AddHotspot(TRect(r.left, r.top, r.right, r.bottom), clicks[m], hovers[m], nullptr);
    }
    AdoptChild(ClimbButtons, true, CoconutDialog);

    CTVImage** monkeys[kMonkeys] = {&Monkey1, &Monkey2, &Monkey3};
    for (unsigned m = 0; m < kMonkeys; ++m) {
        *monkeys[m] = NewImage("graphics/monkeyclimbs.png", 120, 135, true);
        (*monkeys[m])->SetBounds(manifest::kMonkeyClimbX[m], manifest::kMonkeyRestY, 120, 135);
        AdoptChild(*monkeys[m], true, CoconutDialog);
        MonkeyHeight[m] = kRestHeight;
    }
    for (unsigned m = 0; m < kMonkeys; ++m)
        HangCoconuts(m);

    AdoptChild(CoconutDialog, true, nullptr);
    CoconutDialog->SetModal(true);
    CoconutDialog->PopIn(1.0f);
    CoconutDialog->SetOnTransitionEnd(ShowCoconutHelp);
    ChatterID = playGeneralSounds[CurrentPlayerID]
                    ? PlaySoundFX(GetSound("sounds/chatter.ogg"), 0, true, true, true, nullptr)
                    : 0;
}

// The card goes by a click on its close area or by its timer, and both ways lead to
// RemoveCoconutHelp.
void ShowCoconutHelp()
{
    DestroyGameWindow(&ButterflyDialog);
    CFHelp = DropCard(175, 450, 500, 50);
    auto* content = NewImage("graphics/cfhelp.jpg", 0, 0, true);
    content->SetBounds(0, 0, 450, 500);
    manifest::Rect const& close = manifest::kHelpCardClose;
    content->AddHotspot(TRect(close.left, close.top, close.right, close.bottom), RemoveCoconutHelp,
                        RemoveHelpMouseOver, nullptr);
    AdoptChild(content, true, CFHelp);
    CFHelp->FadeBackground(1.0f, 0.5f, 0.025f);
    CFHelp->PopIn();
    CFHelp->SetAutoExpireInterval(3000);
    CFHelp->SetOnTimerExpire(RemoveCoconutHelp);
}

void RemoveCoconutHelp()
{
    if (IsChild(CFHelp)) {
        CFHelp->FadeBackground(0.5f, 1.0f, 0.025f);
        // After a click the timer is still pending and must not call this again while the card
        // pops out.
        CFHelp->SetOnTimerExpire(nullptr);
        CFHelp->SetAutoDelete(true);
        CFHelp->PopOut();
    }
    // Removed before it is added, so that it is registered just once. Resetting the activity timer
    // gives the player the full delay from here on.
    UnregisterGlobalEvent(CheckCoconutAutoplay);
    RegisterGlobalEvent(CheckCoconutAutoplay, 16, true);
    ResetActivityTimer();
}

void SelectMonkey1()
{
    // Stored before the call, since StartMonkeys places the arrow by it.
    SelectedMonkey = 0;
    StartMonkeys();
}

void SelectMonkey2()
{
    SelectedMonkey = 1;
    StartMonkeys();
}

void SelectMonkey3()
{
    SelectedMonkey = 2;
    StartMonkeys();
}

// Polled until the idle time reaches the delay, then backs a random monkey as a click would.
void CheckCoconutAutoplay()
{
    if (int64_t(GetTimeSinceLastActivity()) < FeatureAutoplayDelayMs())
        return;
    SelectedMonkey = uint8_t(RandIndex(MachineRand(), kMonkeys));
    StartMonkeys();
}

void StartMonkeys()
{
    // Left registered, autoplay could change the backed monkey and restart the climb in the middle
    // of the race.
    UnregisterGlobalEvent(CheckCoconutAutoplay);
    if (!IsChild(CoconutDialog))
        return;
    for (unsigned m = 0; m < kMonkeys; ++m) {
        MonkeyHeight[m] = kRestHeight;
        if (CTVImage* monkey = MonkeyWindow(m))
            monkey->SetAnimation(true, true, true);
    }
    // The pick is final once the climb has begun.
    if (IsChild(ClimbButtons))
        ClimbButtons->Disable();
    UnregisterGlobalEvent(UpdateMonkeys);
    RegisterGlobalEvent(UpdateMonkeys, 16, true);
    MonkeyArrow = NewImage("graphics/arrow.png", 60, 60, true);
    MonkeyArrow->SetAnimation(true, true, true);
    AdoptChild(MonkeyArrow, true, CoconutDialog);
    MonkeyArrow->SetWindowSize(60, 60);
    PlaceArrow();
}

void UpdateMonkeys()
{
    if (!IsChild(CoconutDialog)) {
        UnregisterGlobalEvent(UpdateMonkeys);
        return;
    }
    // The exact comparison works because the clamp below assigns kTopHeight itself. Testing before
    // the coconuts move means that a monkey which reached the top last tick cannot be knocked down
    // before the result.
    for (float height : MonkeyHeight)
        if (height == kTopHeight) {
            ShowCoconutResult();
            return;
        }
    for (unsigned m = 0; m < kMonkeys; ++m)
        for (unsigned k = 0; k < kCoconutsPerTree; ++k)
            StepCoconut(m, k);
    for (unsigned m = 0; m < kMonkeys; ++m) {
        // All three move before the next test, so two can reach the top in the same tick and tie.
        MonkeyHeight[m] -= MachineRandUnit();
        if (MonkeyHeight[m] < kTopHeight)
            MonkeyHeight[m] = kTopHeight;
        if (CTVImage* monkey = MonkeyWindow(m))
            monkey->SetWindowPos(manifest::kMonkeyClimbX[m], int(MonkeyHeight[m]));
    }
    PlaceArrow();
}

void SetExpiration()
{
    if (IsChild(CFWin)) {
        // Cleared so that the pop-out does not end up here again.
        CFWin->SetOnTransitionEnd(nullptr);
        CFWin->SetAutoExpireInterval(2000);
        CFWin->SetOnTimerExpire(HideCoconutWin);
    }
}

void HideCoconutWin()
{
    if (!IsChild(CFWin))
        return;
    CFWin->SetOnTimerExpire(nullptr);
    CFWin->FadeBackground(0.5f, 1.0f, 0.025f);
    CFWin->SetAutoDelete(true);
    // Also replaces SetExpiration when a click comes before the card has settled.
    CFWin->SetOnTransitionEnd(CloseCoconutFeature);
    CFWin->PopOut();
    // The card deletes itself after popping out, so the pointer is dropped now.
    CFWin = nullptr;
}

void CloseCoconutFeature()
{
    if (!FeatureActive)
        StopAllMusic();
    else
        StartMusicOfFeature();
    // The game timer starts either way: after the pop-out, or at once if the dialog is already
    // gone.
    if (IsChild(CoconutDialog)) {
        CoconutDialog->SetOnTransitionEnd(ActivateTheGameTimer);
        CoconutDialog->PopOut(1.0f);
    } else {
        ActivateTheGameTimer();
    }
    // Outside a feature the games just won have yet to be started; inside one they are already in
    // TargetSpins.
    if (!FeatureActive)
        ActivateFeature = CoconutGames = true;
    StopSound(ChatterID);
    ChatterID = 0;
}

void SelectMonkey1MouseOver(TPoint const&) { StartHoverSparks(M1Fireworks, CoconutDialog, "resources/pickmonkey1.path"); }
void SelectMonkey2MouseOver(TPoint const&) { StartHoverSparks(M2Fireworks, CoconutDialog, "resources/pickmonkey2.path"); }
void SelectMonkey3MouseOver(TPoint const&) { StartHoverSparks(M3Fireworks, CoconutDialog, "resources/pickmonkey3.path"); }
void RemoveHelpMouseOver(TPoint const&) { StartHoverSparks(HelpFireworks, CFHelp, "resources/exitcoconuthelp.path"); }

// Shows the opening scene for the tutorial. The callback is cleared after the call that sets it,
// so neither the help card nor autoplay follows.
void TriggerStaticCoconut()
{
    ActivateCoconutFeature();
    CoconutDialog->SetOnTransitionEnd(nullptr);
    BringTutorialToFront();
}
