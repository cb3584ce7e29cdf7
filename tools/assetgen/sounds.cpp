// The sound effects, each synthesised from a few struck voices and noise.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "audiofile.h"
#include "game/assetmanifest.h"
#include "jobs.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// The buffer made here fixes a sound's length, because the mixing helpers below never enlarge it.
std::vector<float> Silence(double seconds)
{
    return std::vector<float>(static_cast<size_t>(seconds * kSampleRate));
}

// Mixes by adding, so voices may overlap. Whatever runs past the end of the buffer is cut off, and
// a voice that starts beyond it adds nothing. The start must not be negative, as it becomes an
// unsigned index.
void Add(std::vector<float>& out, std::vector<float> const& voice, double start, float gain)
{
    size_t at = static_cast<size_t>(start * kSampleRate);
    for (size_t i = 0; i < voice.size() && at + i < out.size(); ++i)
        out[at + i] += voice[i] * gain;
}

// Adds a voice whose tail runs past the end on into the start: a loop without a seam.
void AddWrapped(std::vector<float>& out, std::vector<float> const& voice, double start, float gain)
{
    const size_t at = static_cast<size_t>(start * kSampleRate);
    // The index wraps round: in a buffer of 100 samples, a voice of 30 placed at 90 writes its
    // last 20 samples to positions 0 to 19. The buffer must not be empty, or the remainder would
    // divide by zero.
    for (size_t i = 0; i < voice.size(); ++i)
        out[(at + i) % out.size()] += voice[i] * gain;
}

// Noise through a low-pass whose cut-off follows `cutoff(t)` (0..1), shaped by `envelope(t)`.
std::vector<float> Swept(TNoise& noise, double seconds, std::function<double(double)> const& cutoff,
                         std::function<double(double)> const& envelope)
{
    std::vector<float> out = Silence(seconds);
    float low = 0, band = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Both curves receive the position as a fraction from 0 to just under 1, not in seconds,
        // so they stretch with the length of the sound.
        const double t = static_cast<double>(i) / out.size();
        const float k = static_cast<float>(std::clamp(cutoff(t), 0.001, 1.0));
        low += k * (noise.Next() - low);
        band += k * (low - band);
        // Subtracting the twice-smoothed noise from the once-smoothed removes the slow drift and
        // leaves a band that moves with the cut-off.
        out[i] = static_cast<float>((low - band) * envelope(t));
    }
    return out;
}

// Rising takes the cut-off from 0.02 to 0.52, falling from 0.5 to 0.05. The half-sine envelope
// starts and ends at practically nothing, so there is no click at either end. Sounds with the same
// direction differ only by their seed.
std::vector<float> Whoosh(uint32_t seed, bool rising)
{
    TNoise noise(seed);
    return Swept(noise, 0.7, [rising](double t) { return rising ? 0.02 + 0.5 * t : 0.5 - 0.45 * t; },
                 [](double t) { return std::sin(3.14159 * t); });
}

std::vector<float> Coins()
{
    std::vector<float> out = Silence(1.2);
    const int notes[7] = {88, 91, 86, 93, 89, 95, 91};
    for (int i = 0; i < 7; ++i)
        Add(out, Bell(NoteFrequency(notes[i]), 0.5), 0.07 * i, 0.45f);
    return out;
}

std::vector<float> Chatter()
{
    TNoise noise(31);
    std::vector<float> out = Silence(4.0);
    for (int i = 0; i < 14; ++i) {
        const double start = 0.28 * i + 0.05 * noise.Next();
        const double seconds = 0.08 + 0.04 * noise.Next();
        std::vector<float> call = Silence(seconds);
        const double base = 900 + 300 * noise.Next();
        double phase = 0;
        for (size_t k = 0; k < call.size(); ++k) {
            const double t = static_cast<double>(k) / kSampleRate;
            // The phase is summed sample by sample because the pitch moves all the time; computing
            // it from the time alone would distort the glide. Each call rises 600 Hz above its
            // base by the middle and comes back.
            phase += 2 * 3.14159265 * (base + 600 * std::sin(3.14159 * t / seconds)) / kSampleRate;
            // The half-sine envelope closes each call at both ends, and bending the phase with a
            // wave at half its speed roughens the tone.
            call[k] = static_cast<float>(std::sin(3.14159 * t / seconds) * std::sin(phase + 2 * std::sin(phase * 0.5)));
        }
        AddWrapped(out, call, start, i % 3 == 2 ? 0.3f : 0.6f);
    }
    return out;
}

