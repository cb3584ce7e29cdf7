// The whole run of the program: start-up, the entry function once, shutdown.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "gl/gldisplayhandler.h"
#include "graphics/renderer.h"
#include "linux/platformdata.h"
#include "linux/sysevents.h"
#include "platform/platform.h"

namespace {

// Blocks this large (pictures, decoded music) get pages of their own, so freeing one gives the memory
// back at once. Left to itself the allocator raises this bound after the first such free, and the
// blocks allocated later stay resident in the heap after they are freed.
constexpr int kOwnPagesFrom = 1 << 20;

constexpr char const* kCheatOption = "--cheat";
// The value starts after the option and one separator character.
constexpr size_t kCheatValueOffset = 8;

void ReadCommandLine(TPlatformData* data, int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        data->mCommandLine += str(argv[i]);
        data->mCommandLine += str(" ");
    }
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        size_t option = argument.find(kCheatOption);
        if (option == std::string::npos)
            continue;
        size_t value = option + kCheatValueOffset;
        TPlatform::SetConfig("cheatcode", value < argument.size() ? argument.substr(value).c_str() : "");
    }
}

int Run(int argc, char** argv, TMainCallBack main, bool flag)
{
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    TPlatformData* data = new TPlatformData(argc, argv, flag);
    TPlatform* platform = new TPlatform(data);
    TRenderer::GetInstance();
    data->mMain = main;
    ReadCommandLine(data, argc, argv);
    TGLDisplayHandler::GetInstance()->RebuildDisplay();
    // There is no menu bar, web view or system event handler to install: SDL delivers
    // every event to the fetch, and the window appears with the first display set-up.
    data->mUnicodeInput = TPlatform::GetConfig("VelmoraUnicode", "").length() != 0;
    platform->CreateApplicationWindow();
    platform->InitSound();
    data->mMain(platform, data->mCommandLine.c_str());
    delete platform;
    return 0;
}

}  // namespace

int KestrelExec(int argc, char** argv, TMainCallBack main, bool flag)
{
    try {
        return Run(argc, argv, main, flag);
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception\n");
        // No shutdown runs, but the display must not stay in full screen.
        SysEventsStop();
        return 1;
    }
}
