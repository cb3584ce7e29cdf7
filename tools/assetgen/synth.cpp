// Synthesised voices.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

// Generates instrument voices as mono sample buffers and mixes them into stereo. Each voice
// function turns a length in seconds into samples at kSampleRate and shapes them with an attack
// and a decay; the struck and plucked ones share Partials, while the others run their own loops. A
// caller places voices with AddMono, which sums without limiting, and afterwards scales the result
// with Normalise. Noise voices advance the generator they are given, so the order in which they
// are called changes their sound.
constexpr double kTwoPi = 6.28318530717958647692;

// Sums decaying sine waves, one per entry of ratios. The three lists are read in step and only the
// end of ratios is checked, so gains and decays must be at least as long.
std::vector<float> Partials(double frequency, double seconds, std::initializer_list<double> ratios,
                            std::initializer_list<double> gains, std::initializer_list<double> decays,
                            double attack)
{
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    auto ratio = ratios.begin();
    auto gain = gains.begin();
    auto decay = decays.begin();
    for (; ratio != ratios.end(); ++ratio, ++gain, ++decay)
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // A linear rise over attack seconds times an exponential fall; after one decay time a
            // partial is down to about 37 percent.
            const double env = std::exp(-t / *decay) * std::min(1.0, t / attack);
            out[i] += static_cast<float>(*gain * env * std::sin(kTwoPi * frequency * *ratio * t));
        }
    return out;
}

}  // namespace

double NoteFrequency(int midi)
{
    // Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz and 60 about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void AddMono(TStereo& out, std::vector<float> const& voice, double start, float gain, float pan, bool wrap)
{
    const size_t frames = out.Frames();
    // With no frames, the remainder taken when wrapping would divide by zero.
    if (frames == 0)
        return;
    // Equal-power panning: the squares of l and r add up to gain squared at any position, and the
    // centre gives each side about 0.71. Outside -1..1 one root would be of a negative number.
    const float l = gain * std::sqrt(0.5f * (1 - pan)), r = gain * std::sqrt(0.5f * (1 + pan));
    // The start must not be negative, because the index is unsigned.
    size_t at = static_cast<size_t>(std::llround(start * kSampleRate));
    for (size_t i = 0; i < voice.size(); ++i, ++at) {
        size_t index = at;
        if (index >= frames) {
            if (!wrap)
                break;
            // A tail past the end is folded onto the beginning. In a 1000-frame buffer, a
            // 30-sample voice starting at 990 puts its last 20 samples on frames 0 to 19.
            index %= frames;
        }
        out.left[index] += voice[i] * l;
        out.right[index] += voice[i] * r;
    }
}

std::vector<float> Marimba(double frequency, double seconds)
{
    // Higher partials die sooner (0.02 against 0.45 seconds), which leaves a bright knock followed
    // by a nearly pure tone.
    return Partials(frequency, seconds, {1.0, 3.93, 9.54}, {1.0, 0.35, 0.08}, {0.45, 0.08, 0.02}, 0.002);
}

std::vector<float> Kalimba(double frequency, double seconds)
{
    // The partial at 1.003 beats slowly against the fundamental, about 1.3 times a second at 440
    // Hz.
    return Partials(frequency, seconds, {1.0, 2.0, 5.4, 1.003}, {0.9, 0.12, 0.06, 0.3}, {0.9, 0.25, 0.05, 0.7},
                    0.003);
}

std::vector<float> Bell(double frequency, double seconds)
{
    return Partials(frequency, seconds, {1.0, 2.76, 5.40, 8.93, 2.0}, {1.0, 0.55, 0.3, 0.15, 0.3},
                    {1.4, 0.7, 0.35, 0.18, 0.9}, 0.001);
}

std::vector<float> Bass(double frequency, double seconds)
{
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The last factor brings the level to zero over the final 50 ms, whatever the length, so a
        // short note does not end in a click.
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.6) * std::min(1.0, (seconds - t) / 0.05);
        const double phase = kTwoPi * frequency * t;
        out[i] = static_cast<float>(env * (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase)));
    }
    return out;
}

std::vector<float> Pad(double frequency, double seconds)
{
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::min(1.0, t / 0.6) * std::min(1.0, (seconds - t) / 0.8);
        double v = 0;
        // Three slightly detuned copies, each with a quieter octave, drift in and out of phase and
        // thicken the sound.
        for (double detune : {0.997, 1.0, 1.004})
            v += std::sin(kTwoPi * frequency * detune * t) + 0.3 * std::sin(kTwoPi * 2 * frequency * detune * t);
        // The sines can sum to 3.9 at most, so dividing by 4 keeps the pad below 1.
        out[i] = static_cast<float>(std::max(0.0, env) * v / 4.0);
    }
    return out;
}

std::vector<float> Kick(double seconds)
{
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = 48 + 90 * std::exp(-t / 0.03);
        // The pitch falls from 138 towards 48 Hz, so phase is accumulated sample by sample;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += kTwoPi * f / kSampleRate;
        out[i] = static_cast<float>(std::exp(-t / 0.18) * std::sin(phase));
    }
    return out;
}

std::vector<float> Shaker(TNoise& noise, double seconds)
{
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    float previous = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float white = noise.Next();
        const float high = white - previous;  // first difference: a bright hiss
        previous = white;
        out[i] = static_cast<float>(high * std::min(1.0, t / 0.004) * std::exp(-t / 0.03));
    }
    return out;
}

std::vector<float> WoodBlock(double frequency, double seconds)
{
    return Partials(frequency, seconds, {1.0, 2.4}, {1.0, 0.3}, {0.05, 0.02}, 0.0005);
}

std::vector<float> Click(TNoise& noise, double seconds, double brightness)
{
    const size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    float low = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A one-pole low-pass filter: brightness 1 lets the noise through unchanged, and smaller
        // values follow it more slowly and sound duller.
        low += static_cast<float>(brightness) * (noise.Next() - low);
        // The decay time scales with the length, so any click has fallen to under 1 percent by its
        // end.
        out[i] = static_cast<float>(low * std::exp(-t / (seconds / 5)));
    }
    return out;
}

void Normalise(std::vector<float>& samples, float peak, bool fadeEdges)
{
    float high = 0;
    for (float s : samples)
        high = std::max(high, std::fabs(s));
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (high > 0)
        for (float& s : samples)
            s *= peak / high;
    if (!fadeEdges)
        return;
    // 220 samples, or 5 ms, but no more than half the buffer. An empty buffer gives 0, so the loop
    // below never computes size() - 1 on it.
    const size_t fade = std::min<size_t>(samples.size() / 2, kSampleRate / 200);
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / fade;
        // Counts back from the last sample, which is multiplied by 0.
        samples[samples.size() - 1 - i] *= k;
    }
}

void Normalise(TStereo& samples, float peak)
{
    // One peak is taken over both channels so that the balance survives. Peaks of 0.5 and 1.5
    // brought to 0.9 become 0.3 and 0.9.
    float high = 0;
    for (size_t i = 0; i < samples.Frames(); ++i)
        high = std::max({high, std::fabs(samples.left[i]), std::fabs(samples.right[i])});
    if (high > 0)
        for (size_t i = 0; i < samples.Frames(); ++i) {
            samples.left[i] *= peak / high;
            samples.right[i] *= peak / high;
        }
}