std::vector<float> Rumble()
{
    TNoise noise(32);
    std::vector<float> out = Silence(3.0);
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += 0.01f * (noise.Next() - low);
        // Such heavy smoothing leaves the noise very quiet, so it is raised here to stand beside
        // the kicks.
        out[i] = low * 6;
    }
    // The filter settles within the first tenth of a second; fold that start into the end.
    const size_t blend = kSampleRate / 10;
    for (size_t i = 0; i < blend; ++i) {
        const float k = static_cast<float>(i) / blend;
        out[i] = out[i] * k + out[out.size() - blend + i] * (1 - k);
    }
    // Six kicks half a second apart fill the three seconds, so the gap from the last kick to the
    // first of the next round is also half a second. They are added after the blend, which leaves
    // them untouched.
    for (int i = 0; i < 6; ++i)
        AddWrapped(out, Kick(0.4), 0.5 * i, 0.5f);
    return out;
}

// The pitch reaches only the wood block; kick and click are the same for each caller. That is
// enough to tell the light hit at 600 from the heavy one at 160.
std::vector<float> Thud(double pitch)
{
    TNoise noise(33);
    std::vector<float> out = Silence(0.6);
    Add(out, Kick(0.6), 0, 1.0f);
    Add(out, WoodBlock(pitch, 0.2), 0, 0.4f);
    Add(out, Click(noise, 0.12, 0.15), 0, 0.5f);
    return out;
}

std::vector<float> Pop()
{
    std::vector<float> out = Silence(0.2);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch drops from 1200 Hz towards 300 within a few hundredths of a second: after
        // 0.015 seconds it is already near 631. This quick fall makes the pop.
        phase += 2 * 3.14159265 * (300 + 900 * std::exp(-t / 0.015)) / kSampleRate;
        out[i] = static_cast<float>(std::exp(-t / 0.04) * std::sin(phase));
    }
    return out;
}

std::vector<float> Boom()
{
    TNoise noise(34);
    std::vector<float> out = Silence(1.6);
    Add(out, Kick(1.0), 0, 1.0f);
    Add(out, Swept(noise, 0.8, [](double t) { return 0.3 - 0.25 * t; }, [](double t) { return std::exp(-4 * t); }), 0, 1.2f);
    // A crackle of 24 clicks follows the blast, spaced about 0.05 seconds apart with some jitter.
    // Each is quieter than the one before: click 12 comes at roughly 0.8 seconds with half the
    // gain of the first.
    for (int i = 0; i < 24; ++i)
        Add(out, Click(noise, 0.02, 0.9), 0.2 + 0.05 * i + 0.02 * noise.Next(), 0.25f * (1 - i / 24.0f));
    return out;
}

std::vector<float> Chime()
{
    std::vector<float> out = Silence(1.0);
    Add(out, Bell(NoteFrequency(84), 0.9), 0, 0.5f);
    Add(out, Bell(NoteFrequency(91), 0.8), 0.08, 0.4f);
    return out;
}

// The count must lie between 1 and 8, the size of the scale table. The length grows with it: 4
// notes give 1.68 seconds and 8 give 2.16.
std::vector<float> Fanfare(int notes)
{
    std::vector<float> out = Silence(0.12 * notes + 1.2);
    const int scale[8] = {72, 76, 79, 84, 79, 84, 88, 91};
    for (int i = 0; i < notes; ++i) {
        Add(out, Marimba(NoteFrequency(scale[i]), 0.9), 0.12 * i, 0.6f);
        // The same note an octave lower, at half the gain, gives the melody body.
        Add(out, Marimba(NoteFrequency(scale[i] - 12), 0.6), 0.12 * i, 0.3f);
    }
    // The closing bell comes one step after the last note and an octave above it. The extra 1.2
    // seconds in the buffer are its room to ring.
    Add(out, Bell(NoteFrequency(scale[notes - 1] + 12), 1.2), 0.12 * notes, 0.35f);
    return out;
}

std::vector<float> ButtonPress()
{
    // A noise source of its own with a fixed seed makes the sound independent of which other
    // sounds are made, and in what order.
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
        // The whirl climbs steadily from 220 to 720 Hz over its length.
        const double f = 220 + 500 * t / seconds;
        phase += kTwoPi * f / kSampleRate;
        // The flutter quickens too, because its rate itself contains t. The level moves between
        // 0.2 and 1.0, so it never drops out entirely.
        const double tremolo = 0.6 + 0.4 * std::sin(kTwoPi * (14 + 10 * t) * t);
        const double env = std::min(1.0, t / 0.1) * std::min(1.0, (seconds - t) / 0.3);
        // The overtone sits at 2.01 times the phase rather than 2, so it drifts slowly against the
        // base tone and the sound stays alive.
        out[i] = static_cast<float>(env * tremolo * (std::sin(phase) + 0.4 * std::sin(2.01 * phase)));
    }
    return out;
}

