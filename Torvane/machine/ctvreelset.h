// The reel set window: the slot machine's reels, their symbols' pictures and the bent-drum drawing.
#pragma once

#include <memory>
#include <vector>

#include "Torvane/machine/reelbend.h"
#include "Torvane/machine/reelsetmodel.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvwindow.h"

class CTVTexture;

class CTVReelSet : public CTVWindow, public ReelSetModel {
public:
    CTVReelSet();
    ~CTVReelSet() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVReelSet"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const&) override { return true; }
    bool OnMouseUp(TPoint const&) override { return true; }
    void SetWindowSize(unsigned w, unsigned h) override;

    void AddSymbol(std::shared_ptr<CTVTexture> image, unsigned patternWidth, unsigned patternHeight,
                   unsigned maxShows, ReelPayCallback pay, ReelPayCallback featurePay, bool scatter, bool wild,
                   unsigned height, ReelItemEndCallback onAnimationEnd, float animationSpeed);
    void RemoveSymbol(unsigned id) override;
    CTVAnimation* GetSymbolAnimation(unsigned id);
    unsigned SymbolPatternCount(unsigned id) const override;
    bool FlasherHasImage() const override { return mFlasher.GetImage() != nullptr; }

    void SetMaxBend(float bend);
    void SetBorderSize(float border);
    void SetSymbolDetail(unsigned n) { mSymbolDetail = n == 0 ? 1 : n; }
    void SetMinSize(float size);
    void SetSymbolBounds(unsigned id, float x, float y, float w, float h);
    void SetFlasher(std::shared_ptr<CTVTexture> image, float x, float y, float w, float h);
    void SetReelMask(std::shared_ptr<CTVTexture> image);
    void SetReelSeparatorSize(float width) { mSeparatorWidth = width; }
    // Overlays are the windows adopted into the reel set, drawn over the reels.
    void DeleteAllOverlays() { DestroyAllChildren(); }
    float GetBendFactor() const { return mBend.bendFactor; }

private:
    // A symbol joins the table only with its picture: an entry without one would stand on the strips unseen.
    using ReelSetModel::AppendSymbol;

    void LayOutReelArea();
    // One symbol cell as symbolDetail strips per row, each through the bend.
    void PaintSymbol(CTVAnimation& animation, unsigned heightRows, float frame, int k, unsigned reel, bool lit,
                     float alphaOfDraw);
    void PaintStrips(CTVAnimation& animation, float frame, float top, unsigned strips, float xLeft, float xRight,
                     TColor const& colour);
    void PaintReelMask();

    std::vector<std::unique_ptr<CTVAnimation>> mAnimations;
    CTVAnimation mReelMask;
    CTVAnimation mFlasher;
    ReelBend mBend;
    float mMaxBend = 50;
    float mBorder = 0;
    unsigned mSymbolDetail = 4;
    float mSeparatorWidth = 0;
};

void* CTVReelSetDynamicCreate();
