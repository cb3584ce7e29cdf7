// The paytable window: a background, chosen symbols' pictures and what each count pays at the bet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Torvane/machine/reelsetmodel.h"
#include "Torvane/runtime/ctvanimation.h"
#include "Torvane/runtime/ctvwindow.h"
#include "core/color.h"

// Holds the placement of each symbol on the page and borrows the pictures and pays from a reel
// set. The entries are indexed by the reel set's symbol ids, so the reel set has to be given
// before symbols are placed.
class CTVFont;
class CTVReelSet;
class CTVTexture;

// Which side of the picture the pay lines stand on.
enum TextAlignment { kTextLeftOfSymbol = 0, kTextRightOfSymbol = 2 };

// The pay lines of a symbol, "%dx = $%.2f", from the longest count down; counts paying nothing leave none.
std::vector<std::string> PaytableLines(ReelPayCallback pay, unsigned reelCount);

class CTVPaytable : public CTVWindow {
public:
    CTVPaytable();
    ~CTVPaytable() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVPaytable"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const&) override;
    bool OnMouseMove(TPoint const& point) override;

    void SetReelSet(CTVReelSet* reelSet);
    void SetSymbol(unsigned id, int x, int y, bool shown, TextAlignment side);
    void SetSymbolSize(int w, int h);
    void SetFont(std::shared_ptr<CTVFont> font, float size, TColor32 colour);
    void SetBackgroundImage(std::shared_ptr<CTVTexture> image);
    void SetOnClickEvent(void (*fn)()) { mOnClick = fn; }
    void SetOnMouseOverEvent(void (*fn)(TPoint const&)) { mOnMouseOver = fn; }
    void SetHotspot(float left, float top, float right, float bottom);

private:
    // An entry starts neither placed nor shown, so a symbol that SetSymbol has not touched draws
    // nothing.
    struct Placed {
        TPoint position;
        bool placed = false;
        // Kept per entry, so the pictures here move independently of the reels.
        float frame = 0;
        TextAlignment side = kTextLeftOfSymbol;
        bool shown = false;
    };
    void DrawTexts(unsigned id, Placed const& symbol);

    // Not owned, yet used on each step and draw: it must outlive this window or be reset with a
    // null pointer first.
    CTVReelSet* mReelSet = nullptr;
    std::vector<Placed> mSymbols;
    CTVAnimation mBackground;
    std::shared_ptr<CTVFont> mFont;
    float mFontSize = 16;
    TColor32 mFontColour = TColor32(0xffffffffu);
    int mSymbolWidth = 50;
    int mSymbolHeight = 50;
    void (*mOnClick)() = nullptr;
    void (*mOnMouseOver)(TPoint const&) = nullptr;
    // In design coordinates, the whole screen by default; it limits the mouse-over callback alone.
    TRect mHotspot;
};

void* CTVPaytableDynamicCreate();
