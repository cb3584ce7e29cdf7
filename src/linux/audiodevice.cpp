// The system audio output: one SDL device whose callback runs the mixer.
#include <SDL.h>

#include "core/debuglog.h"
#include "linux/soundbackend.h"

namespace {

// Plays the mixer's output through an SDL device. OpenAudioDevice tries the system's driver, then
// SDL's dummy driver, and if both fail returns a plain TSoundBackEnd, so callers get an object in
// any case. Once the device runs, SDL calls Fill on its own thread; Lock and Unlock hold that
// callback off while other code changes what it reads.
class TAudioDevice : public TSoundBackEnd {
public:
    bool Open();
    ~TAudioDevice() override;

protected:
    void Lock() override { SDL_LockAudioDevice(mDevice); }
    void Unlock() override { SDL_UnlockAudioDevice(mDevice); }

private:
    bool OpenWithDriver();
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID mDevice = 0;
    bool mSubsystem = false;
};

bool TAudioDevice::Open()
{
    if (OpenWithDriver())
        return true;
    WriteDbg("Audio device could not be opened: %s", SDL_GetError());
    // Silent output at the real pace, so sounds still end and chain.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return OpenWithDriver();
}

bool TAudioDevice::OpenWithDriver()
{
    if (!mSubsystem)
        mSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!mSubsystem)
        return false;
    SDL_AudioSpec want = {};
    want.freq = TAudioMixer::kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = TAudioMixer::kMaxFrames;
    want.callback = &TAudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have = {};
    // Allowing no changes makes SDL convert to the hardware's format itself, so Fill can rely on
    // 16-bit stereo.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
        // Shutting the subsystem down lets the second try start it afresh, which is when the
        // driver hint is read.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystem = false;
        return false;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

TAudioDevice::~TAudioDevice()
{
    // Closing comes first, as it ends the callbacks before the inherited mixer is destroyed.
    if (mDevice != 0)
        SDL_CloseAudioDevice(mDevice);
    if (mSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL holds the device lock while it runs the callback.
void TAudioDevice::Fill(void* self, Uint8* stream, int bytes)
{
    auto* device = static_cast<TAudioDevice*>(self);
    // A frame is two 16-bit samples, so 4096 bytes are 1024 frames.
    device->mMixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

std::shared_ptr<TSoundBackEnd> OpenAudioDevice()
{
    auto device = std::make_shared<TAudioDevice>();
    if (device->Open())
        return device;
    WriteDbg("No audio output: %s", SDL_GetError());
    return std::make_shared<TSoundBackEnd>();
}
