// A sound back end without a device: records every channel command and mixes on request.
#pragma once

#include <string>
#include <vector>

#include "linux/soundbackend.h"

class TRecordingSoundBackEnd : public TSoundBackEnd {
public:
    // Runs the mixer on the calling thread: `frames` stereo frames, as the device would.
    std::vector<int16_t> Mix(int frames);

    // Commands in the order given, as "<channel> <command>".
    const std::vector<std::string>& Commands() const { return mCommands; }
    void ClearCommands() { mCommands.clear(); }

protected:
    void Record(int channel, const std::string& command) override;

private:
    std::vector<std::string> mCommands;
};
