// The renderer. This form draws nothing: it exists from its first use until ShutDown
// and owns the display handler, as start-up and shutdown expect.
#pragma once

class TRenderer {
public:
    TRenderer(TRenderer const&) = delete;
    TRenderer& operator=(TRenderer const&) = delete;

    // The renderer, made on the first call. Never null.
    static TRenderer* GetInstance();
    // Destroys the renderer and its display handler; the next GetInstance makes a new one.
    static void ShutDown();
    // Switches the statistics overlay; returns the new setting.
    bool ToggleHUD();

private:
    TRenderer();
    ~TRenderer();

    static TRenderer* mInstance;
    bool mHUD = false;
};
