// The options screen and the bank: the rules behind its buttons, arrows and layout boxes.
#include "game/options.h"

#include "Torvane/machine/doubleupmodel.h"
#include "Torvane/machine/roulettemodel.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvbutton.h"
#include "Torvane/runtime/ctvcheckbox.h"
#include "Torvane/runtime/ctvdialog.h"
#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvslider.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/shape.h"
#include "Torvane/runtime/soundid.h"
#include "game/gamble.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestrings.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/spin.h"
#include "game/windowpointers.h"
// Score and bank together keep their sum. With a bet of 5, kept is 50: a score of 500 sends 450 to
// the bank, while a score of 20 adds -30 to it, and both end with a score of 50. The bank may go
// below zero this way.
void BankMyWins(double& score, double& bank, double bet)
{
    // Taken from the bet before either balance changes; the transfer below must still see the old
    // score, so score is overwritten last.
    const double kept = 10 * bet;
    bank += score - kept;
    score = kept;
}

void Borrow100(double& score, double& bank)
{
    score += 100;
    bank -= 100;
}

// Unlike the two functions above, this does not carry anything over: whatever stood in the score
// or the bank, a debt included, is overwritten.
void ResetBank(double& score, double& bank)
{
    bank = 0;
    score = 2000;
}

// 3599 becomes 3600 and 3600 stays. A stored value above the top, say 5000, comes down to 3600
// instead of growing.
unsigned RaiseFeatureTimer(unsigned seconds)
{
    return seconds < kMaxFeatureTimerInterval ? seconds + 1 : kMaxFeatureTimerInterval;
}

unsigned LowerFeatureTimer(unsigned seconds)
{
    // A value above the top is brought to the top first and not lowered further: 5000 gives 3600,
    // and only the next click gives 3599.
    if (seconds > kMaxFeatureTimerInterval)
        return kMaxFeatureTimerInterval;
    // The test for 0 is needed because the value is unsigned: 0 - 1 would wrap to a huge delay.
    return seconds > 0 ? seconds - 1 : 0;
}

str FeatureTimerCaption(str const& before, unsigned seconds, str const& after)
{
    return str::getFormatted("%s %u %s", before.c_str(), seconds, after.c_str());
}

// The three layout boxes act as one choice, so unchecking the playing layout's box has to yield
// another layout, not none.
unsigned LayoutAfterClick(unsigned box, bool checked)
{
    if (checked)
        return box;
    return box == kFiveReels ? kSixReels : kFiveReels;
}

namespace {

// Defined in the second unnamed namespace further down, which is the same namespace within this
// source file; the click handlers in between need them declared here.
void ShowLayoutChecks();
void ShowDisplayChecks();
void ShowUltrafastCheck();
void ShowFeatureTimer();

char const kButtonSound[] = "sounds/buttonpress.ogg";
char const kFeatureMusic[] = "music/featuremusic.ogg";

// The double-up and the roulette play their own sounds; with sound effects off they get none.
void GiveGambleSounds(bool on)
{
    // With sounds off, GetSound is not called at all and each slot is handed ~0u as its sound id.
    auto sound = [on](char const* name) { return on ? GetSound(name) : ~0u; };
    if (DoubleUpModel* doubleUp = GambleDoubleUp())
        doubleUp->SetSounds(sound("sounds/doubleupwon.ogg"), sound("sounds/doubleuplost.ogg"), sound(kButtonSound),
                            sound("sounds/chip15.ogg"));
    if (RouletteModel* roulette = GambleRoulette())
        roulette->SetRouletteSounds(sound("sounds/roulettestart.ogg"), sound("sounds/rouletteend.ogg"),
                                    sound(kButtonSound));
}

// False when there is no reel set, so on the menu a layout click is not turned away.
bool ReelsSpinning()
{
    return reelSet && reelSet->Running();
}

// A new layout on the reel set, with fresh strips; the paylines follow its reel count.
void LayOutReels(unsigned reels, unsigned rows)
{
    if (!reelSet)
        return;
    // Cleared before the reel count changes, so the old layout's payline count is not carried into
    // the new one.
    validPaylineCount = 0;
    reelSet->SetReelCount(reels);
    reelSet->SetVisibleSymbols(rows);
    reelSet->RandomizeReels();
}

void SelectLayout(unsigned layout)
{
    // The clicked box has already turned: it goes back to the layout that plays.
    if (ReelsSpinning()) {
        // reelCount has not been written yet, so redrawing the boxes from it undoes the click's
        // visible change.
        ShowLayoutChecks();
        return;
    }
    // The setter has to run before the layout is stored below: Set6x4 returns at once when
    // reelCount already holds kSixByFour, so storing first would leave the reels as they were.
    if (layout == kFiveReels)
        Set5Reels();
    else if (layout == kSixReels)
        Set6Reels();
    else
        Set6x4();
    // Without a reel set (on the menu) the next game starts with the stored layout.
    reelCount[CurrentPlayerID] = layout;
    // The setters redraw the boxes only when they go through. This call covers their early
    // returns, such as Set6x4 with 6x4 already stored.
    ShowLayoutChecks();
}

// The argument serves both as the stored layout and as the reel count, which works because
// kFiveReels is 5 and kSixReels is 6. kSixByFour is 7, a code and not a number of reels, so it
// must not be passed here. Without a reel set the layout is still stored and LayOutReels does
// nothing.
void SetThreeRowLayout(unsigned reels)
{
    if (ReelsSpinning() || FeatureActive)
        return;
    reelCount[CurrentPlayerID] = reels;
    LayOutReels(reels, 3);
    ShowLayoutChecks();
}

}  // namespace

