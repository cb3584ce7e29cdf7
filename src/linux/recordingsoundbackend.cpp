// A sound back end without a device: records every channel command and mixes on request.
#include "linux/recordingsoundbackend.h"

std::vector<int16_t> TRecordingSoundBackEnd::Mix(int frames)
{
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    mMixer.Mix(out.data(), frames);
    return out;
}

void TRecordingSoundBackEnd::Record(int channel, const std::string& command)
{
    mCommands.push_back(std::to_string(channel) + " " + command);
}
