// The credit meter window: counting on the animation step, wheels laid out through font callbacks.
#include "Torvane/machine/ctvcounter.h"

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/drawing.h"
#include "windows/windowmanager.h"

// Shows the counter model in a window by hooking into the font's layout. The animation step
// advances the count and asks for a redraw; Draw then lends the font two callbacks that place the
// incoming and outgoing digits of each wheel. Both callbacks reach the counter through the user
// pointer and take the wheel state from the model. The factory returns its object as a TWindow
// pointer, because the class has two bases and a void pointer keeps no type.
void* CTVCounterDynamicCreate() { return static_cast<TWindow*>(new CTVCounter(false)); }

intptr_t CTVCounter::ClassId()
{
    // The factory is registered once, on the first call, and later calls return the same id.
    static intptr_t const id = RegisterFactory(&CTVCounterDynamicCreate);
    return id;
}

bool CTVCounter::IsKindOf(intptr_t id) const { return id == ClassId() || CTVWindow::IsKindOf(id); }

CTVCounter::CTVCounter(bool fast) : CounterModel(fast) {}

CTVCounter::~CTVCounter() = default;

bool CTVCounter::OnTaskAnimate()
{
    StepCount();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->InvalidateScreen();
    return true;
}

void CTVCounter::OnCharSetup(CTVChar& c, unsigned, unsigned index, CTVFont*, void* user)
{
    // An incoming digit takes no width, so a wheel is measured as wide as its outgoing digit
    // alone.
    if (static_cast<CTVCounter*>(user)->IsRolling(index))
        c.xAdvance = 0;
}

// The incoming digit shares its wheel's place and comes up from below; the outgoing one rises.
void CTVCounter::OnCharDraw(CTVChar& c, float&, float&, unsigned index, CTVFont* font, void* user)
{
    CTVCounter const* counter = static_cast<CTVCounter*>(user);
    if (counter->IsRolling(index)) {
        CTVChar partner;
        font->GetCharInfo((unsigned char)counter->GetPartner(index), partner);
        // The outgoing digit has already moved the pen on by its own advance. With an advance of
        // 18 the incoming digit is pulled back 18 to stand in the same column.
        c.xOffset -= partner.xAdvance;
        c.yOffset += counter->DropOf(index, partner.height);
        c.xAdvance = 0;
    } else {
        c.yOffset -= counter->RiseOf(index, c.height);
    }
}

void CTVCounter::Draw()
{
    ChangeBlendMode(TRenderer::kBlendNormal);
    SetDrawPosition();
    const bool rolling = !IsFast();
    if (rolling) {
        UpdateBounds();
        // Pushed for wheels even when there is no font; the same flag controls the pop at the end,
        // so the two stay paired.
        PushDrawArea(GetBounds());
    }
    if (mFont) {
        UpdateBounds();
        if (rolling) {
            mFont->SetOnCharSetup(&CTVCounter::OnCharSetup, this);
            mFont->SetOnCharDraw(&CTVCounter::OnCharDraw, this);
        } else {
            mFont->SetOnCharSetup(nullptr, nullptr);
            mFont->SetOnCharDraw(nullptr, nullptr);
        }
        mFont->SetText(nullptr);
        mFont->SetColor(TColor32(TColor(red, green, blue, alpha)));
        mFont->SetAlignment(mAlignment);
        mFont->SetBounds(TRect(0, 0, int(GetWindowWidth()), int(GetWindowHeight())));
        mFont->SetFontSize(mFontSize);
        mFont->SetText(GetCaption().c_str());
        mFont->Draw();
        // The font is shared, so the callbacks are taken off again; otherwise its next user would
        // lay out text with this counter's wheels.
        mFont->SetOnCharSetup(nullptr, nullptr);
        mFont->SetOnCharDraw(nullptr, nullptr);
    }
    if (rolling)
        PopDrawArea();
}