void PlayGeneralSoundsClick(bool checked)
{
    playGeneralSounds[CurrentPlayerID] = checked;
    // The gamble models hold sound ids of their own, so storing the option alone would not change
    // what they play.
    GiveGambleSounds(checked);
}

void PlayWinMusicClick(bool checked)
{
    playWinMusic[CurrentPlayerID] = checked;
}

void PlayFeatureMusicClick(bool checked)
{
    playFeatureMusic[CurrentPlayerID] = checked;
    // Switching off stops the track at once. Switching on starts it only in the middle of a
    // feature with GameType 0 or 1; otherwise only the option changes.
    if (!checked)
        StopMusic(GetMusic(kFeatureMusic));
    else if (FeatureActive && GameType <= 1)
        PlayMusic(kFeatureMusic, 0, true, true);
}

void PlayVoiceoversClick(bool checked)
{
    playVoiceovers[CurrentPlayerID] = checked;
}

// Only stores the option; the reel set is not touched here, whereas ToggleUltraFastMode also
// terminates it when switching on.
void PlayUltrafastClick(bool checked)
{
    ultraFastMode[CurrentPlayerID] = checked;
}

void PlayFullScreenClick(bool checked)
{
    fullScreen[CurrentPlayerID] = checked;
    SetFullScreen(checked);
    // Full screen and windowed are two boxes over one option, so a click on either has to turn the
    // other as well.
    ShowDisplayChecks();
}

void PlayWindowedClick(bool checked)
{
    // Unchecking the windowed box passes true on, so it switches to full screen; there is no state
    // with neither.
    PlayFullScreenClick(!checked);
}

void WinCounterOnClick(bool checked)
{
    winCounterOn[CurrentPlayerID] = checked;
}

void AutoplayOffAfterFeatureClick(bool checked)
{
    autoplayOffAfterFeature[CurrentPlayerID] = checked;
}

void Play5ReelClick(bool checked)
{
    SelectLayout(LayoutAfterClick(kFiveReels, checked));
}

void Play6ReelClick(bool checked)
{
    SelectLayout(LayoutAfterClick(kSixReels, checked));
}

void Play6x4Click(bool checked)
{
    SelectLayout(LayoutAfterClick(kSixByFour, checked));
}

void MusicVolumeOnClick(unsigned position)
{
    musicVolume[CurrentPlayerID] = int32_t(position);
    // The volume is handed over on the slider's own scale of 0 to 100, not as a fraction of 1.
    SetMusicVolume(float(position));
}

void SoundVolumeOnClick(unsigned position)
{
    soundVolume[CurrentPlayerID] = int32_t(position);
    SetSoundVolume(float(position));
}

