// Sound assets: Ogg Vorbis files, decoded whole on first use or, when long, in pieces as they play.
#pragma once

#include <memory>

#include "core/asset.h"
#include "core/str.h"
#include "sound/sounddata.h"

class TSoundInstance;
class TSoundCallBack;

class TSound : public TAsset {
public:
    static intptr_t ClassId();

    // The sound for a resource name ("?group=N" after it sets the type); empty on failure.
    static std::shared_ptr<TSound> Get(str name, bool, int group);

    char const* GetTypeName() const override { return "TSound"; }
    bool IsKindOf(intptr_t id) const override;
    ~TSound() override;

    std::shared_ptr<TSoundInstance> Play(bool loop);
    bool KillInstance(std::shared_ptr<TSoundInstance> instance);
    bool Kill();
    void SetCompleteAction(std::shared_ptr<TSoundInstance> instance, TSoundCallBack* callback,
                           std::shared_ptr<TSound> next);
    str GetName() const { return mData->mName; }
    const std::shared_ptr<TSoundData>& GetData() const { return mData; }

private:
    TSound();
    static std::shared_ptr<TSound> InternalGet(str key);
    static std::shared_ptr<TSound> InternalNew(str key);
    bool Load();
    static void Attach(const std::shared_ptr<TSoundInstance>& instance, TSoundCallBack* callback);

    std::shared_ptr<TSoundData> mData;
    str mKey;
};
