// The system audio output plays a buffer to its end and reports it through the done flag.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "linux/soundbackend.h"

TEST(AudioDeviceTest, PlaysABufferToItsEnd)
{
    std::shared_ptr<TSoundBackEnd> device = OpenAudioDevice();
    ASSERT_TRUE(device);
    auto channel = device->NewChannel(2);
    TSoundBuffer buffer;
    buffer.pcm = std::make_shared<const TPcmBuffer>(2 * 441, int16_t{100});
    buffer.rate = 44100;
    buffer.channels = 2;
    buffer.frames = 441;
    std::atomic<bool> done{false};
    channel->Buffer(buffer);
    channel->Callback(&done);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(done);
}
