// The jackpot bonus: boulders land in three rows, then roll while the player steers a monkey down
// past them to the bottom edge; crates on the way slow the boulders, add time or multiply the jackpot.
#include "game/jackpotbonus.h"

#include <cstdio>

#include "Torvane/machine/ctvcounter.h"
#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/globalevents.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/keyevents.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/soundid.h"
#include "core/random.h"
#include "game/assetmanifest.h"
#include "game/butterflybonus.h"
#include "game/coconutbonus.h"
#include "game/features.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/spin.h"
#include "game/tutorial.h"

// Runs the bonus as a chain of callbacks. An announcement card leads to ActivateJackpotFeature,
// which builds the screen; the last boulder to land brings up the help card, and closing that
// starts the race. Two repeating 16 ms events then share the positions, clock and multipliers
// below: one moves the monkey and the clock, the other moves boulders and tests for contact.
// Reaching the bottom pays the jackpot, while a hit or an empty clock pays nothing, and both ends
// leave through RemoveJackpotFeature. Windows can go at any stage, so most uses of the global
// pointers pass through Live first.
CTVSlicedDialog* JackpotDialog = nullptr;
CTVImage* JackpotBack = nullptr;
CTVImage* JackpotFrame = nullptr;
CTVLabel* AmountLabel = nullptr;
CTVLabel* JackpotTimerLabel = nullptr;
CTVImage* JackpotMonkey = nullptr;
TVec2 MonkeyPosition;
bool moveUp, moveDown, moveLeft, moveRight;
CTVImage* Boulders[kBoulders];
// The left edge of each boulder, kept as float because a step of 0.75 pixels would be lost in
// whole window coordinates.
float BoulderPositions[kBoulders];
uint8_t currentBoulder = 0;
CTVImage* Crates[kCrates];
// 0 while a crate has given no prize, 1 when its prize appears, then 16 more per tick as a clock
// in milliseconds.
float CratesTurned[kCrates];
float BoulderSpeedMultiplier = 1;
// Milliseconds left of the slow-down; at zero or below the boulders are back to normal speed.
float BonusTime = 0;
float JackpotMultiplier = 1;
int32_t TimeLeft = 35000;
CTVDialog* JackpotHelp = nullptr;
CTVCounter* WonAmount = nullptr;

