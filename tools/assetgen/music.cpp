// The music: seamless loops from a small sequencer. Marimba and kalimba lines over bass,
// shakers and soft drums; every note's tail wraps round to the start so the loop has no seam.
#include <cmath>
#include <string>

#include "audiofile.h"
#include "game/assetmanifest.h"
#include "jobs.h"

namespace {

struct TTune {
    const char* name;
    uint32_t seed;
    double bpm;
    int bars;
    int root;              // MIDI note of the key
    bool minor;
    int progression[4];    // chord roots in semitones above the key, one per bar
    bool kalimbaLead;
    bool pad;
    float drive;           // how busy the percussion is, 0..1
};

// clang-format off
const TTune kTunes[] = {
    {"music/menumusic.ogg",    101, 96,  12, 60, false, {0, 9, 5, 7},  false, false, 0.5f},
    {"music/song1.ogg",        202, 118, 16, 62, false, {0, 5, 9, 7},  false, false, 0.9f},
    {"music/song2.ogg",        303, 110, 14, 65, false, {0, 7, 9, 5},  true,  false, 0.8f},
    {"music/song3.ogg",        404, 124, 16, 57, false, {0, 5, 7, 5},  false, false, 1.0f},
    {"music/song4.ogg",        505, 104, 12, 64, false, {0, 9, 2, 7},  true,  false, 0.7f},
    {"music/featuremusic.ogg", 606, 88,  12, 57, true,  {0, 8, 3, 10}, true,  true,  0.6f},
};
// clang-format on

int ScaleNote(TTune const& tune, int degree)
{
    static const int kMajor[5] = {0, 2, 4, 7, 9};
    static const int kMinor[5] = {0, 3, 5, 7, 10};
    const int* scale = tune.minor ? kMinor : kMajor;
    const int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    return tune.root + 12 * octave + scale[degree - 5 * octave];
}

int ChordTone(TTune const& tune, int bar, int index)
{
    const int root = tune.root + tune.progression[bar % 4];
    const bool minorChord = tune.minor ? (tune.progression[bar % 4] == 0 || tune.progression[bar % 4] == 5)
                                       : (tune.progression[bar % 4] == 9 || tune.progression[bar % 4] == 2);
    const int third = minorChord ? 3 : 4;
    const int tones[3] = {0, third, 7};
    return root + tones[index % 3] + 12 * (index / 3);
}

// A two-bar phrase of eighth notes: -1 rests, otherwise a scale degree.
std::vector<int> Phrase(TNoise& noise, int start)
{
    std::vector<int> notes(16, -1);
    int degree = start;
    for (int i = 0; i < 16; ++i) {
        const bool strong = i % 4 == 0;
        if (strong || noise.Next() > 0.1f) {
            degree += static_cast<int>(std::lround(noise.Next() * 2.2f));
            degree = std::max(3, std::min(degree, 11));
            notes[i] = degree;
        }
        if (i == 15 || i == 7)
            notes[i] = -1;  // breathe at the end of each bar
    }
    return notes;
}

TStereo Render(TTune const& tune)
{
    const double beat = 60.0 / tune.bpm;
    const double eighth = beat / 2;
    const double bar = 4 * beat;
    const size_t frames = static_cast<size_t>(std::llround(tune.bars * bar * kSampleRate));
    TStereo out(frames);
    TNoise noise(tune.seed);

    // Phrases A B A C across the loop.
    const std::vector<int> a = Phrase(noise, 6), b = Phrase(noise, 8), c = Phrase(noise, 5);
    for (int barIndex = 0; barIndex < tune.bars; ++barIndex) {
        const double t0 = barIndex * bar;
        // Bass on one and three, with a pickup before the next bar.
        const int bass = tune.root - 24 + tune.progression[barIndex % 4];
        AddMono(out, Bass(NoteFrequency(bass), beat * 1.8), t0, 0.55f, 0, true);
        AddMono(out, Bass(NoteFrequency(bass + 7), beat * 1.4), t0 + 2 * beat, 0.45f, 0, true);
        AddMono(out, Bass(NoteFrequency(bass + 12), eighth * 0.9), t0 + 3.5 * beat, 0.3f, 0, true);
        if (tune.pad)
            for (int k = 0; k < 3; ++k)
                AddMono(out, Pad(NoteFrequency(ChordTone(tune, barIndex, k) - 12), bar * 1.05), t0, 0.12f,
                        k - 1.0f, true);
        // Arpeggio of the chord in eighths.
        static const int kPattern[8] = {0, 1, 2, 3, 2, 1, 2, 4};
        for (int i = 0; i < 8; ++i) {
            const int note = ChordTone(tune, barIndex, kPattern[i]);
            auto voice = tune.kalimbaLead ? Marimba(NoteFrequency(note), 0.6) : Kalimba(NoteFrequency(note), 0.9);
            AddMono(out, voice, t0 + i * eighth, 0.16f, i % 2 ? 0.5f : -0.5f, true);
        }
        // The lead phrase.
        const int section = (barIndex / 2) % 4;
        const std::vector<int>& phrase = section == 1 ? b : section == 3 ? c : a;
        for (int i = 0; i < 8; ++i) {
            const int degree = phrase[(barIndex % 2) * 8 + i];
            if (degree < 0)
                continue;
            const double f = NoteFrequency(ScaleNote(tune, degree));
            auto voice = tune.kalimbaLead ? Kalimba(f, 1.2) : Marimba(f, 0.9);
            AddMono(out, voice, t0 + i * eighth, 0.42f, 0.15f, true);
            // A soft echo three eighths later, to the other side.
            AddMono(out, voice, t0 + (i + 3) * eighth, 0.12f, -0.6f, true);
        }
        // Percussion.
        for (int i = 0; i < 8; ++i) {
            const float accent = i % 2 ? 0.22f : 0.12f;
            if (noise.Next() < tune.drive * 2 - 0.6f || i % 2)
                AddMono(out, Shaker(noise, 0.08), t0 + i * eighth, accent * tune.drive, 0.4f, true);
        }
        AddMono(out, Kick(0.35), t0, 0.5f * tune.drive, 0, true);
        AddMono(out, Kick(0.35), t0 + 2.5 * beat, 0.35f * tune.drive, 0, true);
        if (barIndex % 2 == 1)
            AddMono(out, WoodBlock(NoteFrequency(tune.root + 19), 0.1), t0 + 3.5 * beat, 0.25f, -0.4f, true);
    }
    Normalise(out, 0.75f);
    return out;
}

}  // namespace

void AddMusicJobs(std::vector<TJob>& jobs)
{
    for (TTune const& tune : kTunes)
        jobs.push_back([&tune](TOutput& out) {
            TStereo samples = Render(tune);
            const double seconds = static_cast<double>(samples.Frames()) / kSampleRate;
            if (seconds < manifest::kMusicMinSeconds || seconds > manifest::kMusicMaxSeconds)
                out.Error(std::string("music loop of the wrong length: ") + tune.name);
            WriteStereoOgg(out, tune.name, samples, 0.35f);
        });
}
