// Ogg Vorbis decoding and probing: sizes, formats, and clean failures on bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound/oggdecoder.h"
#include "support/oggwriter.h"

namespace {

// Decodes generated Ogg files held in memory and checks format, sizes and error texts. Read puts
// the bytes behind the vorbisfile callbacks, runs one reader on them and gathers the outcome in
// this struct. Decoding and probing share one signature, so the same helper and the same table of
// bad files serve both. The closed flag tells who owns the source afterwards: the reader closes it
// on success and leaves it to the caller on failure.
struct TDecodeResult {
    bool ok = false;
    TDecodedSound sound;
    std::string error;
    bool closed = false;
};

using TOggReader = bool (*)(void*, ov_callbacks, TDecodedSound*, std::string*);

TDecodeResult Read(TOggReader reader, std::vector<unsigned char> bytes, bool seekable = true)
{
    // The source lives on this stack frame, so a reader must be done with it on return. The closed
    // flag is copied out before it goes.
    TMemoryOggSource source;
    source.bytes = std::move(bytes);
    source.seekable = seekable;
    TDecodeResult result;
    result.ok = reader(&source, MemoryOggCallbacks(), &result.sound, &result.error);
    result.closed = source.closed;
    return result;
}

TDecodeResult Decode(std::vector<unsigned char> bytes, bool seekable = true)
{
    return Read(DecodeOggVorbis, std::move(bytes), seekable);
}

TEST(OggDecoderTest, OneSecondOfStereoAt44100)
{
    TDecodeResult r = Decode(EncodeOgg(44100, 2, 44100));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.sound.rate, 44100);
    EXPECT_EQ(r.sound.channels, 2);
    EXPECT_DOUBLE_EQ(r.sound.duration, 1.0);
    // 44100 frames of two channels at 2 bytes each make 176400 bytes.
    EXPECT_EQ(r.sound.decodedBytes, 176400);
    // The buffer has room for 0.1 seconds more than the sound: 2 * 1.1 * 2 * 44100 = 194040 bytes.
    // The 0.1f is widened to double so that the test rounds as the expected size does.
    EXPECT_EQ(r.sound.bufferSize, static_cast<int32_t>(2 * (1.0 + double(0.1f)) * 2 * 44100));
    // The PCM storage must extend at least 4 bytes past the stated buffer size.
    EXPECT_GE(r.sound.pcm->size() * 2, static_cast<size_t>(r.sound.bufferSize) + 4);
}

TEST(OggDecoderTest, ProbeReadsTheFormatAndSizeWithoutSamples)
{
    TDecodeResult r = Read(ProbeOggVorbis, EncodeOgg(44100, 2, 44100));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.sound.rate, 44100);
    EXPECT_EQ(r.sound.channels, 2);
    EXPECT_DOUBLE_EQ(r.sound.duration, 1.0);
    EXPECT_EQ(r.sound.bufferSize, static_cast<int32_t>(2 * (1.0 + double(0.1f)) * 2 * 44100));
    // A probe fills in the format and the size a buffer would need, but allocates no samples.
    EXPECT_FALSE(r.sound.pcm);
    EXPECT_EQ(r.sound.decodedBytes, 0);
}

TEST(OggDecoderTest, MonoAt22050)
{
    TDecodeResult r = Decode(EncodeOgg(22050, 1, 11025));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sound.channels, 1);
    EXPECT_EQ(r.sound.rate, 22050);
    EXPECT_EQ(r.sound.decodedBytes, 22050);
    int peak = 0;
    // Samples are widened to int before abs, and a loud peak shows that a tone was decoded rather
    // than silence of the right length.
    for (int i = 0; i < r.sound.decodedBytes / 2; ++i)
        peak = std::max(peak, std::abs(int((*r.sound.pcm)[i])));
    EXPECT_GT(peak, 10000);
}

TEST(OggDecoderTest, BadFilesFailCleanly)
{
    std::vector<unsigned char> good = EncodeOgg(44100, 2, 4410);
    // 200 bytes end within the Vorbis headers, so opening fails before any audio is reached.
    std::vector<unsigned char> headerOnly(good.begin(), good.begin() + 200);
    std::vector<unsigned char> huge = good;
    // The last granule position gives the length. 2 to the 50th frames at 44100 Hz are about 25
    // billion seconds, far more than a buffer can hold.
    SetFinalGranule(&huge, int64_t{1} << 50);
    std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'o', 'g', 'g'};
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool seekable;
        const char* error;
    } cases[] = {
        {"not Ogg", text, true, "OGG file could not be opened"},
        {"empty", {}, true, "OGG file could not be opened"},
        {"truncated in the headers", headerOnly, true, "OGG file could not be opened"},
        {"three channels", EncodeOgg(44100, 3, 4410), true, "OGG file has an unsupported format"},
        {"huge length", huge, true, "OGG file has no usable length"},
        {"unseekable, so no length", good, false, "OGG file has no usable length"},
    };
    for (TOggReader reader : {DecodeOggVorbis, ProbeOggVorbis})
        for (const Case& c : cases) {
            TDecodeResult r = Read(reader, c.bytes, c.seekable);
            EXPECT_FALSE(r.ok) << c.what;
            EXPECT_EQ(r.error, c.error) << c.what;
            // A failed reader must leave the source open, since closing it remains the caller's
            // job.
            EXPECT_FALSE(r.closed) << c.what;
        }
}

TEST(OggDecoderTest, TruncatedAudioKeepsTheWholePages)
{
    std::vector<unsigned char> good = EncodeOgg(44100, 2, 44100);
    // The headers survive this cut and only audio is lost, so decoding succeeds with fewer than
    // the full 176400 bytes.
    std::vector<unsigned char> cut(good.begin(), good.begin() + good.size() * 3 / 4);
    TDecodeResult r = Decode(cut);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.sound.decodedBytes, 0);
    EXPECT_LT(r.sound.decodedBytes, 176400);
    EXPECT_LE(r.sound.decodedBytes, r.sound.bufferSize);
}

TEST(OggDecoderTest, BufferSizeIsComputedIn64BitsAndCapped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 566 seconds need 566.1 * 176400 = 99860040 bytes and pass, while 567 would need 100036440
    // and give -1. Zero seconds also give -1, although the added 0.1 seconds alone would make a
    // positive size. NaN, infinity and 1e12 must be turned away before a conversion to an integer
    // could overflow.
    struct Case {
        double seconds;
        int channels;
        int rate;
        int64_t expected;
    } cases[] = {
        {1.0, 2, 44100, 194040},  {0.5, 1, 22050, 26460}, {0.0, 2, 44100, -1},
        {-131.0, 2, 44100, -1},   {nan, 2, 44100, -1},    {inf, 2, 44100, -1},
        {1e12, 2, 44100, -1},     {566.0, 2, 44100, 99860040}, {567.0, 2, 44100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundBufferSize(c.seconds, c.channels, c.rate), c.expected) << c.seconds;
}

}  // namespace