namespace {

CTVFireworks* HelpFireworks = nullptr;
unsigned RocksID = 0;

// The collision boxes are left, top, right and bottom measured from the picture's corner, and
// smaller than the picture. The monkey's covers 38 by 28 pixels low in its 90 by 90 frame, so a
// boulder may overlap the upper body without a hit.
const TRect MonkeyCollision(25, 54, 63, 82);
const TRect BoulderCollision(20, 15, 62, 62);
const TRect CrateCollision(15, 15, 40, 40);

constexpr float kMonkeyStep = 0.7f;
constexpr float kMonkeyLeftmost = -6, kMonkeyRightmost = 724;
constexpr float kMonkeyTop = 30, kMonkeyBottom = 485;
constexpr int kBoulderColumnsX[5] = {45, 205, 365, 525, 685};
constexpr int kBoulderFlightStartY[3] = {-1650, -1000, 1300};
constexpr int kCrateColumnsX[4] = {75, 275, 475, 675};
constexpr float kCrateShowMs = 5000;
constexpr int32_t kRaceMs = 35000;

// The jackpot multiplier's effect, shown and paid.
double JackpotWon()
{
    return JungleJackpot * double(JackpotMultiplier);
}

float Unit()
{
    return MachineRandUnit();
}

bool LowBitSet()
{
    return (MachineRand() & 1) != 0;
}

CTVImage* NewImage(char const* name, unsigned frameWidth, unsigned frameHeight, bool interactive)
{
    return new CTVImage(CTVTexture::Get(name), frameWidth, frameHeight, interactive);
}

// Passes the pointer on only while its window is still in the window tree, and gives null
// otherwise. The globals are not cleared when their windows go, so a non-null pointer alone proves
// nothing.
template <class T>
T* Live(T* window)
{
    return IsChild(window) ? window : nullptr;
}

// A card sliding down from above; adopted by parent (the root when null).
CTVDialog* DropCard(int x, int y, unsigned w, unsigned h, float stopAt, TWindow* parent)
{
    auto* card = new CTVDialog(true);
    card->SetBounds(x, y, w, h);
    card->SetMovingDirection(kDialogDown);
    card->SetPopupSpeed(24);
    card->SetTargetCoordinate(stopAt);
    AdoptChild(card, true, parent);
    return card;
}

// The won or lost card over the screen, closing after expiry ms (0: not yet).
void ShowEndCard(int x, unsigned w, unsigned h, float stopAt, char const* image, unsigned expiry)
{
    JackpotHelp = DropCard(x, -int(h), w, h, stopAt, nullptr);
    auto* picture = NewImage(image, 0, 0, true);
    picture->SetBounds(0, 0, w, h);
    AdoptChild(picture, true, JackpotHelp);
    // The game screen gives up being modal before the card takes that role, so the two do not hold
    // it together.
    if (Live(JackpotDialog))
        JackpotDialog->SetModal(false);
    JackpotHelp->SetModal(true);
    JackpotHelp->PopIn();
    JackpotHelp->FadeBackground(1.0f, 0.5f, 0.025f);
    JackpotHelp->SetAutoExpireInterval(expiry);
    JackpotHelp->SetOnTimerExpire(RemoveJackpotFeature);
    JackpotHelp->SetAutoDelete(true);
}

void ShowAmount()
{
    if (!Live(AmountLabel))
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", JackpotWon());
    AmountLabel->SetCaption(text);
}

// Whole seconds, with the rest cut off: 35000 shows 35, 14999 shows 14, and the last 999 ms show
// 0.
void ShowTimeLeft(int32_t ms)
{
    if (!Live(JackpotTimerLabel))
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%d seconds", int(ms / 1000));
    JackpotTimerLabel->SetCaption(text);
}

// Removes both race events together; every way out of the race uses it, and so does the start, to
// clear leftovers.
void StopRace()
{
    UnregisterGlobalEvent(UpdateJackpotTimer);
    UnregisterGlobalEvent(UpdateBoulders);
}

// Moves a collision box to a picture's position. The sum is cut to an integer, not the position:
// at x 355.7 the monkey's box runs from 380 to 418.
TRect Box(TRect const& collision, float x, float y)
{
    return TRect(int(collision.left + x), int(collision.top + y), int(x + collision.right), int(y + collision.bottom));
}

void BuildCrates()
{
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned j = 0; j < 4; ++j) {
            const unsigned i = r * 4 + j;
            auto* crate = NewImage("graphics/crate.jpg", 50, 60, false);
            const float base = float(kCrateColumnsX[j]);
            // Up to 75 pixels either way from a column, with columns 200 apart. The first crate,
            // 50 wide, reaches at most 200, which is the leftmost start of the second, so
            // neighbours do not overlap.
            const int x = LowBitSet() ? int(base - 75 * Unit()) : int(base + 75 * Unit());
            crate->SetBounds(x, manifest::kCrateRowsY[r], 50, 60);
            CratesTurned[i] = 0;
            AdoptChild(crate, true, JackpotDialog);
            Crates[i] = crate;
            // About one crate in four is disabled; StepCrate passes over it, so it stays shut
            // however often the monkey touches it.
            if (RandIndex(MachineRand(), 4) == 0)
                crate->Disable();
        }
}

void BuildBoulders()
{
    currentBoulder = 0;
    std::shared_ptr<CTVTexture> sheet = CTVTexture::Get("graphics/boulder.png");
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned j = 0; j < 5; ++j) {
            const unsigned i = r * 5 + j;
            auto* boulder = new CTVImage(sheet, 70, 70, false);
            // Shifts a boulder by at most 39 pixels. With columns 160 apart and boulders 70 wide,
            // the first ends at 154 or less and the second begins at 166 or more, so a gap always
            // remains.
            int d = int(RandIndex(MachineRand(), 40));
            if (LowBitSet())
                d = -d;
            const int x = kBoulderColumnsX[j] + d;
            const int y = manifest::kBoulderRowsY[r];
            // Here the rectangles hold x, y, width and height. A boulder shrinks from 700 to 70
            // pixels, and the start x spreads the flights out from the middle: x 365 begins at 50,
            // keeping its centre at 400, while x 45 begins at -3150. The durations run 60, 70 and
            // so on up to 200 in index order, so boulders land in the order OnBoulderLand counts
            // them.
            boulder->SetScaling(TRect(10 * x - 3600, kBoulderFlightStartY[r], 700, 700), TRect(x, y, 70, 70),
                                float(60 + 50 * r + 10 * j));
            // One flying sound per boulder, 250 ms apart across all rows: the first row ends at
            // 1250, the second starts at 1500 and the last sound comes at 3750.
            if (playGeneralSounds[CurrentPlayerID])
                RegisterGlobalEvent(PlayBoulderFlySound, int(250 + 1250 * r + 250 * j), false);
            // The race starts from the landing place, so the boulders begin to roll without a
            // jump.
            BoulderPositions[i] = float(x);
            // A random first frame keeps the boulders from turning in step.
            boulder->SetCurrentFrame(Unit() * float(boulder->GetAnimation()->GetPatternCount()));
            boulder->SetOnTransformationEnd(OnBoulderLand);
            boulder->SetAnimationSpeed(0.175f);
            AdoptChild(boulder, true, JackpotDialog);
            Boulders[i] = boulder;
        }
}

