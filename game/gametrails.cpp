// Sparkle trails around the game screen's buttons: one per button while the pointer is over it, and
// the highlight of the gamble and roulette buttons after a win.
#include "game/gametrails.h"

#include "Torvane/runtime/ctvtexture.h"
#include "Torvane/runtime/emitter.h"
#include "Torvane/runtime/fireworks.h"
#include "Torvane/runtime/identity.h"
#include "Torvane/runtime/shape.h"
#include "game/gamestart.h"
#include "game/windowpointers.h"

// Starts, tracks and removes the sparkle trails that run along path files around the buttons. The
// mouse-over handlers and the two highlight functions go through StartTrail, which stores the new
// window in the button's own global pointer. That pointer is not cleared when a trail ends by
// other means, so code here asks IsChild before it relies on one. The control strip's trails are
// destroyed together, while the paytable's exit trail has its own function.
CTVFireworks *exitFireworks, *bet10Fireworks, *bet100Fireworks, *bet200Fireworks, *bet500Fireworks,
    *bet1000Fireworks, *spinFireworks, *paytableFireworks, *bankFireworks, *gambleFireworks, *rouletteFireworks,
    *autoplayFireworks, *hidePaytableFireworks;

namespace {

const TColor kTrailColour(1, 0.5f, 0, 1);
// Moves the strip's paths 510 pixels down, so their files can count y from the top of the strip: a
// point at y 20 belongs at 530 on the screen.
const TVec2 kStripOffset(0, 510);

// Returns the new trail's emitter for further tuning, or null when the button's trail is still
// running. The trail is taken by reference because the global itself has to receive the new
// window.
CTVEmitter* StartTrail(CTVFireworks*& trail, char const* path, std::shared_ptr<CTVTexture> texture,
                       TVec2 const& offset, float size)
{
    // Mouse-over can be reported again and again, so a live trail is left alone instead of
    // stacking another on top.
    if (trail && IsChild(trail))
        return nullptr;
    trail = new CTVFireworks;
    AdoptChild(trail, false, nullptr);
    auto* shape = new CTVShape;
    shape->LoadFromFile(path);
    return trail->GeneratePathFollower(offset, size, texture, shape, kTrailColour);
}

void StripTrail(CTVFireworks*& trail, char const* path, std::shared_ptr<CTVTexture> texture)
{
    StartTrail(trail, path, texture, kStripOffset, 15);
}

std::shared_ptr<CTVTexture> Star3()
{
    return CTVTexture::Get("graphics/star3.png");
}

// The gamble and roulette trails: a fresh one, with a shorter tail.
void Highlight(CTVFireworks*& trail, char const* path)
{
    if (trail && IsChild(trail))
        return;
    // The emitter is capped at 50 particles only when one was really created.
    if (CTVEmitter* emitter = StartTrail(trail, path, Star3(), kStripOffset, 15))
        emitter->SetMaxParticles(50);
}

}  // namespace

void Bet10MouseOver(TPoint const&) { StripTrail(bet10Fireworks, "resources/bet10_old.path", sparksGraphic); }
void Bet100MouseOver(TPoint const&) { StripTrail(bet100Fireworks, "resources/bet100_old.path", sparksGraphic); }
void Bet200MouseOver(TPoint const&) { StripTrail(bet200Fireworks, "resources/bet200_old.path", sparksGraphic); }
void Bet500MouseOver(TPoint const&) { StripTrail(bet500Fireworks, "resources/bet500_old.path", sparksGraphic); }
void Bet1000MouseOver(TPoint const&)
{
    StripTrail(bet1000Fireworks, "resources/bet1000_old.path", sparksGraphic);
}
void PaytableMouseOver(TPoint const&)
{
    StripTrail(paytableFireworks, "resources/paytable_old.path", sparksGraphic);
}
void AutoplayMouseOver(TPoint const&)
{
    StripTrail(autoplayFireworks, "resources/autoplay_old.path", sparksGraphic);
}
void SpinMouseOver(TPoint const&) { StripTrail(spinFireworks, "resources/spin_old.path", sparksGraphic); }
void CloseMouseOver(TPoint const&) { StripTrail(exitFireworks, "resources/close_old.path", sparksGraphic); }
void BankMouseOver(TPoint const&) { StripTrail(bankFireworks, "resources/bank_old.path", Star3()); }
void GambleMouseOver(TPoint const&) { StripTrail(gambleFireworks, "resources/gamble_old.path", Star3()); }
void RouletteMouseOver(TPoint const&) { StripTrail(rouletteFireworks, "resources/roulette_old.path", Star3()); }
// This path gets no strip offset, and its sparkles are larger, 35 against 15.
void ExitPaytableMouseOver(TPoint const&)
{
    StartTrail(hidePaytableFireworks, "resources/exitpaytable.path", brightStar, TVec2(0, 0), 35);
}

void HighlightGamble()
{
    Highlight(gambleFireworks, "resources/gamble_old.path");
}

void HighlightRoulette()
{
    Highlight(rouletteFireworks, "resources/roulette_old.path");
}

void DestroyControlTrails()
{
    for (CTVFireworks** trail :
         {&exitFireworks, &bet10Fireworks, &bet100Fireworks, &bet200Fireworks, &bet500Fireworks, &bet1000Fireworks,
          &spinFireworks, &paytableFireworks, &bankFireworks, &gambleFireworks, &rouletteFireworks,
          &autoplayFireworks}) {
        // DestroyGameWindow takes the address of a TWindow pointer, and a CTVFireworks pointer's
        // address does not convert to that. The copy supplies one, which is why the global must be
        // cleared separately below.
        TWindow* w = *trail;
        if (w && IsChild(w))
            DestroyGameWindow(&w);
        *trail = nullptr;
    }
}

void DestroyPaytableTrail()
{
    TWindow* w = hidePaytableFireworks;
    if (w && IsChild(w))
        DestroyGameWindow(&w);
    hidePaytableFireworks = nullptr;
}

// Covers all thirteen pointers, the paytable's exit trail included.
void ForgetTrails()
{
    Forget(exitFireworks, bet10Fireworks, bet100Fireworks, bet200Fireworks, bet500Fireworks, bet1000Fireworks,
           spinFireworks, paytableFireworks, bankFireworks, gambleFireworks, rouletteFireworks, autoplayFireworks,
           hidePaytableFireworks);
}
