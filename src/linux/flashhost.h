// The movie host. No movie player exists on this system, so every host is invalid.
#pragma once

#include <string>

// True while a valid host exists; blocks the full-screen toggle. Never set here.
extern bool gbFlashPlaying;

class TFlashHost {
public:
    explicit TFlashHost(char const* name);
    ~TFlashHost() = default;
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // False: nothing can play, no window changes and drawing stays enabled.
    bool Start(bool loop, bool strings, bool allowInput);
    bool IsPlaying();
    void Stop();

private:
    std::string mName;
};