// Pressing sets a direction flag and releasing clears it, so holding the button keeps the monkey
// moving.
void AddSteeringButton(manifest::Steer key, void (*down)(TPoint const&, bool), void (*up)(TPoint const&, bool))
{
    manifest::Rect const& r = manifest::kJackpotSteering[int(key)];
    auto* button = new CTVButton(nullptr);
    AdoptChild(button, true, JackpotDialog);
    button->SetBounds(r.left, r.top, unsigned(r.Width()), unsigned(r.Height()));
    button->SetonMouseDown(down);
    button->SetonMouseUp(up);
}

// Arrow key codes of the engine's key events.
constexpr char kKeyUp = 30, kKeyDown = 31, kKeyLeft = 28, kKeyRight = 29;

void AddControls()
{
    AddSteeringButton(manifest::Steer::kUp, MoveMonkeyUp, StopMonkeyUp);
    AddSteeringButton(manifest::Steer::kDown, MoveMonkeyDown, StopMonkeyDown);
    AddSteeringButton(manifest::Steer::kLeft, MoveMonkeyLeft, StopMonkeyLeft);
    AddSteeringButton(manifest::Steer::kRight, MoveMonkeyRight, StopMonkeyRight);
    // Registered with a modifier no key event carries: the on-screen arrows start a move, a key
    // never does, and its release ends one.
    RegisterKeyEvent(UpKeyDown, kKeyUp, 8, nullptr, true);
    RegisterKeyEvent(DownKeyDown, kKeyDown, 8, nullptr, true);
    RegisterKeyEvent(LeftKeyDown, kKeyLeft, 8, nullptr, true);
    RegisterKeyEvent(RightKeyDown, kKeyRight, 8, nullptr, true);
    RegisterKeyEvent(UpKeyRelease, kKeyUp, 0, nullptr, false);
    RegisterKeyEvent(DownKeyRelease, kKeyDown, 0, nullptr, false);
    RegisterKeyEvent(LeftKeyRelease, kKeyLeft, 0, nullptr, false);
    RegisterKeyEvent(RightKeyRelease, kKeyRight, 0, nullptr, false);
}

// Runs once all boulders are down. Each row of crates takes its depth from the last boulder of the
// same row, then the monkey comes to the front, and the frame last so that it covers them all.
void SortDepths()
{
    for (unsigned r = 0; r < 2; ++r)
        for (int j = 3; j >= 0; --j)
            if (CTVImage* crate = Live(Crates[r * 4 + unsigned(j)]))
                crate->SetWindowDepth(Boulders[r * 5 + 4]);
    if (Live(JackpotMonkey))
        JackpotMonkey->BringToFront();
    if (Live(JackpotFrame))
        JackpotFrame->BringToFront();
}

// The card closes by its hotspot or when its time runs out, so the bonus goes on even if nobody
// clicks.
void ShowJackpotHelp()
{
    JackpotHelp = DropCard(175, -500, 450, 500, 50, JackpotDialog);
    auto* content = NewImage("graphics/jackpothelp.jpg", 0, 0, true);
    manifest::Rect const& close = manifest::kHelpCardClose;
    content->AddHotspot(TRect(close.left, close.top, close.right, close.bottom), RemoveJackpotHelp,
                        JackpotHelpMouseOver, nullptr);
    AdoptChild(content, true, JackpotHelp);
    JackpotHelp->PopIn();
    JackpotHelp->FadeBackground(1.0f, 0.5f, 0.025f);
    const int64_t delay = FeatureAutoplayDelayMs();
    // The delay is 64-bit and the interval is not; a larger value is held at the unsigned maximum,
    // where a plain cast would wrap to a much shorter time.
    JackpotHelp->SetAutoExpireInterval(unsigned(delay > 0xFFFFFFFFll ? 0xFFFFFFFFll : delay));
    JackpotHelp->SetOnTimerExpire(RemoveJackpotHelp);
}

