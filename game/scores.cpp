// High scores and credits: the table's rows and the credits roll's pages.
#include "game/scores.h"

#include <cstdio>

#include "Torvane/runtime/ctvimage.h"
#include "Torvane/runtime/ctvlabel.h"
#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/engine.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "Torvane/runtime/sliceddialog.h"
#include "Torvane/runtime/soundid.h"
#include "Torvane/runtime/textformat.h"
#include "game/gamestart.h"
#include "game/spin.h"
#include "game/gamestate.h"

namespace {

// Shows the high-score table and steps through the credits a row at a time. ShowHighScores brings
// the screen in; the landing of slice 4 creates the row labels, still invisible, and starts a line
// of fire whose steps make them visible one by one. The credits functions keep their place in
// CurrentCategory and CurrentName: StartCreditsPage moves to the next category once the last page
// is written, and NextCreditsRow hands out the rows. HighScoresWindow, not the bare HighScores
// pointer, decides whether the table is up.
constexpr unsigned kNamesPerPage = kCreditsPageRows - 1;

// Windows that go by themselves are held with their adoption's identity too, so that a new window
// at a freed address is never taken for them.
CTVSlicedDialog* HighScores;
CTVWindowRef HighScoresWindow;
CTVLabel* ScoreLabels[kHighScoreSlots];
CTVWindowRef hideScoresFireworks;

// The fire line has finished segment s: row s shows; after the last row the line burns out.
void ShowHighScoreElement(CTVEmitter* emitter)
{
    const unsigned row = emitter->mPathSegment;
    if (row < kHighScoreSlots && IsChild(ScoreLabels[row]))
        ScoreLabels[row]->SetAlpha(1);
    if (row + 1 >= kHighScoreSlots) {
        emitter->mOneShot = true;
        emitter->SetTrajectoryType(kTrajectoryStraight);
        emitter->SetDirection(TVec2(0, 0));
    }
}

void HighScoreSliceLand(unsigned slice)
{
    // The rows are made on one slice's landing, not on each. A landing after HideHighScores has
    // cleared the reference is ignored.
    if (slice != 4 || !HighScoresShown())
        return;
    for (unsigned i = 0; i < kHighScoreSlots; ++i) {
        auto* label = new CTVLabel("");
        // Rows lie 39.5 apart and are cut to whole pixels: 117, 156, 196, 235.
        label->SetBounds(165, int(117 + 39.5f * float(i)), 800, 50);
        label->SetAlignment(0);
        label->SetFont(VerdanaMed, 30);
        label->SetCaption(HighScoreRowCaption(i).c_str());
        const TColor colour = HighScoreRowColour(i, Rank);
        label->SetColor(colour.a, colour.r, colour.g, colour.b);
        HighScores->AdoptChild(label, true);
        ScoreLabels[i] = label;
    }
    auto* scoreRevealer = new CTVFireworks;
    AdoptChild(scoreRevealer, true, HighScores);
    GenerateRevealLine(scoreRevealer, TVec2(370, 120), TVec2(-300, 0), TVec2(360, 0), 400, kHighScoreSlots,
                       ShowHighScoreElement);
}

void ExitHighscoresMouseOver(TPoint const&)
{
    if (!HighScoresShown() || IsChild(hideScoresFireworks))
        return;
    auto* sparks = new CTVFireworks;
    AdoptChild(sparks, true, HighScores);
    hideScoresFireworks = CTVWindowRef(sparks);
    auto* shape = new CTVShape;
    shape->LoadFromFile("resources/exithighscores.path");
    sparks->GeneratePathFollower(TVec2(0, 0), 35, brightStar, shape, TColor(1, 0.5f, 0, 1));
}

unsigned CurrentCategorySize()
{
    // A category index past the list counts as an empty category rather than reading beyond it.
    return CurrentCategory < CreditsNames.size() ? unsigned(CreditsNames[CurrentCategory].size()) : 0;
}

}  // namespace

unsigned CreditsPageCount(unsigned n)
{
    // Also keeps n = 0 from wrapping in the unsigned n - 1; an empty category still takes one
    // page.
    if (n <= 1)
        return 1;
    // One entry is the title and the rest round up to pages of 14: n = 30 has 29 names, and (29 +
    // 13) / 14 = 3 pages.
    return (n - 1 + kNamesPerPage - 1) / kNamesPerPage;
}

unsigned CreditsRollEnd(unsigned n)
{
    return kCreditsPageRows * CreditsPageCount(n);
}

