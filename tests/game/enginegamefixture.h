// The game's screens under the engine's own loop, as the menu flows run it, with the fonts and
// particle pictures the loading gives every screen, and finer turns for what moves row by row.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Torvane/runtime/ctvfont.h"
#include "Torvane/runtime/ctvtexture.h"
#include "game/gamestart.h"
#include "menuflowfixture.h"

class EngineGameTest : public MenuFlowTest {
protected:
    // One turn per animation step.
    static constexpr unsigned kTurnMs = 16;
    // Turns a few animation steps apart, for waits of seconds.
    static constexpr unsigned kWaitMs = 4 * kTurnMs;

    void SetUp() override
    {
        MenuFlowTest::SetUp();
        if (HasFatalFailure())
            return;
        particleGraphic = CTVTexture::Get("graphics/particle.png");
        starGraphic = CTVTexture::Get("graphics/star.png");
        sparksGraphic = CTVTexture::Get("graphics/image15.png");
        brightStar = CTVTexture::Get("graphics/star3.png");
        for (auto* font : {&VerdanaBig, &VerdanaMed}) {
            *font = std::make_shared<CTVFont>();
            (*font)->Create(font == &VerdanaBig ? "fonts/verdana_big.fnt" : "fonts/verdana_med.fnt");
        }
    }

    // Whether done() comes to hold within `limit` ms of turns `step` ms apart.
    bool Reaches(std::function<bool()> const& done, unsigned limit = 20000, unsigned step = kTurnMs)
    {
        return RunUntil(done, limit, step) < limit;
    }

    // The direct children of a window that are of that type, in the window's child order.
    template <class T>
    static std::vector<T*> ChildrenOf(TWindow* parent)
    {
        std::vector<T*> children;
        for (TWindow* child : parent->GetChildren())
            if (T* cast = child->GetCast<T>())
                children.push_back(cast);
        return children;
    }
};