// The axes are independent, so a diagonal moves a full step on both, and opposite flags cancel out
// away from the borders. Every limit is assigned exactly rather than overshot: from 484.6 a step
// down would give 485.3 and is set to 485. UpdateJackpotTimer compares with that bottom value for
// equality, so the clamp must stay.
void MoveMonkey()
{
    if (moveLeft && MonkeyPosition.x - kMonkeyStep >= kMonkeyLeftmost)
        MonkeyPosition.x -= kMonkeyStep;
    else if (moveLeft)
        MonkeyPosition.x = kMonkeyLeftmost;
    if (moveRight)
        MonkeyPosition.x = MonkeyPosition.x + kMonkeyStep > kMonkeyRightmost ? kMonkeyRightmost
                                                                            : MonkeyPosition.x + kMonkeyStep;
    if (moveUp)
        MonkeyPosition.y = MonkeyPosition.y - kMonkeyStep < kMonkeyTop ? kMonkeyTop : MonkeyPosition.y - kMonkeyStep;
    if (moveDown)
        MonkeyPosition.y = MonkeyPosition.y + kMonkeyStep > kMonkeyBottom ? kMonkeyBottom
                                                                         : MonkeyPosition.y + kMonkeyStep;
}

// Picks the window whose depth the monkey takes from how far down it stands, so it passes
// correctly between the rows. The lowest band is tested first, because y 400 also exceeds 240 and
// 100; y 300 ends at the second row of crates. If that window is gone, the depth stays as it was.
void PlaceMonkeyDepth()
{
    TWindow* behind = Live(AmountLabel);
    if (MonkeyPosition.y > 395)
        behind = Live(Boulders[14]);
    else if (MonkeyPosition.y > 240)
        behind = Live(Crates[7]);
    else if (MonkeyPosition.y > 100)
        behind = Live(Crates[3]);
    if (behind)
        JackpotMonkey->SetWindowDepth(behind);
}

// Losing changes neither Winnings nor JungleJackpot, so the jackpot keeps its value.
void LoseJackpot(char const* image)
{
    StopRace();
    ShowJackpotEndDialog(image);
}

// A crate touched by the monkey opens; one whose prize has shown for long enough fades away.
void StepCrate(unsigned i, TRect const& monkey)
{
    CTVImage* crate = Live(Crates[i]);
    // A crate that is already fading has an alpha other than 1 and is left out, so its fade is not
    // started again.
    if (!crate || !crate->IsEnabled() || crate->GetAlpha() != 1)
        return;
    // The count starts at 1, so after 313 ticks it stands at 5009 and passes the 5000 limit, about
    // five seconds after the prize appeared.
    if (CratesTurned[i] != 0) {
        CratesTurned[i] += 16;
        if (CratesTurned[i] >= kCrateShowMs) {
            crate->FadeOut(0.025f, true);
            return;
        }
    }
    const TPoint at = crate->GetWindowPos();
    // Frame 0 is the closed crate, so one that has begun to open no longer reacts to touch.
    if (BoxesTouch(Box(CrateCollision, float(at.x), float(at.y)), monkey) && crate->GetCurrentFrame() == 0) {
        crate->SetAnimationSpeed(0.5f);
        crate->SetAnimation(true, false, true);
        crate->SetOnAnimationEnd(ShowCrateBonus);
    }
}

// The random index chooses both the frame of the prize picture and the function here, so this
// order must match the frames in the sheet.
void (*const kCratePrizes[4])() = {AwardBouldersSlow, AwardExtraTime, AwardJackpotDoubled, AwardJackpotTripled};

void StartFeatureMusic()
{
    if (FeatureActive && playFeatureMusic[CurrentPlayerID])
        PlayMusic(GetMusic("music/featuremusic.ogg"), 0, true, true);
}

}  // namespace

// Edges count as contact: a box ending at 100 touches one that starts at 100.
bool BoxesTouch(TRect const& a, TRect const& b)
{
    return a.left <= b.right && b.bottom >= a.top && b.left <= a.right && a.bottom >= b.top;
}

// The card is as large as the 800 by 600 screen and waits one width to the left before sliding in;
// the 500 by 450 picture is centred in it. After two seconds the timer hands over to
// HideJackpotAwarded.
void ActivateJackpotAwarded()
{
    auto* card = new CTVDialog(true);
    card->SetBounds(-800, 0, 800, 600);
    card->SetMovingDirection(kDialogRight);
    card->SetPopupSpeed(36);
    card->SetTargetCoordinate(0);
    auto* picture = NewImage("graphics/jackpotstart.jpg", 0, 0, true);
    picture->SetBounds(150, 75, 500, 450);
    AdoptChild(picture, true, card);
    AdoptChild(card, true, nullptr);
    card->SetModal(true);
    card->PopIn();
    card->FadeBackground(1.0f, 0.5f, 0.025f);
    card->SetAutoDelete(true);
    card->SetAutoExpireInterval(2000);
    card->SetOnTimerExpire(HideJackpotAwarded);
    StopAllMusic();
    PlayMusic(GetMusic("music/menumusic.ogg"), 0, true, true);
}

