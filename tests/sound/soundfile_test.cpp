// The Ogg reading callbacks over framework files: whole elements, and seeks that report failure.
#include <gtest/gtest.h>

#include <cstdio>

#include "files/ksfile.h"
#include "sound/soundfile.h"
#include "support/tempfolder.h"

namespace {

// Runs the read, seek and tell functions on a ten-byte file of digits, where each byte's value is
// its position. Each test opens the file anew and so starts at position 0.
class SoundFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = folder.Write("ten.bin", "0123456789");
        file = ks_open(("::" + path).c_str(), 0);
        ASSERT_TRUE(file);
    }
    void TearDown() override { ks_close(file); }

    TempFolder folder;
    TFile* file = nullptr;
};

TEST_F(SoundFileTest, ReadsWholeElementsAndGivesBackThePartialOne)
{
    char buffer[16] = {};
    // Three elements of 4 bytes ask for 12 of the 10 present: two whole ones are read, and the
    // position returns from 10 to 8.
    EXPECT_EQ(ks_read_func(buffer, 4, 3, file), 2u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    EXPECT_EQ(ks_tell_func(file), 8);
    EXPECT_EQ(ks_read_func(buffer, 1, 5, file), 2u);
    EXPECT_EQ(ks_read_func(buffer, 0, 5, file), 0u);
}

TEST_F(SoundFileTest, SeeksReportFailure)
{
    struct Case {
        long from;
        ogg_int64_t offset;
        int whence;
        int result;
        long position;
    } cases[] = {
        {5, 0, SEEK_SET, 0, 0},     {5, 10, SEEK_SET, 0, 10},  {5, 11, SEEK_SET, -1, 5},
        {5, -1, SEEK_SET, -1, 5},   {5, 2, SEEK_CUR, 0, 7},    {5, -6, SEEK_CUR, -1, 5},
        {5, 0, SEEK_END, 0, 10},    {5, -10, SEEK_END, 0, 0},  {5, 1, SEEK_END, -1, 5},
        {5, int64_t{1} << 40, SEEK_SET, -1, 5}, {5, 0, 7, -1, 5},
    };
    for (const Case& c : cases) {
        // Starting from 5 shows that a failed seek leaves the position alone: 5 - 6 is refused and
        // stays at 5, while 5 + 2 gives 7.
        ASSERT_EQ(ks_seek_func(file, c.from, SEEK_SET), 0);
        EXPECT_EQ(ks_seek_func(file, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(ks_tell_func(file), c.position) << c.offset << " " << c.whence;
    }
    EXPECT_EQ(ks_seek_func(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(ks_tell_func(nullptr), -1);
}

}  // namespace
