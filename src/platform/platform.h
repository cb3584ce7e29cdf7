// The platform singleton: the facade through which every subsystem reaches the system.
#pragma once

#include <cstdint>
#include <functional>

#include "core/debuglog.h"
#include "core/str.h"
#include "graphics/renderhost.h"
#include "text/texthost.h"
#include "windows/windowhost.h"

class TAssetManager;
class TPlatform;
class TPlatformData;
class TSoundManager;
class TStringTable;
class TTask;
class TTaskList;
class TWindowManager;
struct TEvent;

typedef void (*TMainCallBack)(TPlatform* platform, const char* commandLine);

// Runs the whole program: start-up, `main` once with the command line, shutdown.
// Returns the process status: 0 on a normal end, 1 after an unhandled exception.
int KestrelExec(int argc, char** argv, TMainCallBack main, bool flag);

class TPlatform final : public TWindowHost, public TTextHost, public TRenderHost {
public:
    // Configuration keys.
    static constexpr char const* kGameName = "gamename";
    static constexpr char const* kGameVersion = "version";
    static constexpr char const* kFirstPeek = "firstpeek";
    static constexpr char const* kComputerId = "computerid";
    static constexpr char const* kCheatMode = "cheatmode";
    static constexpr char const* kEncryptionKey = "encryptionkey";

    explicit TPlatform(TPlatformData* data);
    ~TPlatform();
    TPlatform(TPlatform const&) = delete;
    TPlatform& operator=(TPlatform const&) = delete;

    // The singleton; null before start-up and after shutdown.
    static TPlatform* GetInstance();
    TPlatformData* GetData() const { return mData; }

    TWindowManager* GetWindowManager() const;
    TStringTable* GetStringTable() const override;
    TSoundManager* GetSoundManager() const;
    TAssetManager* GetAssetManager() const;
    TTaskList* GetTaskList() const override;
    void AdoptTask(TTask* task) override;

    uint32_t Rand();
    bool InitSound();
    void CreateApplicationWindow();
    // Asks the program to end; the next fetch reports the quit event once.
    void Exit(int code) override;
    void GetEvent(TEvent* event);

    // The configuration map; usable before the singleton exists.
    static str GetConfig(str key, str fallback);
    static void SetConfig(str key, str value);
    static bool IsEnabled(str key);

    // Milliseconds of the monotonic clock since start-up, held at 0xFFFFFFFF.
    static uint32_t Timer();
    // Replaces the clock behind Timer (tests); an empty source restores it.
    static void SetTimeSource(std::function<uint32_t()> source);

    // The text layer's services: the font cache, the rasteriser and the viewport's scale.
    TFontData* GetFontData() const override;
    TKsMiniVecDraw* GetVecDraw() const override;
    float GetViewportScale() const override;
    void InvalidateScreen() override;

    // The renderer's services: the frame on the system's window, the screen size, the cursor
    // and the overlay text.
    bool BeginFrame(bool copyFront) override;
    void EndFrame(bool present) override;
    bool GetScreenSize(unsigned* width, unsigned* height) const override;
    bool ShowsDrawnCursor() override;
    TOverlayText* CreateOverlayText(unsigned width, unsigned height, unsigned size,
                                    TColor const& colour) override;

    // Display, cursor and frame.
    void SetDisplay(unsigned width, unsigned height, bool fullscreen);
    void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen);
    bool IsFullscreen() const override;
    bool IsForeground() const override;
    void ShowCursor(bool show);
    void SetWindowTitle(char const* title);
    // When the display goes away the program cannot go on: writeFiles runs, then the process
    // ends at once with status 1. Null: it ends with nothing written.
    static void OnDisplayLost(void (*writeFiles)());
    void OpenBrowser(char const* url) override;
    int GetCursorMode() const override;
    bool GetDisplayReady() const override;
    bool StringToClipboard(str text) override;
    str StringFromClipboard() override;

private:
    static void InstallLookups();

    static TPlatform* mPlatform;
    TPlatformData* mData;
};