void HideJackpotAwarded()
{
    // The flag must be off before the feature is built, or there would be no controls and no race.
    ShowTutorial = false;
    RegisterGlobalEvent(ActivateJackpotFeature, 300, false);
}

void ActivateJackpotFeature()
{
    // The butterfly screen only stops being modal here; it is destroyed once the last boulder has
    // landed.
    if (IsChild(ButterflyDialog))
        ButterflyDialog->SetModal(false);
    JackpotDialog = new CTVSlicedDialog;
    AdoptChild(JackpotDialog, true, nullptr);
    JackpotDialog->SetModal(true);
    JackpotDialog->SetSliceDirection(SliceDirection(4));
    WonAmount = nullptr;
    // The flags are global, so a direction held at the end of an earlier bonus would otherwise
    // move the monkey at once.
    moveUp = moveDown = moveLeft = moveRight = false;

    JackpotBack = NewImage("graphics/jackpotbg.jpg", 0, 0, true);
    AmountLabel = new CTVLabel("Text");
    AmountLabel->SetCaptionAutoFormat(true);
    AmountLabel->SetAlignment(5);
    AmountLabel->SetBounds(585, 40, 138, 46);
    AmountLabel->SetFont(VerdanaMed, 20);
    JackpotTimerLabel = new CTVLabel("");
    JackpotTimerLabel->SetFont(VerdanaMed, 20);
    JackpotTimerLabel->SetAlignment(5);
    JackpotTimerLabel->SetBounds(60, 547, 98, 24);
    JackpotMonkey = NewImage("graphics/walkingshadow.png", 90, 90, true);
    JackpotMonkey->SetBounds(355, 30, 90, 90);
    JackpotMonkey->SetAnimationSpeed(0.55f);
    MonkeyPosition = TVec2(355, 30);
    JackpotFrame = NewImage("graphics/menuframe.png", 0, 0, false);

    AdoptChild(JackpotBack, true, JackpotDialog);
    AdoptChild(AmountLabel, true, JackpotDialog);
    AdoptChild(JackpotTimerLabel, true, JackpotDialog);
    // Must come before ShowAmount, which multiplies by it; an earlier bonus may have left 2, 3 or
    // more.
    JackpotMultiplier = 1;
    ShowAmount();
    // The clock the race will start from, so the count-down begins where the label stood.
    ShowTimeLeft(kRaceMs);
    BuildCrates();
    AdoptChild(JackpotMonkey, true, JackpotDialog);
    AdoptChild(JackpotFrame, true, JackpotDialog);
    BuildBoulders();
    if (!ShowTutorial)
        AddControls();
    JackpotDialog->PopIn(0.333f, false, true);
}

void PlayBoulderFlySound()
{
    PlayGameSound("sounds/jackpot-boulder-flying.ogg");
}

// Called once per boulder without saying which one, so currentBoulder stands for the boulder that
// has just landed and also tells when all are down.
void OnBoulderLand()
{
    PlayGameSound("sounds/jackpot-boulder-lands.ogg");
    if (!Live(JackpotDialog) || currentBoulder >= kBoulders)
        return;
    if (CTVImage* boulder = Live(Boulders[currentBoulder])) {
        auto* dust = new CTVFireworks;
        AdoptChild(dust, true, JackpotDialog);
        // Half of the 70-pixel picture is added to both coordinates, so the dust bursts from the
        // boulder's centre.
        const TPoint at = boulder->GetWindowPos();
        CTVEmitter* sand = dust->GenerateExplosion(TVec2(float(at.x + 35), float(at.y + 35)), 50,
                                                   CTVTexture::Get("graphics/sandstorm.png"));
        sand->mParticleSpin = 0.5f;
        sand->mColor = TColor(0.35f, 0.21f, 0.18f, 1);
        sand->SetParticleColorVariation(0, 0, 0, 0);
        sand->mParticleSpeed = 1;
        sand->mParticleLife = 1000;
        sand->SetParticleSizeIncrease(2.5f);
        sand->SetMaxParticles(10);
        sand->mEmitCount = 10;
        sand->mOneShot = true;
        sand->mLife = sand->mLifeLeft = 50000;
        if (Live(JackpotBack))
            dust->SetWindowDepth(JackpotBack);
    }
    // Ends here until the last boulder is down. In the tutorial it ends here even then, so the
    // finished screen stands still with no help card or race.
    if (++currentBoulder < kBoulders || ShowTutorial)
        return;
    DestroyGameWindow(&ButterflyDialog);
    SortDepths();
    ShowJackpotHelp();
}

