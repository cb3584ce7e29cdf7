// PCM sources of streams: the abstract spooler and the one that serves a sound's decoded buffer.
#pragma once

#include <cstdint>
#include <memory>

class TSoundData;

class TStreamSpooler {
public:
    virtual ~TStreamSpooler() = default;
    virtual bool StreamToBuffer(int bytes, void* buffer, unsigned int* delivered, bool loop) = 0;
    virtual void SetPosition(float seconds) = 0;
    virtual float GetLength() = 0;
    virtual void Destroy() {}
    virtual void Reset() {}
    // The sound data a stream plays directly; empty once it has gone.
    virtual std::shared_ptr<TSoundData> GetSoundData() { return nullptr; }
};

class TMemSpooler : public TStreamSpooler {
public:
    explicit TMemSpooler(std::weak_ptr<TSoundData> data) : mData(std::move(data)) {}
    bool StreamToBuffer(int bytes, void* buffer, unsigned int* delivered, bool loop) override;
    void SetPosition(float seconds) override;
    float GetLength() override;
    void Destroy() override { delete this; }
    void Reset() override { mPosition = 0; }
    std::shared_ptr<TSoundData> GetSoundData() override { return mData.lock(); }

private:
    std::weak_ptr<TSoundData> mData;
    int32_t mPosition = 0;
};
