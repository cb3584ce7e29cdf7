// A platform in a temporary home whose sound manager plays through the recording back end.
#pragma once

#include <memory>

#include "environment.h"
#include "tempfolder.h"

class TPlatform;
class TRecordingSoundBackEnd;
class TSoundManager;

struct SoundPlatform {
    SoundPlatform();
    ~SoundPlatform();
    SoundPlatform(const SoundPlatform&) = delete;
    SoundPlatform& operator=(const SoundPlatform&) = delete;

    TempFolder folder;
    ScopedEnvironment home;
    ScopedEnvironment dataHome;
    ScopedWorkingDirectory workingDirectory;
    std::shared_ptr<TRecordingSoundBackEnd> backEnd;
    TPlatform* platform = nullptr;
    TSoundManager* manager = nullptr;
};