void RemoveJackpotHelp()
{
    if (CTVDialog* help = Live(JackpotHelp)) {
        // Both the click and the timer lead here; clearing the timer keeps it from firing again
        // while the card slides out.
        help->SetOnTimerExpire(nullptr);
        help->SetAutoExpireInterval(0);
        help->FadeBackground(0.5f, 1.0f, 0.025f);
        help->SetAutoDelete(true);
        // The race waits for the end of this movement, so no time is lost while the card still
        // hides the boulders.
        help->SetOnTransitionEnd(StartGameplay);
        help->PopOut();
    }
}

void StartGameplay()
{
    if (!Live(JackpotDialog))
        return;
    for (CTVImage* boulder : Boulders)
        if (Live(boulder))
            boulder->SetAnimation(true, true, false);
    BoulderSpeedMultiplier = 1;
    JackpotMultiplier = 1;
    TimeLeft = kRaceMs;
    // Old registrations go first, so neither event can run twice per tick and double the speed.
    StopRace();
    RegisterGlobalEvent(UpdateJackpotTimer, 16, true);
    RegisterGlobalEvent(UpdateBoulders, 16, true);
    ResetActivityTimer();
    const bool sounds = playGeneralSounds[CurrentPlayerID];
    // The chatter is started as a sound and the rolling rocks as music, so each must later be
    // stopped by the matching call. With sounds off both ids are 0.
    ChatterID = sounds ? PlaySoundFX(GetSound("sounds/chatter.ogg"), 0, true, true, true, nullptr) : 0;
    RocksID = sounds ? PlayMusic(GetMusic("sounds/rock.ogg"), 0, true, true) : 0;
}

void UpdateJackpotTimer()
{
    if (!Live(JackpotMonkey)) {
        StopRace();
        return;
    }
    const bool moving = moveUp || moveDown || moveLeft || moveRight;
    // The animation is touched only when moving starts or stops; setting it on every tick would
    // disturb the walk.
    if (moving != JackpotMonkey->IsAnimating())
        JackpotMonkey->SetAnimation(moving, true, false);
    MoveMonkey();
    JackpotMonkey->SetWindowPos(int(MonkeyPosition.x), int(MonkeyPosition.y));
    PlaceMonkeyDepth();
    // Set to 3000, this lasts 188 ticks: after 187 there are 8 ms left, and the next tick brings
    // the speed back to 1.
    if (BonusTime > 0) {
        BonusTime -= 16;
        if (BonusTime <= 0)
            BoulderSpeedMultiplier = 1;
    }
    // Tested before the clock is lowered, so a monkey arriving on the very last tick still wins.
    // The race stops at once, but the won card waits for the cheering animation to end.
    if (MonkeyPosition.y == kMonkeyBottom) {
        JackpotMonkey->SetGraphic(CTVTexture::Get("graphics/winshadow.png"), 90, 90);
        JackpotMonkey->SetCurrentFrame(0);
        JackpotMonkey->SetAnimationSpeed(0.55f);
        JackpotMonkey->SetAnimation(true, false, true);
        JackpotMonkey->SetOnAnimationEnd(ShowJackpotWon);
        StopRace();
        return;
    }
    // The clock counts ticks of 16 ms, not measured time. From 35000, 2187 ticks leave 8 and the
    // next one ends the race; the value is set to 0 so the label below does not show less.
    TimeLeft -= 16;
    if (TimeLeft < 1) {
        TimeLeft = 0;
        LoseJackpot("graphics/jackpotlosttime.png");
    }
    ShowAmount();
    ShowTimeLeft(TimeLeft);
}

