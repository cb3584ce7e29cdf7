// The debug log writes one formatted line of any length to the standard error stream.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

TEST(DebugLog, WritesFormattedLines)
{
    testing::internal::CaptureStderr();
    WriteDbg("%s, version %s.", "canopy cash", "1.0");
    std::string longText(6000, 'x');
    WriteDbg("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "canopy cash, version 1.0.\n" + longText + "\n");
}