void OptionsUpArrowClick()
{
    PlayGameSound(kButtonSound);
    // Stored before ShowFeatureTimer runs, because the caption is built from the stored interval
    // and not from an argument.
    FeatureTimerInterval[CurrentPlayerID] = RaiseFeatureTimer(FeatureTimerInterval[CurrentPlayerID]);
    ShowFeatureTimer();
}

void OptionsDownArrowClick()
{
    PlayGameSound(kButtonSound);
    FeatureTimerInterval[CurrentPlayerID] = LowerFeatureTimer(FeatureTimerInterval[CurrentPlayerID]);
    ShowFeatureTimer();
}

void BankMyWinsClick()
{
    // Score and bank go in by reference and change in place; the bet is only read. ShowScore comes
    // after, so that it finds the new balance.
    BankMyWins(Score[CurrentPlayerID], BankBalance[CurrentPlayerID], BetAmount[CurrentPlayerID]);
    PlayGameSound(kButtonSound);
    ShowScore();
}

void Borrow100Click()
{
    PlayGameSound("sounds/borrowcash.ogg");
    Borrow100(Score[CurrentPlayerID], BankBalance[CurrentPlayerID]);
    ShowScore();
}

void ResetBankClick()
{
    PlayGameSound(kButtonSound);
    ResetBank(Score[CurrentPlayerID], BankBalance[CurrentPlayerID]);
    ShowScore();
}

void Set5Reels()
{
    SetThreeRowLayout(kFiveReels);
}

void Set6Reels()
{
    SetThreeRowLayout(kSixReels);
}

void Set6x4()
{
    // The round's whole-reel wild was made as tall as three rows: the layout keeps until it ends.
    if (reelCount[CurrentPlayerID] == kSixByFour || FeatureActive)
        return;
    reelCount[CurrentPlayerID] = kSixByFour;
    // The overlays go before the reels are laid out again with a different number of rows.
    if (reelSet)
        reelSet->DeleteAllOverlays();
    // The reel count is written out as 6 because kSixByFour, being 7, names the layout and not its
    // reels.
    LayOutReels(6, 4);
    ShowLayoutChecks();
}

void ToggleUltraFastMode()
{
    // A reference into the current player's options, so the flip is stored without a further
    // write.
    bool& on = ultraFastMode[CurrentPlayerID];
    on = !on;
    if (on && reelSet)
        reelSet->Terminate();
    ShowUltrafastCheck();
}