void UpdateBoulders()
{
    const TRect monkey = Box(MonkeyCollision, MonkeyPosition.x, MonkeyPosition.y);
    // Below 15 seconds the boulders run half as fast again. Extra time can undo this: 14000 plus
    // 5000 is 19000, and the factor is 1 again.
    const float f = TimeLeft < 15000 ? 1.5f : 1.0f;
    for (unsigned i = 0; i < kBoulders; ++i) {
        // The normal step is 0.75 pixels per tick, 1.125 in the final phase and 0.375 after one
        // slow-down at full time.
        BoulderPositions[i] += f * (BoulderSpeedMultiplier * 0.75f);
        // A boulder past the right side returns on the left, further out the faster it goes: at
        // -70 normally and at -105 in the final phase.
        if (BoulderPositions[i] > 835)
            BoulderPositions[i] = f * (BoulderSpeedMultiplier * -70);
        const int y = manifest::kBoulderRowsY[i / 5];
        if (CTVImage* boulder = Live(Boulders[i]))
            boulder->SetWindowPos(int(BoulderPositions[i]), y);
        const TRect box(int(BoulderCollision.left + BoulderPositions[i]), y + BoulderCollision.top,
                        int(BoulderPositions[i] + BoulderCollision.right), y + BoulderCollision.bottom);
        if (BoxesTouch(box, monkey)) {
            LoseJackpot("graphics/jackpotlostkilled.png");
            // Leaves at the first hit, so a second boulder cannot open another card and no crate
            // opens after the loss.
            return;
        }
    }
    for (unsigned i = 0; i < kCrates; ++i)
        StepCrate(i, monkey);
}

// The animation's end does not name its crate, so all are searched for enabled ones that have left
// frame 0 and given no prize.
void ShowCrateBonus()
{
    for (unsigned i = 0; i < kCrates; ++i) {
        CTVImage* crate = Live(Crates[i]);
        if (!crate || !crate->IsEnabled() || CratesTurned[i] != 0 || crate->GetCurrentFrame() == 0)
            continue;
        PlayGameSound("sounds/jchime.ogg");
        // Marks the crate as served, so the next call passes over it, and starts the clock that
        // StepCrate advances.
        CratesTurned[i] = 1;
        std::shared_ptr<CTVTexture> prizes = CTVTexture::Get("graphics/jackpotbonuses.png");
        auto* prize = new CTVImage(prizes, 125, 0, false);
        AdoptChild(prize, true, crate);
        // Coordinates count from the crate, the prize's parent. The final 125 by 90 picture at
        // -37, -15 has its centre near 25, 30, the middle of the 50 by 60 crate.
        prize->SetScaling(TRect(19, 6, 12, 9), TRect(-37, -15, 125, 90), 30);
        prize->SetRotation(0, 720, 24);
        const unsigned k = RandIndex(MachineRand(), 4);
        prize->SetCurrentFrame(float(k));
        // The award takes effect only when the prize has finished growing, not at the touch.
        prize->SetOnTransformationEnd(kCratePrizes[k]);
    }
}

// A second slow-down during the first halves the speed again, to a quarter, but restarts the 3000
// ms instead of adding to them. Both end together when the multiplier returns to 1.
void AwardBouldersSlow()
{
    BoulderSpeedMultiplier *= 0.5f;
    BonusTime = 3000;
}

// There is no upper limit: with 34000 left the clock goes to 39000, above its starting value.
void AwardExtraTime()
{
    TimeLeft += 5000;
}

// Prizes multiply each other: a doubling and a tripling turn a jackpot of 10000 into 60000.
void AwardJackpotDoubled()
{
    JackpotMultiplier *= 2;
}

void AwardJackpotTripled()
{
    JackpotMultiplier *= 3;
}

void ShowJackpotWon()
{
    for (char key : {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}) {
        UnregisterKeyEvent(key, true);
        UnregisterKeyEvent(key, false);
    }
    if (Live(JackpotMonkey))
        JackpotMonkey->SetOnAnimationEnd(nullptr);
    // No expiry yet; the card stays until the counter reaches the won amount and
    // PrepareRemoveJackpotFeature sets one.
    ShowEndCard(150, 500, 450, 75, "graphics/jackpotwon.jpg", 0);
    JackpotHelp->SetOnTransitionEnd(GenerateGlow);
    PlayGameSound("sounds/mwon.ogg");
}

