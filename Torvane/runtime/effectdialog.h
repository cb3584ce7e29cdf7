// Effect dialogs: modal dialogs that come and go through a picture transition. In the first frame
// of a transition they capture the screen behind them and the screen with them, hide their
// children, and then animate pieces of the two pictures until the transition is over.
#pragma once

#include <cstdint>
#include <memory>

#include "Torvane/runtime/ctvwindow.h"

class CTVAnimation;

class CTVEffectDialog : public CTVWindow {
public:
    enum EState : unsigned { kResting = 0, kEntering = 1, kLeaving = 2 };

    CTVEffectDialog();
    ~CTVEffectDialog() override;

    static intptr_t ClassId();
    char const* GetTypeName() const override { return "CTVEffectDialog"; }
    bool IsKindOf(intptr_t id) const override;
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;

    // Each tick of a transition; true while it still runs.
    virtual bool UpdateEffect() { return false; }
    // Each tick while resting.
    virtual void UpdateStatic() {}
    // When the auto-expire countdown runs out.
    virtual void TimerExpired() {}
    // In the capture frame, after the screen behind was taken.
    virtual void OnDrawInit() {}
    // In the capture frame, after the screen with the dialog was taken.
    virtual void OnPostDrawInit() {}
    // In every other frame.
    virtual void OnDraw() {}
    // In every frame's post-draw step.
    virtual void OnPostDraw() {}

    // Counts down at once while resting, else from the end of the entry.
    void SetAutoExpireInterval(unsigned ms);
    unsigned GetState() const { return mState; }
    bool IsCapturePending() const { return mCapturePending; }

protected:
    // Starts a transition; its capture frame comes next.
    void StartTransition(EState s);
    void ForEachEngineChild(void (*function)(TWindow*, void*));

    unsigned mAutoExpireInterval = 0;
    int32_t mCountdown = 0;
    std::unique_ptr<CTVAnimation> mDialogPicture;
    std::unique_ptr<CTVAnimation> mBackgroundPicture;
    bool mCapturePending = false;
    unsigned mState = kResting;

private:
    void Capture(CTVAnimation& picture);
    void CoverScreen(CTVAnimation& picture);
};

// An effect dialog whose transitions end at once.
void* CTVEffectDialogDynamicCreate();