std::vector<float> ScatterChime(int step)
{
    // Each further banana rings a step higher on a pentatonic scale.
    const int notes[5] = {72, 74, 76, 79, 81};
    // Steps count from 1, and those above 5 repeat the highest note: step 7 reads notes[4]. A step
    // of 0 would read before the table.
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
        // Two sagging tones: 330 Hz sliding to about 320, then from 0.35 seconds on 247 sliding to
        // 208.
        const double f = t < 0.35 ? 330 - 30 * t : 247 - 60 * (t - 0.35);
        phase += kTwoPi * f / kSampleRate;
        const double wah = 0.5 + 0.5 * std::sin(kTwoPi * 5 * t);
        // The remainder restarts the envelope every 0.35 seconds, so three strokes are heard, at
        // 0, 0.35 and 0.7, though the pitch jumps only once. The last factor fades the final tenth
        // of a second so the cut third stroke ends smoothly.
        const double env = std::min(1.0, std::fmod(t, 0.35) / 0.02) * std::exp(-std::fmod(t, 0.35) * 2.5) *
                           std::min(1.0, (seconds - t) / 0.1);
        out[i] = static_cast<float>(env * (std::sin(phase) + wah * 0.5 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)));
    }
    return out;
}

// Two taps 0.07 seconds apart, the second higher and softer, like one chip settling on another.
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
        // A small random shift on each click breaks the even spacing of 0.028 seconds, which would
        // otherwise sound like a machine.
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
        // The swell runs at 4 Hz, which makes 8 whole cycles in the two seconds, so it is at the
        // same point at the end as at the start.
        out[i] = static_cast<float>(low * (0.7 + 0.3 * std::sin(kTwoPi * 2 * t / seconds * 4)));
    }
    // Clicks fall every 0.125 seconds, the last at 1.875. It fits before the end, so plain Add
    // will do and nothing needs wrapping.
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
    // Each gap is 12 percent longer than the one before, so clicks fall at 0, 0.06, 0.127, 0.203
    // and so on. The 17th and last comes at about 2.57 seconds, ahead of the drop at 2.7.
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

// Turns a manifest name into samples by exact match. A new entry in the manifest needs a line
// here, or its job ends in an error.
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
    if (name == "sounds/borrowcash.ogg") return Coins();
    if (name == "sounds/chatter.ogg") return Chatter();
    if (name == "sounds/coconuthit.ogg") return Thud(600);
    if (name == "sounds/cocopop.ogg") return Pop();
    if (name == "sounds/fireworks_start.ogg") return Whoosh(35, true);
    if (name == "sounds/fireworks_end.ogg") return Boom();
    if (name == "sounds/jackpot-boulder-flying.ogg") return Whoosh(36, false);
    if (name == "sounds/jackpot-boulder-lands.ogg") return Thud(160);
    if (name == "sounds/jchime.ogg") return Chime();
    if (name == "sounds/jwon.ogg") return Fanfare(8);
    if (name == "sounds/mwon.ogg") return Fanfare(4);
    if (name == "sounds/qwoosh.ogg") return Whoosh(37, true);
    if (name == "sounds/rock.ogg") return Rumble();
    // Catches names such as "sounds/s3.ogg", 13 characters with the step at index 8. The character
    // is not checked, so names of this shape must carry a digit from 1 upwards.
    if (name.compare(0, 8, "sounds/s") == 0 && name.size() == 13)
        return ScatterChime(name[8] - '0');
    // Empty samples tell AddSoundJobs that the name is unknown.
    return {};
}

}  // namespace

// Only queues the work, one job for each manifest name; the synthesis happens when a job is run.
// The job keeps the name's pointer, not a copy of the text, so the manifest strings must outlive
// it.
void AddSoundJobs(std::vector<TJob>& jobs)
{
    for (char const* name : manifest::kSounds)
        jobs.push_back([name](TOutput& out) {
            std::vector<float> samples = Make(name);
            if (samples.empty()) {
                out.Error(std::string("no synthesis for ") + name);
                return;
            }
            // A loop must not fade at its ends, or it would pulse.
            bool looping = false;
            // Wrapping the name in a string compares the text; two bare pointers could differ for
            // equal names.
            for (char const* loop : manifest::kLoopingSounds)
                looping = looping || std::string(loop) == name;
            // Summed voices have no fixed peak, so the gains used above matter only relative to
            // each other within one sound. The level is set here, after all mixing and before
            // writing.
            Normalise(samples, 0.8f, !looping);
            WriteMonoOgg(out, name, samples, kSampleRate);
        });
}
