// The options screen and the bank: the rules behind its buttons, arrows and layout boxes.
#include "game/options.h"

#include "Torvane/runtime/screen.h"
#include "Torvane/runtime/soundid.h"
#include "game/gamescreen.h"
#include "game/gamestate.h"
#include "game/pays.h"
#include "game/spin.h"

void BankMyWins(double& score, double& bank, double bet)
{
    const double kept = 10 * bet;
    bank += score - kept;
    score = kept;
}

void Borrow100(double& score, double& bank)
{
    score += 100;
    bank -= 100;
}

void ResetBank(double& score, double& bank)
{
    bank = 0;
    score = 2000;
}

unsigned RaiseFeatureTimer(unsigned seconds)
{
    return seconds < kMaxFeatureTimerInterval ? seconds + 1 : kMaxFeatureTimerInterval;
}

unsigned LowerFeatureTimer(unsigned seconds)
{
    if (seconds > kMaxFeatureTimerInterval)
        return kMaxFeatureTimerInterval;
    return seconds > 0 ? seconds - 1 : 0;
}

str FeatureTimerCaption(str const& before, unsigned seconds, str const& after)
{
    return str::getFormatted("%s %u %s", before.c_str(), seconds, after.c_str());
}

unsigned LayoutAfterClick(unsigned box, bool checked)
{
    if (checked)
        return box;
    return box == kFiveReels ? kSixReels : kFiveReels;
}

namespace {

char const kButtonSound[] = "sounds/buttonpress.ogg";
char const kFeatureMusic[] = "music/featuremusic.ogg";

bool ReelsSpinning()
{
    return reelSet && reelSet->Running();
}

// A new layout on the reel set, with fresh strips; the paylines follow its reel count.
void LayOutReels(unsigned reels, unsigned rows)
{
    if (!reelSet)
        return;
    validPaylineCount = 0;
    reelSet->SetReelCount(reels);
    reelSet->SetVisibleSymbols(rows);
    reelSet->RandomizeReels();
}

void SelectLayout(unsigned layout)
{
    if (ReelsSpinning())
        return;
    if (layout == kFiveReels)
        Set5Reels();
    else if (layout == kSixReels)
        Set6Reels();
    else
        Set6x4();
    // Without a reel set (on the menu) the next game starts with the stored layout.
    reelCount[CurrentPlayerID] = layout;
}

void SetThreeRowLayout(unsigned reels)
{
    if (ReelsSpinning() || FeatureActive)
        return;
    reelCount[CurrentPlayerID] = reels;
    LayOutReels(reels, 3);
}

}  // namespace

void PlayGeneralSoundsClick(bool checked)
{
    playGeneralSounds[CurrentPlayerID] = checked;
}

void PlayWinMusicClick(bool checked)
{
    playWinMusic[CurrentPlayerID] = checked;
}

void PlayFeatureMusicClick(bool checked)
{
    playFeatureMusic[CurrentPlayerID] = checked;
    if (!checked)
        StopMusic(GetMusic(kFeatureMusic));
    else if (FeatureActive && GameType <= 1)
        PlayMusic(kFeatureMusic, 0, true, true);
}

void PlayVoiceoversClick(bool checked)
{
    playVoiceovers[CurrentPlayerID] = checked;
}

void PlayUltrafastClick(bool checked)
{
    ultraFastMode[CurrentPlayerID] = checked;
}

void PlayFullScreenClick(bool checked)
{
    fullScreen[CurrentPlayerID] = checked;
    SetFullScreen(checked);
}

void PlayWindowedClick(bool checked)
{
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
    FeatureTimerInterval[CurrentPlayerID] = RaiseFeatureTimer(FeatureTimerInterval[CurrentPlayerID]);
}

void OptionsDownArrowClick()
{
    PlayGameSound(kButtonSound);
    FeatureTimerInterval[CurrentPlayerID] = LowerFeatureTimer(FeatureTimerInterval[CurrentPlayerID]);
}

void BankMyWinsClick()
{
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
    if (reelCount[CurrentPlayerID] == kSixByFour)
        return;
    reelCount[CurrentPlayerID] = kSixByFour;
    LayOutReels(6, 4);
}

void ToggleUltraFastMode()
{
    bool& on = ultraFastMode[CurrentPlayerID];
    on = !on;
    if (on && reelSet)
        reelSet->Terminate();
}

// The options screen is not built yet; the bank button opens nothing.
void OptionsClick() {}
