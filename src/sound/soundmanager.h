// The sound manager: owns every stream, applies volumes, pauses, kills and reports ends.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "linux/soundbackend.h"

class TSoundStream;

struct TSoundManagerData {
    std::vector<std::shared_ptr<TSoundStream>> registry;  // in registration order
    float masterVolume = 1.0f;
    std::map<int, float> typeVolumes;
    std::shared_ptr<TSoundBackEnd> backEnd;  // the system's device unless one was given
};

class TSoundManager {
public:
    // The sound manager the installed lookup finds; null when there is none.
    static TSoundManager* GetInstance();
    // Installed by the owner of the sound manager, the platform.
    static void SetInstanceLookup(TSoundManager* (*lookup)());

    TSoundManager();
    // Plays through the given back end instead of the system's audio device.
    explicit TSoundManager(std::shared_ptr<TSoundBackEnd> backEnd);
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    bool Init();
    float GetVolume(int type);
    void SetVolume(float volume);
    void SetTypeVolume(int type, float volume);
    void UpdateAllVolumes();
    void SetStreamVolume(std::shared_ptr<TSoundStream> stream);
    void KillAllSounds(int type);
    void PauseAllSounds(bool pause, int type);
    void AppActivate(bool active);
    void RegisterStream(TSoundStream* stream);
    void StopStream(std::shared_ptr<TSoundStream> stream);
    void StopStreamDelayed(std::shared_ptr<TSoundStream> stream);
    void HandleNotifications();

    bool IsStarted() const { return mStarted; }
    bool IsShuttingDown() const { return mShuttingDown; }
    bool IsActive() const { return mActive; }
    std::unique_ptr<TSoundChannel> NewChannel(int channels);
    size_t StreamCount() const { return mData->registry.size(); }

private:
    void InternalHandleNotifications(bool);
    void FinishStream(const std::shared_ptr<TSoundStream>& stream);
    bool IsRegistered(const std::shared_ptr<TSoundStream>& stream) const;

    std::unique_ptr<TSoundManagerData> mData;
    bool mStarted = false;
    bool mShuttingDown = false;
    bool mActive = true;
};
