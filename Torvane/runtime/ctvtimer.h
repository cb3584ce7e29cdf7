// An invisible engine window that calls a tick function at a set interval of engine time.
#pragma once

#include "Torvane/runtime/ctvwindow.h"

class CTVTimer : public CTVWindow {
public:
    CTVTimer() = default;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVTimer"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    bool OnTaskAnimate() override;
    // Unlike a window's, these request no redraw and never end the timer by auto delete.
    void Enable() override;
    void Disable() override;

    void SetInterval(unsigned ms);
    void SetOnTickEvent(void (*tick)()) { mOnTick = tick; }
    bool HasTicked() const { return mTicked; }

private:
    unsigned mInterval = 16;
    bool mTicked = false;
    void (*mOnTick)() = nullptr;
};

void* CTVTimerDynamicCreate();
