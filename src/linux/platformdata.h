// The platform implementation: the Linux side of TPlatform, one record owned by the singleton.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/color.h"
#include "core/event.h"
#include "core/random.h"
#include "core/rect.h"
#include "core/str.h"
#include "core/task.h"
#include "platform/platform.h"
#include "text/fontdata.h"

class TAssetManager;
class TKsMiniVecDraw;
class TSoundManager;
class TStringTable;
class TTexture;
class TWindowManager;
struct SysEvent;

class TPlatformData {
public:
    // The bundle's name, as the folders and the window title use it.
    static constexpr char const* kBundleName = "Canopy Cash";

    TPlatformData(int argc, char** argv, bool flag);
    ~TPlatformData();
    TPlatformData(TPlatformData const&) = delete;
    TPlatformData& operator=(TPlatformData const&) = delete;

    str GetVersion() const { return mVersion; }
    // The bundle's name in lower case.
    str GetProductName() const;

    void GetEvent(TEvent* event);
    // Translates one system event into one or two records at the back of the queue.
    void QueueEvent(SysEvent const& event);

    bool IsFullscreen() const { return mFullscreen; }
    bool IsForeground() const { return mForeground; }

    // Switches between windowed and full screen; always true.
    bool SetFullscreen(bool on);

    // The display set-up, the cursors and the frame's start and end (presentation included).
    void SetDisplay(unsigned width, unsigned height, bool fullscreen);
    void ShowCursor(bool show);
    void SetCursor(std::shared_ptr<TTexture> picture, TPoint hotspot, bool skip);
    bool IsMouseInContent();
    void HideSystemCursorOverContent();
    bool BeginDraw(bool flag);
    void EndDraw(bool flip);
    void FillRect(int left, int top, int right, int bottom, TColor const& color, std::shared_ptr<TTexture> texture);
    void GetViewPortScale(float* scale);
    void SetWindowTitle(char const* title);
    void OpenBrowser(char const* url);

    TRandom mRandom;
    bool mExitRequested = false;
    TMainCallBack mMain = nullptr;
    str mCommandLine;
    bool mForeground = true;
    bool mQuitRequest = false;
    str mUserDir;
    str mCommonDir;
    str mDesktopDir;
    str mVersion;
    TTaskList mTaskList;
    TWindowManager* mWindowManager = nullptr;
    TAssetManager* mAssetManager = nullptr;
    TSoundManager* mSoundManager = nullptr;
    TStringTable* mStringTable = nullptr;
    TFontData mFontData;
    // The glyph rasteriser, made by the first display set-up.
    TKsMiniVecDraw* mVecDraw = nullptr;
    float mViewportScale = 1.0f;
    // Newest at the back; the fetch takes from the back.
    std::vector<TEvent> mEvents;
    bool mDrawnCursor = true;
    bool mFullscreen = false;
    int32_t mCursorMode = 0;
    str mTitle;
    // Set when the Unicode text-input events make the key records.
    bool mUnicodeInput = false;

private:
    void Append(int32_t type, int32_t code, int32_t x, int32_t y);
    void AppendAtMouse(int32_t type, int32_t code);
    void QueueKeyDown(SysEvent const& event);
    void QueueText(SysEvent const& event);
    void QueueTextUnit(int unit);
    void QueueButton(SysEvent const& event);
    void QueueWheel(SysEvent const& event);
    void QueueActivation(bool active);
    void QueueMinimized(bool minimized);
    void Idle(TEvent* event);
    void FindFolders();

    // The quit event goes out once for the life of the platform.
    bool mQuitSent = false;
    uint32_t mBackgroundSleep = 0;
    bool mMinimized = false;
    // The modifier keys of the system event being translated.
    int32_t mEventModifiers = 0;
};
