// The movie host stand-in: whatever the movie, nothing plays and nothing changes.
#include <gtest/gtest.h>

#include "linux/flashhost.h"

TEST(FlashHostTest, EveryHostIsInvalid)
{
    for (const char* name : {"movies/intro.swf", "missing.swf", ""}) {
        TFlashHost host(name);
        EXPECT_FALSE(gbFlashPlaying) << name;
        EXPECT_FALSE(host.Start(false, true, true)) << name;
        EXPECT_FALSE(host.IsPlaying()) << name;
        host.Stop();
        EXPECT_FALSE(gbFlashPlaying) << name;
    }
}
