// The spoken roulette results, from espeak-ng run at build time (by argument vector, no shell).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audiofile.h"
#include "game/assetmanifest.h"
#include "jobs.h"
#include "common/wholefile.h"

// Produces one Ogg file per entry of the manifest's voice list by running espeak-ng. AddVoiceJobs
// only queues the work; when a job runs, it has the words spoken into a temporary WAV, reads that
// back as float samples, trims and levels them, and writes the result. Any failure along the way
// ends in one error for that voice.
extern char** environ;

namespace {

bool Speak(std::string const& words, std::string const& wavPath)
{
    std::vector<std::string> args = {"espeak-ng", "-v", "en-us", "-s", "150", "-p", "40", "-a", "160",
                                     "-w", wavPath, words};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay alive and unchanged until the
    // spawn; the list must end with a null.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Searches PATH for the program and returns an error number, not -1, when it cannot start;
    // then there is no child to wait for.
    const int failed = posix_spawnp(&child, "espeak-ng", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child ended by a signal counts as a failure, as does a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uint32_t Little(std::string const& bytes, size_t at, int size)
{
    // Starts at the highest byte, so 44 AC 00 00 gives 44100. The caller must make sure that at +
    // size stays within bytes.
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// 16-bit mono PCM from a RIFF file; false for anything else.
bool ReadWav(std::string const& bytes, std::vector<float>* samples, int* rate)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = Little(bytes, at + 4, 4);
        const size_t body = at + 8;
        // The declared size can exceed what the file holds, so reads are limited to the bytes
        // present.
        const size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            channels = static_cast<int>(Little(bytes, body + 2, 2));
            *rate = static_cast<int>(Little(bytes, body + 4, 4));
            bits = static_cast<int>(Little(bytes, body + 14, 2));
        } else if (id == "data") {
            // The format chunk has to come before the data; otherwise channels is still 0 and the
            // file is refused.
            if (channels != 1 || bits != 16)
                return false;
            // An odd last byte is ignored. The cast to int16_t restores the sign, so FFFF becomes
            // -1 before scaling.
            for (size_t i = 0; i + 1 < available; i += 2)
                samples->push_back(static_cast<int16_t>(Little(bytes, body + i, 2)) / 32768.0f);
            return true;
        }
        // Chunks are padded to an even length, so a 5-byte body takes up 6.
        at = body + size + (size & 1);
    }
    return false;
}

// Drops the silence before and after the words.
void Trim(std::vector<float>& samples, int rate)
{
    size_t first = 0, last = samples.size();
    while (first < last && std::fabs(samples[first]) < 0.01f)
        ++first;
    while (last > first && std::fabs(samples[last - 1]) < 0.01f)
        --last;
    // Keeps up to 20 ms on either side so that soft starts and endings survive. If no sample
    // reaches the threshold, only the last 20 ms remain.
    const size_t margin = static_cast<size_t>(rate / 50);
    first = first > margin ? first - margin : 0;
    last = std::min(samples.size(), last + margin);
    samples = std::vector<float>(samples.begin() + first, samples.begin() + last);
}

}  // namespace

void AddVoiceJobs(std::vector<TJob>& jobs)
{
    for (manifest::Voice const& voice : manifest::kVoices)
        jobs.push_back([&voice](TOutput& out) {
            const std::string name = "sounds/voice/" + std::to_string(voice.code) + ".ogg";
            // The code in the name gives each voice its own temporary file, so jobs do not
            // overwrite one another's.
            const std::string wav = out.Root() + "/voice-" + std::to_string(voice.code) + ".wav";
            std::string bytes;
            std::vector<float> samples;
            int rate = 0;
            // Each step needs the one before it, and the first failure skips the rest.
            const bool spoken = Speak(voice.words, wav) && ReadWholeFile(wav, &bytes) && ReadWav(bytes, &samples, &rate);
            // Comes before the check so that the temporary file goes away on failure too.
            std::remove(wav.c_str());
            if (!spoken || samples.empty()) {
                out.Error("espeak-ng could not say " + std::string(voice.words));
                return;
            }
            Trim(samples, rate);
            Normalise(samples, 0.9f, true);
            WriteMonoOgg(out, name, samples, rate);
        });
}
