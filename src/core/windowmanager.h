// The window manager: ties the window tree to the event loop. This form keeps only
// what start-up and the event fetch ask of it: the window script and the redraw flag.
#pragma once

class TWindowScript;

class TWindowManager {
public:
    TWindowManager() = default;
    TWindowManager(TWindowManager const&) = delete;
    TWindowManager& operator=(TWindowManager const&) = delete;
    virtual ~TWindowManager() = default;

    // The platform's window manager; null without a platform.
    static TWindowManager* GetInstance();

    // The script becomes a task of the platform's task list, which owns it.
    void AttachWindowScript(TWindowScript* script);
    TWindowScript* GetScript() const { return mScript; }
    bool EnableStringTable(bool enable);
    void InvalidateScreen() { mInvalid = true; }
    bool IsInvalid() const { return mInvalid; }

private:
    TWindowScript* mScript = nullptr;
    bool mInvalid = true;
};