bool CreditsRowShown(unsigned i, unsigned n)
{
    if (n == 0 || i >= CreditsRollEnd(n))
        return false;
    // With n = 16, row 16 shows entry 15, the last; row 17 would need entry 16, so it stays empty.
    return i % kCreditsPageRows == 0 || CreditsEntryIndex(i) <= n - 1;
}

unsigned CreditsEntryIndex(unsigned i)
{
    if (i % kCreditsPageRows == 0)
        return 0;
    // Each page before this one spent a row on repeating the title: row 14 gives entry 14 and row
    // 16 gives 16 - 1 = 15, so no name is skipped.
    return i - i / kCreditsPageRows;
}

str MoneyCaption(double amount)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f", amount);
    FormatString(text, sizeof text);
    return str(text);
}

str HighScoreRowCaption(unsigned row)
{
    if (row >= kHighScoreSlots)
        return MoneyCaption(0);
    if (row >= ValidScores)
        PlayerHighScores[row] = 0;
    return MoneyCaption(PlayerHighScores[row]);
}

TColor HighScoreRowColour(unsigned row, int rank)
{
    // A negative rank matches no row. Alpha is the last component, 0 until ShowHighScoreElement
    // raises it.
    const bool newest = rank >= 0 && unsigned(rank) == row;
    return newest ? TColor(1, 0, 0, 0) : TColor(1, 1, 1, 0);
}

void StartCreditsPage()
{
    // The empty test also guards the modulo below against a size of zero.
    if (CreditsNames.empty() || CurrentName < CreditsRollEnd(CurrentCategorySize()))
        return;
    CurrentCategory = (CurrentCategory + 1) % unsigned(CreditsNames.size());
    CurrentName = 0;
}

CreditsRow NextCreditsRow()
{
    // Row 29 gives page row 14 with pageFull set. CurrentName moves on for an empty row too, or
    // the roll would not reach its end.
    const unsigned i = CurrentName++;
    CreditsRow row{i % kCreditsPageRows, false, false, str(), i % kCreditsPageRows == kCreditsPageRows - 1};
    if (CreditsRowShown(i, CurrentCategorySize())) {
        row.shown = true;
        row.title = row.row == 0;
        row.text = CreditsNames[CurrentCategory][CreditsEntryIndex(i)];
    }
    return row;
}

CTVEmitter* GenerateRevealLine(CTVFireworks* window, TVec2 const& offset, TVec2 const& spawnFrom,
                               TVec2 const& spawnTo, float length, unsigned steps, void (*step)(CTVEmitter*))
{
    CTVEmitter* fire =
        window->GenerateFire(offset, spawnFrom, spawnTo, 50, sparksGraphic, TVec2(0, 0), TVec2(0, length), steps);
    if (!fire)
        return nullptr;
    // The long life leaves the ending to the step callback, as ShowHighScoreElement does with
    // mOneShot.
    fire->mLife = fire->mLifeLeft = 1000000;
    fire->mParticleLife = 250;
    fire->SetMaxParticles(1000);
    fire->mEmitCount = 50;
    fire->mPathStep = 0.2f;
    fire->mOnStep = step;
    return fire;
}

bool HighScoresShown()
{
    return IsChild(HighScoresWindow);
}

void ShowHighScores()
{
    if (HighScoresShown())
        return;
    HighScores = new CTVSlicedDialog;
    HighScores->SetBounds(0, 0, 800, 600);
    AdoptChild(HighScores, true, nullptr);
    // Taken after AdoptChild, since the reference holds the identity of the adoption.
    HighScoresWindow = CTVWindowRef(HighScores);
    auto* back = new CTVImage(CTVTexture::Get("graphics/hsback.jpg"), 0, 0, true);
    back->SetWindowName("HighScoresBack");
    back->SetBounds(0, 0, 800, 600);
    back->AddHotspot(TRect(298, 521, 489, 573), HideHighScores, ExitHighscoresMouseOver, nullptr);
    HighScores->AdoptChild(back, true);
    HighScores->SetSliceDirection(SliceDirection(4));
    HighScores->SetOnSliceLand(HighScoreSliceLand);
    HighScores->PopIn(0.333f, false, true);
}

void HighScoresClick()
{
    if (playGeneralSounds[CurrentPlayerID])
        PlaySoundFX(MenuClickSound, 0, true, true, false, nullptr);
    ShowHighScores();
}

void HideHighScores()
{
    if (!HighScoresShown())
        return;
    PlayGameSound("sounds/buttonpress.ogg");
    HighScores->PopOut(0.333f, false, true);
    // Cleared while the slices are still leaving, so HighScoresShown turns false at once and the
    // table can be opened again.
    HighScores = nullptr;
    HighScoresWindow = CTVWindowRef();
    ResetActivityTimer();
}
