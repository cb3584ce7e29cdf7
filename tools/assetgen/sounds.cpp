// The sound effects, each synthesised from a few struck voices and noise.
#include <cmath>
#include <functional>
#include <string>

#include "audiofile.h"
#include "game/assetmanifest.h"
#include "jobs.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

std::vector<float> Silence(double seconds)
{
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate));
}

void Add(std::vector<float>& out, std::vector<float> const& voice, double start, float gain)
{
    size_t at = static_cast<size_t>(start * kSampleRate);
    for (size_t i = 0; i < voice.size() && at + i < out.size(); ++i)
        out[at + i] += voice[i] * gain;
}

std::vector<float> ButtonPress()
{
    TNoise noise(11);
    std::vector<float> out = Silence(0.12);
    Add(out, WoodBlock(1250, 0.12), 0, 0.8f);
    Add(out, Click(noise, 0.02, 0.6), 0, 0.5f);
    return out;
}

std::vector<float> ReelsLand()
{
    TNoise noise(12);
    std::vector<float> out = Silence(0.3);
    Add(out, Kick(0.3), 0, 0.9f);
    Add(out, WoodBlock(420, 0.2), 0, 0.5f);
    Add(out, Click(noise, 0.05, 0.3), 0, 0.4f);
    return out;
}

std::vector<float> ReelWhirl()
{
    const double seconds = 1.4;
    std::vector<float> out = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = 220 + 500 * t / seconds;
        phase += kTwoPi * f / kSampleRate;
        const double tremolo = 0.6 + 0.4 * std::sin(kTwoPi * (14 + 10 * t) * t);
        const double env = std::min(1.0, t / 0.1) * std::min(1.0, (seconds - t) / 0.3);
        out[i] = static_cast<float>(env * tremolo * (std::sin(phase) + 0.4 * std::sin(2.01 * phase)));
    }
    return out;
}

std::vector<float> ScatterChime(int step)
{
    // Each further banana rings a step higher on a pentatonic scale.
    const int notes[5] = {72, 74, 76, 79, 81};
    const int note = notes[std::min(step, 5) - 1];
    std::vector<float> out = Silence(1.2);
    Add(out, Marimba(NoteFrequency(note), 1.0), 0, 0.8f);
    Add(out, Bell(NoteFrequency(note + 12), 1.1), 0.06, 0.35f);
    Add(out, Marimba(NoteFrequency(note + 7), 0.8), 0.12, 0.4f);
    return out;
}

std::vector<float> Won()
{
    std::vector<float> out = Silence(1.4);
    const int notes[5] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i)
        Add(out, Marimba(NoteFrequency(notes[i]), 0.9), 0.09 * i, 0.6f);
    Add(out, Bell(NoteFrequency(96), 1.0), 0.4, 0.3f);
    return out;
}

std::vector<float> Lost()
{
    const double seconds = 1.0;
    std::vector<float> out = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = t < 0.35 ? 330 - 30 * t : 247 - 60 * (t - 0.35);
        phase += kTwoPi * f / kSampleRate;
        const double wah = 0.5 + 0.5 * std::sin(kTwoPi * 5 * t);
        const double env = std::min(1.0, std::fmod(t, 0.35) / 0.02) * std::exp(-std::fmod(t, 0.35) * 2.5) *
                           std::min(1.0, (seconds - t) / 0.1);
        out[i] = static_cast<float>(env * (std::sin(phase) + wah * 0.5 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)));
    }
    return out;
}

std::vector<float> Chip()
{
    TNoise noise(15);
    std::vector<float> out = Silence(0.25);
    Add(out, WoodBlock(2600, 0.06), 0, 0.6f);
    Add(out, Click(noise, 0.03, 0.8), 0, 0.5f);
    Add(out, WoodBlock(2900, 0.05), 0.07, 0.4f);
    Add(out, Click(noise, 0.03, 0.8), 0.07, 0.3f);
    return out;
}

std::vector<float> Shuffle()
{
    TNoise noise(16);
    std::vector<float> out = Silence(0.9);
    for (int i = 0; i < 26; ++i) {
        const double t = 0.05 + i * 0.028 + 0.006 * noise.Next();
        Add(out, Click(noise, 0.03, 0.5), t, 0.5f + 0.2f * noise.Next());
    }
    return out;
}

// The ball rolling round the wheel: a loop of two seconds, whole cycles of every part.
std::vector<float> RouletteLoop()
{
    TNoise noise(17);
    const double seconds = 2.0;
    std::vector<float> out = Silence(seconds);
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        low += 0.05f * (noise.Next() - low);
        out[i] = static_cast<float>(low * (0.7 + 0.3 * std::sin(kTwoPi * 2 * t / seconds * 4)));
    }
    for (int i = 0; i < 16; ++i)
        Add(out, Click(noise, 0.015, 0.9), i * seconds / 16, 0.15f);
    return out;
}

// The ball slowing down: ever sparser clicks, then it drops into a pocket.
std::vector<float> RouletteEnd()
{
    TNoise noise(18);
    std::vector<float> out = Silence(3.2);
    double t = 0, gap = 0.06;
    while (t < 2.6) {
        Add(out, Click(noise, 0.02, 0.9), t, 0.35f);
        t += gap;
        gap *= 1.12;
    }
    Add(out, WoodBlock(1800, 0.1), 2.7, 0.6f);
    Add(out, WoodBlock(1500, 0.1), 2.82, 0.4f);
    Add(out, WoodBlock(1650, 0.08), 2.9, 0.25f);
    return out;
}

std::vector<float> BellRing()
{
    std::vector<float> out = Silence(1.8);
    Add(out, Bell(NoteFrequency(88), 1.7), 0, 0.6f);
    Add(out, Bell(NoteFrequency(95), 1.5), 0.12, 0.35f);
    return out;
}

std::vector<float> Make(std::string const& name)
{
    if (name == "sounds/buttonpress.ogg") return ButtonPress();
    if (name == "sounds/reelsland.ogg") return ReelsLand();
    if (name == "sounds/reelwhirl.ogg") return ReelWhirl();
    if (name == "sounds/bell.ogg") return BellRing();
    if (name == "sounds/doubleupwon.ogg") return Won();
    if (name == "sounds/doubleuplost.ogg") return Lost();
    if (name == "sounds/chip15.ogg") return Chip();
    if (name == "sounds/card_shuffle01.ogg") return Shuffle();
    if (name == "sounds/roulettestart.ogg") return RouletteLoop();
    if (name == "sounds/rouletteend.ogg") return RouletteEnd();
    if (name.compare(0, 8, "sounds/s") == 0)
        return ScatterChime(name[8] - '0');
    return {};
}

}  // namespace

void AddSoundJobs(std::vector<TJob>& jobs)
{
    for (char const* name : manifest::kSounds)
        jobs.push_back([name](TOutput& out) {
            std::vector<float> samples = Make(name);
            if (samples.empty()) {
                out.Error(std::string("no synthesis for ") + name);
                return;
            }
            // The loop must not fade at its ends, or it would pulse.
            Normalise(samples, 0.8f, std::string(name) != "sounds/roulettestart.ogg");
            WriteMonoOgg(out, name, samples, kSampleRate);
        });
}
