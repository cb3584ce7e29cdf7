// A platform in a temporary home whose sound manager plays through the recording back end.
#include "soundplatform.h"

#include "linux/platformdata.h"
#include "linux/recordingsoundbackend.h"
#include "platform/platform.h"
#include "sound/soundmanager.h"

SoundPlatform::SoundPlatform()
    : home("HOME", folder.Path().c_str()),
      dataHome("XDG_DATA_HOME", (folder.Path() + "/data").c_str()),
      workingDirectory(folder.Path()),
      backEnd(std::make_shared<TRecordingSoundBackEnd>())
{
    auto* data = new TPlatformData(0, nullptr, false);
    manager = new TSoundManager(backEnd);
    data->mSoundManager = manager;
    platform = new TPlatform(data);
    platform->InitSound();
}

SoundPlatform::~SoundPlatform()
{
    delete platform;
}