namespace {

// Cleared as soon as closing starts, while the dialog is still on its way out. The box, slider and
// label pointers below are not cleared then, so code that may run with the screen closed has to
// ask OptionsShown before using them.
CTVDialog* OptionsScreen;
CTVCheckBox* PlayGeneralSounds;
CTVCheckBox* PlayWinMusic;
CTVCheckBox* PlayFeatureMusic;
CTVCheckBox* PlayVoiceovers;
CTVCheckBox* PlayUltrafast;
CTVCheckBox* PlayFullscreen;
CTVCheckBox* PlayWindowed;
CTVCheckBox* WinCounterOn;
CTVCheckBox* AutoplayOffAfterFeature;
CTVCheckBox* Play5Reel;
CTVCheckBox* Play6Reel;
CTVCheckBox* Play6x4;
CTVSlider* MusicVolume;
CTVSlider* SoundVolume;
CTVLabel* FeatureTimer;
// One trail for each button with a mouse-over effect; AddTrail fills them on the first hover, not
// when the screen is built.
CTVFireworks* CloseOptionsFireworks;
CTVFireworks* BankMyWinsFireworks;
CTVFireworks* Borrow100Fireworks;
CTVFireworks* ResetBankFireworks;

// Needs OptionsScreen to be set, as do the other Add helpers. The label is a key for GameString,
// not the text itself, and the position is relative to the dialog.
CTVLabel* AddLabel(char const* label, int x, int y, unsigned w, unsigned h, unsigned alignment)
{
    auto* caption = new CTVLabel(GameString(label).c_str());
    caption->SetFont(OptionsFont, 18);
    caption->SetAlignment(alignment);
    caption->SetBounds(x, y, w, h);
    OptionsScreen->AdoptChild(caption, true);
    return caption;
}

// The handler is a plain function pointer without arguments, so a lambda passed here cannot
// capture its box. That is why the boxes are kept in namespace-level pointers, through which the
// handlers read the new state. A null label leaves the box without a caption.
CTVCheckBox* AddCheckBox(char const* label, int x, int y, void (*click)())
{
    auto* box = new CTVCheckBox;
    box->SetCheckBoxImage(CTVTexture::Get("graphics/optionscheckbox.png"), 14, 14, 0, 0, 0, 0);
    box->SetFont(OptionsFont);
    box->SetFontSize(18);
    box->SetTextOffset(6, 0);
    if (label)
        box->SetCaption(GameString(label).c_str());
    box->SetBounds(x, y, 14, 14);
    box->SetOnClick(click);
    OptionsScreen->AdoptChild(box, true);
    return box;
}

CTVButton* AddButton(char const* texture, int x, int y, unsigned w, unsigned h, void (*click)())
{
    auto* button = new CTVButton(CTVTexture::Get(texture));
    // The pattern height equals the button's height, so the texture is divided by it: pattern 0
    // serves the normal, mouse-over and disabled states, and pattern 1 the pressed one.
    button->GetImageSet()->SetPatternHeight(float(h));
    button->SetNormalID(0);
    button->SetMouseoverID(0);
    button->SetDisabledID(0);
    button->SetMousedownID(1);
    button->SetBounds(x, y, w, h);
    button->SetonClick(click);
    OptionsScreen->AdoptChild(button, true);
    return button;
}

CTVSlider* AddSlider(int y, void (*click)())
{
    auto* slider = new CTVSlider;
    slider->SetSliderImage(CTVTexture::Get("graphics/optionsslider.png"));
    // Gives the volume handlers their range of 0 to 100.
    slider->SetMaxPosition(100);
    slider->SetBounds(63, y, 182, 29);
    slider->SetOnClick(click);
    OptionsScreen->AdoptChild(slider, true);
    return slider;
}

// Does nothing while the screen is closed, which lets the key-bound layout and mode switches call
// the Show functions at any time. OptionsShown is asked first because the box pointers can outlast
// the screen.
void SetChecked(CTVCheckBox* box, bool checked)
{
    if (OptionsShown() && IsChild(box))
        box->SetChecked(checked);
}

// The trail that circles a button while the pointer has been over it.
void AddTrail(CTVFireworks*& trail, char const* path)
{
    // While the button's trail is still alive, another hover adds no second one; once it has gone,
    // the next hover makes a new trail. The pointer comes by reference so the new trail is
    // remembered for this test.
    if (!OptionsShown() || IsChild(trail))
        return;
    trail = new CTVFireworks;
    AdoptChild(trail, true, OptionsScreen);
    auto* shape = new CTVShape;
    shape->LoadFromFile(path);
    trail->GeneratePathFollower(TVec2(0, 0), 15, particleGraphic, shape, TColor(1, 0.5f, 0, 1));
}

void ShowFeatureTimer()
{
    if (!OptionsShown() || !IsChild(FeatureTimer))
        return;
    FeatureTimer->SetCaption(FeatureTimerCaption(GameString("options_text_15"),
                                                 FeatureTimerInterval[CurrentPlayerID],
                                                 GameString("options_text_16"))
                                 .c_str());
}

// At most one box ends up checked; a stored value other than 5, 6 or 7 clears all three.
void ShowLayoutChecks()
{
    const unsigned layout = reelCount[CurrentPlayerID];
    SetChecked(Play5Reel, layout == kFiveReels);
    SetChecked(Play6Reel, layout == kSixReels);
    SetChecked(Play6x4, layout == kSixByFour);
}

void ShowDisplayChecks()
{
    SetChecked(PlayFullscreen, fullScreen[CurrentPlayerID]);
    SetChecked(PlayWindowed, !fullScreen[CurrentPlayerID]);
}

void ShowUltrafastCheck()
{
    SetChecked(PlayUltrafast, ultraFastMode[CurrentPlayerID]);
}

// Uses the widget pointers without testing them, so it may run only once OptionsClick has built
// every box, slider and label.
void SetOptionScreenValues()
{
    const unsigned id = CurrentPlayerID;
    PlayGeneralSounds->SetChecked(playGeneralSounds[id]);
    PlayWinMusic->SetChecked(playWinMusic[id]);
    PlayFeatureMusic->SetChecked(playFeatureMusic[id]);
    PlayVoiceovers->SetChecked(playVoiceovers[id]);
    PlayUltrafast->SetChecked(ultraFastMode[id]);
    PlayFullscreen->SetChecked(fullScreen[id]);
    PlayWindowed->SetChecked(!fullScreen[id]);
    WinCounterOn->SetChecked(winCounterOn[id]);
    AutoplayOffAfterFeature->SetChecked(autoplayOffAfterFeature[id]);
    ShowLayoutChecks();
    ShowDisplayChecks();
    // During a feature SetThreeRowLayout refuses a change, so its two boxes are disabled. Play6x4
    // is not in the list because OptionsClick disables it on each opening.
    for (CTVCheckBox* box : {Play5Reel, Play6Reel}) {
        if (FeatureActive)
            box->Disable();
        else
            box->Enable();
    }
    MusicVolume->SetPosition(musicVolume[id]);
    SoundVolume->SetPosition(soundVolume[id]);
    ShowFeatureTimer();
}

void CloseOptionsMouseOver(TPoint const&)
{
    AddTrail(CloseOptionsFireworks, "resources/closeoptions.path");
}

void BankMyWinsMouseOver(TPoint const&)
{
    AddTrail(BankMyWinsFireworks, "resources/bankmywins.path");
}

void Borrow100MouseOver(TPoint const&)
{
    AddTrail(Borrow100Fireworks, "resources/borrow100.path");
}

void ResetBankMouseOver(TPoint const&)
{
    AddTrail(ResetBankFireworks, "resources/resetbank.path");
}

}  // namespace

