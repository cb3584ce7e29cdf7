// The credit meter window: a money amount counted towards a target, on odometer wheels or as text.
#pragma once

#include <memory>

#include "Torvane/machine/countermodel.h"
#include "Torvane/runtime/ctvwindow.h"

// Joins a window to the counting model, which holds the amounts and wheel state, while this class
// adds the font and its layout callbacks.
class CTVFont;
struct CTVChar;

class CTVCounter : public CTVWindow, public CounterModel {
public:
    explicit CTVCounter(bool fast);
    ~CTVCounter() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVCounter"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;

    void SetFont(std::shared_ptr<CTVFont> font) { mFont = font; }
    void SetFontSize(unsigned char size) { mFontSize = size; }
    void SetAlignment(unsigned alignment) { mAlignment = alignment; }

private:
    // Static because the font takes plain functions; user must be a CTVCounter pointer, as it is
    // cast straight back to that type.
    static void OnCharSetup(CTVChar& c, unsigned x, unsigned index, CTVFont* font, void* user);
    static void OnCharDraw(CTVChar& c, float& x, float& y, unsigned index, CTVFont* font, void* user);

    std::shared_ptr<CTVFont> mFont;
    // Starts at 0, so a size has to be set along with the font.
    unsigned char mFontSize = 0;
    unsigned mAlignment = 1;
};

void* CTVCounterDynamicCreate();
