// The reel set window: symbol pictures, layout and the animation step.
#include "Torvane/machine/ctvreelset.h"

#include <algorithm>
#include <cmath>

#include "Torvane/runtime/screen.h"
#include "windows/windowmanager.h"

// Connects the reel model to its pictures, its layout and the animation step. Pictures and model
// symbols are kept in two parallel tables under the same id, so adding and removing must touch
// both. Changes to the window size, bend or border all pass through SetWindowSize, which works out
// the reel area again. The animation step requests a redraw and then advances the spin.
void* CTVReelSetDynamicCreate() { return static_cast<TWindow*>(new CTVReelSet); }

intptr_t CTVReelSet::ClassId()
{
    static intptr_t const id = RegisterFactory(&CTVReelSetDynamicCreate);
    return id;
}

bool CTVReelSet::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVReelSet::CTVReelSet()
{
    SetWindowSize(unsigned(GetScreenWidth()), unsigned(GetScreenHeight()));
}

CTVReelSet::~CTVReelSet() = default;

void CTVReelSet::SetWindowSize(unsigned w, unsigned h)
{
    CTVWindow::SetWindowSize(w, h);
    // The bend takes its room on both sides: at the default of 50, a window 800 wide leaves 700
    // for the reels. A window too small for its margins gives 0, not a negative size.
    const float width = std::trunc(std::max(float(w) - 2 * mMaxBend, 0.0f));
    const float height = std::trunc(std::max(float(h) - 2 * mBorder, 0.0f));
    LayOutArea(width, height);
}

void CTVReelSet::AddSymbol(std::shared_ptr<CTVTexture> image, unsigned patternWidth, unsigned patternHeight,
                           unsigned maxShows, ReelPayCallback pay, ReelPayCallback featurePay, bool scatter,
                           bool wild, unsigned height, ReelItemEndCallback onAnimationEnd, float animationSpeed)
{
    auto animation = std::make_unique<CTVAnimation>();
    animation->SetImage(image);
    animation->SetPatternHeight(float(patternHeight));
    animation->SetPatternWidth(float(patternWidth));
    // Held by pointer, so an address from GetSymbolAnimation stays valid as the table grows, until
    // that symbol is removed.
    mAnimations.push_back(std::move(animation));
    AppendSymbol(maxShows, pay, featurePay, scatter, wild, height, onAnimationEnd, animationSpeed);
}

void CTVReelSet::RemoveSymbol(unsigned id)
{
    if (id >= mAnimations.size())
        return;
    // Later pictures move down one id, so ids kept elsewhere no longer match after a removal.
    mAnimations.erase(mAnimations.begin() + id);
    ReelSetModel::RemoveSymbol(id);
}

CTVAnimation* CTVReelSet::GetSymbolAnimation(unsigned id)
{
    return id < mAnimations.size() ? mAnimations[id].get() : nullptr;
}

unsigned CTVReelSet::SymbolPatternCount(unsigned id) const
{
    return id < mAnimations.size() ? mAnimations[id]->GetPatternCount() : 0;
}

void CTVReelSet::SetMaxBend(float bend)
{
    mMaxBend = bend;
    // Setting the unchanged size again makes the reel area take in the new bend.
    SetWindowSize(GetWindowWidth(), GetWindowHeight());
}

void CTVReelSet::SetBorderSize(float border)
{
    mBorder = border;
    SetWindowSize(GetWindowWidth(), GetWindowHeight());
}

void CTVReelSet::SetMinSize(float size)
{
    // Worked out from the row count and symbol detail as they are now. SetSymbolDetail does not
    // refresh it, so set the detail first.
    mBend.bendFactor = ReelBendFactor(size, mVisible * mSymbolDetail);
}

namespace {

unsigned NonNegative(float v)
{
    // Negative values and NaN become 0, as converting them to unsigned is undefined.
    return v > 0 ? unsigned(v) : 0;
}

}  // namespace

void CTVReelSet::SetSymbolBounds(unsigned id, float x, float y, float w, float h)
{
    if (id < mAnimations.size())
        mAnimations[id]->SetUsedArea(NonNegative(x), NonNegative(y), NonNegative(w), NonNegative(h));
}

void CTVReelSet::SetFlasher(std::shared_ptr<CTVTexture> image, float x, float y, float w, float h)
{
    mFlasher.SetImage(image);
    mFlasher.SetUsedArea(NonNegative(x), NonNegative(y), NonNegative(w), NonNegative(h));
}

void CTVReelSet::SetReelMask(std::shared_ptr<CTVTexture> image)
{
    mReelMask.SetImage(image);
}

bool CTVReelSet::OnTaskAnimate()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    StepSpin();
    return true;
}
