// Processor time per frame, over all threads, of the real game screen (reels, control strip, labels,
// trails) drawn into the 800 x 600 frame and presented into an 800 x 600 window and a 1920 x 1080 full
// screen. Each run is the whole program in a child process on an X server of its own, with the platform
// clock moved 12 ms a turn so that every turn draws a frame; Play is pressed as soon as the menu shows.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Torvane/machine/machinerandom.h"
#include "Torvane/runtime/engine.h"
#include "core/random.h"
#include "core/task.h"
#include "game/gamefiles.h"
#include "game/gamescreen.h"
#include "game/gamestart.h"
#include "game/gamestate.h"
#include "game/menu.h"
#include "platform/platform.h"
#include "support/faketime.h"
#include "support/ownxserver.h"
#include "support/tempfolder.h"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 300;
// The engine draws at most every 12 ms of the platform clock.
constexpr uint32_t kTurnMs = 12;

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct TMeasure {
    FakeTime* time = nullptr;
    int frames = 0;
    double startCpu = 0;
    double msPerFrame = -1;
};

TMeasure sMeasure;
bool sFullscreen = false;

// Moves the clock each idle turn, and counts the frames drawn once the game screen stands.
class FrameMeter : public TTask {
public:
    bool Ready(ETaskContext context) override
    {
        mContext = context;
        return true;
    }
    bool DoTask() override
    {
        if (mContext == kEventPass) {
            sMeasure.time->Advance(kTurnMs);
            if (!mPlayed && MainMenuShown()) {
                mPlayed = true;
                PlayClick();
            }
            return true;
        }
        if (!spinButton || !SpinEnabled())
            return true;
        ++sMeasure.frames;
        if (sMeasure.frames == kWarmUpFrames)
            sMeasure.startCpu = ProcessCpuMs();
        if (sMeasure.frames == kWarmUpFrames + kMeasuredFrames) {
            sMeasure.msPerFrame = (ProcessCpuMs() - sMeasure.startCpu) / kMeasuredFrames;
            TPlatform::GetInstance()->Exit(0);
        }
        return true;
    }

private:
    ETaskContext mContext = kEventPass;
    bool mPlayed = false;
};

void MeasuringMain(TPlatform* platform, char const*)
{
    // The machine's draws from a fixed seed: every run measures the same symbols on the reels.
    auto draws = std::make_shared<TRandom>();
    SetMachineRandSource([draws] { return draws->Rand32(); });
    LoadOptionsData();
    fullScreen[CurrentPlayerID] = sFullscreen;
    platform->AdoptTask(new FrameMeter);
    Initialize(platform, "Canopy Cash", 800, 600, sFullscreen, LoadingProc, UnloadingProc);
}

// The game reads its assets from the build folder and keeps its files in a folder of its own.
[[noreturn]] void RunGame(int report)
{
    TempFolder home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(CANOPY_BINARY_DIR) != 0)
        _exit(2);
    FakeTime time(1000);
    sMeasure.time = &time;
    char program[] = "canopy-cash";
    char* argv[] = {program, nullptr};
    KestrelExec(1, argv, MeasuringMain, false);
    ssize_t written = write(report, &sMeasure.msPerFrame, sizeof sMeasure.msPerFrame);
    _exit(written == sizeof sMeasure.msPerFrame ? 0 : 3);
}

double MeasureInChild()
{
    int report[2];
    if (pipe(report) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        RunGame(report[1]);
    }
    close(report[1]);
    double msPerFrame = -1;
    if (child < 0 || read(report[0], &msPerFrame, sizeof msPerFrame) != sizeof msPerFrame)
        msPerFrame = -1;
    close(report[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return msPerFrame;
}

void GameScreenFrame(benchmark::State& state)
{
    OwnXServer server(1920, 1080);
    if (!server.Started()) {
        state.SkipWithError("no X server");
        return;
    }
    sFullscreen = state.range(0) != 0;
    double msPerFrame = -1;
    for (auto _ : state)
        msPerFrame = MeasureInChild();
    if (msPerFrame < 0) {
        state.SkipWithError("the game did not reach its game screen");
        return;
    }
    state.counters["cpu_ms_per_frame"] = msPerFrame;
    state.SetLabel(sFullscreen ? "1920x1080 full screen" : "800x600 window");
}

BENCHMARK(GameScreenFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
