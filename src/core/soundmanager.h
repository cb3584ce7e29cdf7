// The sound manager. This form plays nothing: it answers start-up, the event fetch
// and the activation handlers.
#pragma once

class TSoundManager {
public:
    TSoundManager() = default;
    TSoundManager(TSoundManager const&) = delete;
    TSoundManager& operator=(TSoundManager const&) = delete;
    virtual ~TSoundManager() = default;

    bool Init() { return true; }
    void HandleNotifications() {}
    void AppActivate(bool) {}
    void PauseAllSounds(bool, int) {}
};
