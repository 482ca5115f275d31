// Reading wave files: the formats alert sounds come in, and files that are not sounds.
#include "platform/sound/WavFile.h"
#include "platform/sound/tests/SoundTestFiles.h"

#include <gtest/gtest.h>

namespace {

// Builds wave images in memory, damages some of them and checks what ParseWav makes of the bytes.
// WavBytes writes a fixed 44-byte header, with the format fields from offset 20 and the data chunk
// at 36, so the tests can patch or cut at known places. Bytes turns such an image into the vector
// that the parser takes.
std::vector<std::uint8_t> Bytes(const QByteArray& b)
{
    return {b.begin(), b.end()};
}

TEST(WavFileTest, ReadsSixteenAndEightBitSamples)
{
    // Six samples divide evenly into mono and stereo frames. They are multiples of 256, so 8 bits
    // hold them exactly: -256 is stored as 127 and reads back as (127 - 128) * 256.
    const std::vector<std::int16_t> samples{0, 256, -256, 32512, -32768, 1280};
    struct Case {
        int channels;
        int bits;
    } cases[] = {{1, 16}, {2, 16}, {1, 8}, {2, 8}};
    for (const Case& c : cases) {
        sound::WaveSound w;
        std::string error;
        ASSERT_TRUE(
            sound::ParseWav(Bytes(soundtest::WavBytes(samples, c.channels, 22050, c.bits)), &w, &error))
            << error;
        EXPECT_EQ(w.channels, c.channels);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.Frames(), samples.size() / static_cast<std::size_t>(c.channels));
        // 8-bit samples keep their high byte only.
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(w.samples[i], c.bits == 8 ? static_cast<std::int16_t>(samples[i] & ~0xFF) : samples[i]);
    }
}

TEST(WavFileTest, SkipsUnknownChunksAndKeepsWhatATruncatedFileHas)
{
    QByteArray file = soundtest::WavBytes({1, 2, 3, 4}, 1, 8000);
    // A LIST chunk of odd length (padded) between "fmt " and "data".
    QByteArray list("LIST\x03\x00\x00\x00"
                    "abc\x00",
                    12);
    // The RIFF size field still gives the old length, so finding the samples also needs a parser
    // that reads on past it.
    file.insert(36, list);
    sound::WaveSound w;
    ASSERT_TRUE(sound::ParseWav(Bytes(file), &w, nullptr));
    EXPECT_EQ(w.samples, (std::vector<std::int16_t>{1, 2, 3, 4}));

    file.chop(3); // the last sample and a half are gone
    // The data chunk still claims 8 bytes but 5 are left: two whole samples count, the odd byte
    // does not.
    ASSERT_TRUE(sound::ParseWav(Bytes(file), &w, nullptr));
    EXPECT_EQ(w.samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(WavFileTest, RefusesWhatIsNotAPlayableSound)
{
    QByteArray compressed = soundtest::WavBytes({1, 2}, 1, 8000);
    // Offset 20 is the low byte of the format tag, where 1 means PCM.
    compressed[20] = 2; // ADPCM
    QByteArray threeChannels = soundtest::WavBytes({1, 2, 3}, 1, 8000);
    threeChannels[22] = 3;
    // Cutting at 36 keeps a complete format chunk with nothing after it.
    QByteArray noData = soundtest::WavBytes({}, 1, 8000).left(36);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty", QByteArray()},
                 {"text", QByteArray("hello, this is no sound at all")},
                 {"compressed", compressed},
                 {"three channels", threeChannels},
                 {"no data chunk", noData}};
    for (const Case& c : cases) {
        sound::WaveSound w;
        std::string error;
        EXPECT_FALSE(sound::ParseWav(Bytes(c.bytes), &w, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    sound::WaveSound w;
    EXPECT_FALSE(sound::ReadWavFile("/nonexistent/new_alarm.wav", &w, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
