// Small synthesis kit for the effects and the music: deterministic noise, envelopes and a few
// struck and plucked voices, mixed into float buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;

// Reproducible white noise in -1..1.
class TNoise {
public:
    explicit TNoise(uint32_t seed) : mState(seed ? seed : 1) {}
    float Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<float>(mState) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t mState;
};

struct TStereo {
    std::vector<float> left, right;
    explicit TStereo(size_t frames = 0) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
};

// Adds a voice into the buffer at a start time (seconds), panned -1..1, wrapping past the end
// when `wrap` is set (seamless loops).
void AddMono(TStereo& out, std::vector<float> const& voice, double start, float gain, float pan, bool wrap);

std::vector<float> Marimba(double frequency, double seconds);
std::vector<float> Kalimba(double frequency, double seconds);
std::vector<float> Bell(double frequency, double seconds);
std::vector<float> Bass(double frequency, double seconds);
std::vector<float> Pad(double frequency, double seconds);
std::vector<float> Kick(double seconds);
std::vector<float> Shaker(TNoise& noise, double seconds);
std::vector<float> WoodBlock(double frequency, double seconds);
std::vector<float> Click(TNoise& noise, double seconds, double brightness);

double NoteFrequency(int midi);
// Brings the peak to `peak` and fades the first and last few milliseconds.
void Normalise(std::vector<float>& samples, float peak, bool fadeEdges);
void Normalise(TStereo& samples, float peak);