// Runs when the won card has arrived. Besides the glow and the counter it makes the payment, so it
// must run only once per win.
void GenerateGlow()
{
    CTVDialog* card = Live(JackpotHelp);
    if (!card)
        return;
    auto* glow = new CTVFireworks;
    CTVEmitter* dust = glow->GenerateFire(TVec2(0, 0), TVec2(124, 340), TVec2(368, 340), 128,
                                          CTVTexture::Get("graphics/sandstorm.png"));
    dust->mParticleLife = 500;
    dust->SetMaxParticles(50);
    dust->mEmitCount = 20;
    dust->mColor = TColor(0.35f, 0.21f, 0.18f, 1);
    dust->SetParticleColorVariation(0, 0, 0, 0);
    dust->SetParticleSizeIncrease(1.5f);
    dust->mParticleSpeed = 2;
    dust->mOneShot = true;

    WonAmount = new CTVCounter(true);
    WonAmount->SetFont(VerdanaBig);
    WonAmount->SetFontSize(40);
    WonAmount->SetAlignment(5);
    WonAmount->SetBounds(119, 269, 260, 86);
    WonAmount->SetTargetValue(float(JackpotWon()), 9);
    WonAmount->SetOnTargetReached(PrepareRemoveJackpotFeature);
    AdoptChild(WonAmount, true, card);
    AdoptChild(glow, true, card);
    // The counter's target and this payment both read the jackpot, so they have to come before the
    // reset to 10000 below.
    Winnings += float(WholeCents(JackpotWon()));
    JungleJackpot = 10000;
    // The card moves again when it leaves; without this the end of that movement would call
    // GenerateGlow again and pay a second time.
    card->SetOnTransitionEnd(nullptr);
}

void PrepareRemoveJackpotFeature()
{
    if (CTVDialog* card = Live(JackpotHelp))
        card->SetAutoExpireInterval(2000);
}

void ShowJackpotEndDialog(char const* image)
{
    StopRace();
    ShowEndCard(130, 540, 480, 0, image, 1600);
}

// The common end of a won and a lost bonus. The card leaves upwards, the screen closes, and
// control returns to the main game.
void RemoveJackpotFeature()
{
    if (CTVDialog* card = Live(JackpotHelp)) {
        card->SetOnTimerExpire(nullptr);
        card->SetTargetCoordinate(0);
        card->SetMovingDirection(kDialogUp);
        card->FadeBackground(0.5f, 1.0f, 0.025f);
        card->PopOut();
    }
    if (CTVSlicedDialog* screen = Live(JackpotDialog)) {
        // The game timer waits for the screen's release; if the screen is already gone it is
        // started directly, so the main game goes on either way.
        screen->SetOnRelease(ActivateTheGameTimer);
        screen->PopOut(0.333f, false, true);
    } else {
        ActivateTheGameTimer();
    }
    // Cleared while the screen is still closing, so from here on the bonus counts as over for
    // HurryJackpotCounter.
    JackpotDialog = nullptr;
    WonAmount = nullptr;
    StopSound(ChatterID);
    StopMusic(RocksID);
    ChatterID = RocksID = 0;
    // Must come before StartFeatureMusic, or it would silence the music just started.
    StopAllMusic();
    StartFeatureMusic();
}

void TriggerStaticJackpot()
{
    // Set first, because building the screen and landing the boulders both read it to leave out
    // the controls and the race.
    ShowTutorial = true;
    ActivateJackpotFeature();
    BringTutorialToFront();
}

void JackpotHelpMouseOver(TPoint const&)
{
    StartHoverSparks(HelpFireworks, JackpotHelp, "resources/exitcoconuthelp.path");
}

// These handlers only set or clear flags, shared by buttons and keys; the monkey itself moves in
// UpdateJackpotTimer.
void MoveMonkeyUp(TPoint const&, bool) { moveUp = true; }
void MoveMonkeyDown(TPoint const&, bool) { moveDown = true; }
void MoveMonkeyLeft(TPoint const&, bool) { moveLeft = true; }
void MoveMonkeyRight(TPoint const&, bool) { moveRight = true; }
void StopMonkeyUp(TPoint const&, bool) { moveUp = false; }
void StopMonkeyDown(TPoint const&, bool) { moveDown = false; }
void StopMonkeyLeft(TPoint const&, bool) { moveLeft = false; }
void StopMonkeyRight(TPoint const&, bool) { moveRight = false; }
void UpKeyDown() { moveUp = true; }
void DownKeyDown() { moveDown = true; }
void LeftKeyDown() { moveLeft = true; }
void RightKeyDown() { moveRight = true; }
void UpKeyRelease() { moveUp = false; }
void DownKeyRelease() { moveDown = false; }
void LeftKeyRelease() { moveLeft = false; }
void RightKeyRelease() { moveRight = false; }

// A spin request while the won amount counts: it jumps to its end.
bool HurryJackpotCounter()
{
    // False tells the caller that there was no count to hurry and the request is still open.
    if (!Live(JackpotDialog) || !Live(WonAmount))
        return false;
    const float target = WonAmount->GetTargetValue();
    // Stops one short of the target and counts the rest in a single step, so the counter still
    // arrives by itself and its target callback can start the closing delay. For 10000 it jumps to
    // 9999 first.
    WonAmount->SetCurrentValue(target - 1);
    WonAmount->SetTargetValue(target, 1);
    return true;
}
