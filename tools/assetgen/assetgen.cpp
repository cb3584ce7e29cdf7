// canopy-assetgen: paints, synthesises and writes every asset of the game into one folder.
// Usage: canopy-assetgen ASSETS_FOLDER
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "jobs.h"

namespace {

void RunAll(std::vector<TJob> const& jobs, TOutput& out)
{
    std::atomic<size_t> next{0};
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back([&] {
            for (size_t job = next++; job < jobs.size(); job = next++)
                jobs[job](out);
        });
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: canopy-assetgen ASSETS_FOLDER\n");
        return 2;
    }
    TOutput out(argv[1]);
    // The longest jobs first, so that the pool finishes together.
    std::vector<TJob> jobs;
    AddMusicJobs(jobs);
    AddVoiceJobs(jobs);
    AddPictureJobs(jobs);
    AddFontJobs(jobs);
    AddSoundJobs(jobs);
    AddDataJobs(jobs);
    RunAll(jobs, out);
    WriteAtlas(out);
    RunAll({WriteContactSheet, WritePreview}, out);
    CheckManifest(out);
    for (std::string const& error : out.Errors())
        std::fprintf(stderr, "canopy-assetgen: %s\n", error.c_str());
    return out.Errors().empty() ? 0 : 1;
}