bool OptionsShown()
{
    // The null test covers a screen that was never opened or is closing; IsChild covers one whose
    // window was destroyed while the pointer stayed set.
    return OptionsScreen && IsChild(OptionsScreen);
}

// The sound plays even when the screen is already open; the test after it keeps a second copy from
// being built and the pointers from being overwritten.
void OptionsClick()
{
    PlayGameSound(kButtonSound);
    if (OptionsShown())
        return;
    OptionsScreen = new CTVDialog(true);
    OptionsScreen->SetModal(true);
    // Starts its full height of 450 above the top edge and stops at 75. On the 800 by 600 screen
    // that centres it: 100 + 600 + 100 across and 75 + 450 + 75 down.
    OptionsScreen->SetBounds(100, -450, 600, 450);
    // Adopted before its contents are filled in, because SetChecked and ShowFeatureTimer do
    // nothing until OptionsShown is true.
    AdoptChild(OptionsScreen, true, nullptr);
    OptionsScreen->SetMovingDirection(DialogDirection(2));
    OptionsScreen->SetTargetCoordinate(75);
    OptionsScreen->SetPopupSpeed(35);

    auto* background = new CTVImage(CTVTexture::Get("graphics/options.png"), 0, 0, false);
    background->SetWindowName("OptionsBackground");
    background->SetBounds(0, 0, 600, 450);
    background->SetShadow(true, 0.5f, 10, 10);
    OptionsScreen->AdoptChild(background, true);
    AddLabel("options_text_17", 18, 13, 270, 20, 9);
    AddLabel("options_text_18", 18, 251, 270, 20, 9);
    AddLabel("options_text_19", 310, 13, 270, 20, 9);
    AddLabel("options_text_20", 310, 200, 270, 20, 9);
    // Each handler asks the box for its state at the time of the click and passes that on, so the
    // Click functions work without knowing the widget.
    PlayGeneralSounds = AddCheckBox("options_text_1", 27, 38, [] { PlayGeneralSoundsClick(PlayGeneralSounds->GetChecked()); });
    PlayWinMusic = AddCheckBox("options_text_2", 27, 63, [] { PlayWinMusicClick(PlayWinMusic->GetChecked()); });
    PlayFeatureMusic = AddCheckBox("options_text_3", 27, 88, [] { PlayFeatureMusicClick(PlayFeatureMusic->GetChecked()); });
    PlayVoiceovers = AddCheckBox("options_text_4", 27, 111, [] { PlayVoiceoversClick(PlayVoiceovers->GetChecked()); });
    PlayUltrafast = AddCheckBox("options_text_8", 28, 295, [] { PlayUltrafastClick(PlayUltrafast->GetChecked()); });
    PlayFullscreen = AddCheckBox("options_text_9", 28, 319, [] { PlayFullScreenClick(PlayFullscreen->GetChecked()); });
    PlayWindowed = AddCheckBox("options_text_10", 28, 345, [] { PlayWindowedClick(PlayWindowed->GetChecked()); });
    WinCounterOn = AddCheckBox("options_text_11", 317, 229, [] { WinCounterOnClick(WinCounterOn->GetChecked()); });
    AutoplayOffAfterFeature = AddCheckBox("options_text_12", 317, 301, [] {
        AutoplayOffAfterFeatureClick(AutoplayOffAfterFeature->GetChecked());
    });
    Play5Reel = AddCheckBox("options_text_13", 317, 253, [] { Play5ReelClick(Play5Reel->GetChecked()); });
    Play6Reel = AddCheckBox("options_text_14", 317, 277, [] { Play6ReelClick(Play6Reel->GetChecked()); });
    Play6x4 = AddCheckBox(nullptr, 317, 301, [] { Play6x4Click(Play6x4->GetChecked()); });
    AddLabel("options_text_6", 100, 160, 100, 20, 9);
    AddLabel("options_text_7", 100, 196, 100, 20, 9);
    AddButton("graphics/closeoptions.png", 380, 397, 209, 50, HideOptionsScreen)->SetonMouseOver(CloseOptionsMouseOver);
    AddButton("graphics/bankmywins.png", 343, 30, 209, 50, BankMyWinsClick)->SetonMouseOver(BankMyWinsMouseOver);
    AddButton("graphics/borrow100.png", 343, 75, 209, 50, Borrow100Click)->SetonMouseOver(Borrow100MouseOver);
    AddButton("graphics/resetbank.png", 343, 120, 209, 50, ResetBankClick)->SetonMouseOver(ResetBankMouseOver);
    // Shows only the leading text at first; SetOptionScreenValues below replaces it with the full
    // caption, the seconds included.
    FeatureTimer = AddLabel("options_text_15", 300, 362, 250, 20, 2);
    FeatureTimer->SetCaptionAutoFormat(false);
    AddButton("graphics/optionsuparrow.png", 551, 355, 28, 19, OptionsUpArrowClick);
    AddButton("graphics/optionsdownarrow.png", 551, 370, 28, 19, OptionsDownArrowClick);
    MusicVolume = AddSlider(176, [] { MusicVolumeOnClick(unsigned(MusicVolume->GetPosition())); });
    SoundVolume = AddSlider(212, [] { SoundVolumeOnClick(unsigned(SoundVolume->GetPosition())); });

    // Comes after the last widget is made, since it uses them all, and before PopIn, so the screen
    // slides in already showing the player's options.
    SetOptionScreenValues();
    // Applies with or without a feature. The box still shows whether 6x4 is stored, and Set6x4
    // remains the way to select it.
    Play6x4->Disable();
    OptionsScreen->PopIn();
}

void HideOptionsScreen()
{
    PlayGameSound(kButtonSound);
    if (!OptionsShown())
        return;
    // Destroyed once its pop-out has disabled it, so no opening leaves its windows behind.
    OptionsScreen->SetAutoDelete(true);
    OptionsScreen->PopOut();
    // Dropped at once and not when the slide ends: OptionsShown turns false, and OptionsClick can
    // build a new screen while the old one is still leaving.
    OptionsScreen = nullptr;
}

// Covers each window pointer this source file keeps. A new widget pointer has to be added here
// too, or it would go on pointing at a destroyed window after a return to the menu.
void ForgetOptionsWindows()
{
    Forget(OptionsScreen, PlayGeneralSounds, PlayWinMusic, PlayFeatureMusic, PlayVoiceovers, PlayUltrafast,
           PlayFullscreen, PlayWindowed, WinCounterOn, AutoplayOffAfterFeature, Play5Reel, Play6Reel, Play6x4);
    Forget(MusicVolume, SoundVolume, FeatureTimer);
    Forget(CloseOptionsFireworks, BankMyWinsFireworks, Borrow100Fireworks, ResetBankFireworks);
}
