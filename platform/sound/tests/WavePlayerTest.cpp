// Playing wave files through ALSA's file output: samples scaled by the software gain, a stop that cuts the
// sound, a new sound that replaces the one playing, and a missing device that only logs.
#include "platform/sound/WavePlayer.h"
#include "platform/sound/MixerLine.h"
#include "platform/sound/SoftwareGain.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/tests/SoundTestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Status = sound::WavePlayer::Status;

// Points the player at an ALSA file output in a temporary directory, so that the tests can count
// and measure the samples written. SetUp chooses device and mixer through the environment and
// opens both software gains fully; TearDown undoes this, because environment and gains are shared
// by the whole process. Tests that play a sound queue it with Play, then use WaitFor to reach a
// known point in the worker's status before they go on.
class WavePlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        output_ = dir_.filePath("out.raw");
        // Raw output has no header, so ReadRawSamples can take the file as plain pairs of bytes.
        qputenv("CORVI3_SOUND_DEVICE", QByteArray::fromStdString(soundtest::FileDevice(output_)));
        qputenv("CORVI3_SOUND_MIXER", "none");
        sound::SetSoftwareVolume(sound::MixerLineKind::Master, sound::kVolumeMax);
        sound::SetSoftwareVolume(sound::MixerLineKind::Wave, sound::kVolumeMax);
    }
    void TearDown() override
    {
        qunsetenv("CORVI3_SOUND_DEVICE");
        qunsetenv("CORVI3_SOUND_MIXER");
        sound::SetSoftwareVolume(sound::MixerLineKind::Master, sound::kVolumeMax);
        sound::SetSoftwareVolume(sound::MixerLineKind::Wave, sound::kVolumeMax);
    }
    QString Wav(const char* name, int amplitude, double seconds)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(soundtest::WriteSquareWav(path, amplitude, seconds));
        return path;
    }
    // Plays the file to its end and returns what reached the output.
    std::vector<std::int16_t> PlayOut(sound::WavePlayer& player, const QString& path)
    {
        // Read before Play, since the count runs on over the player's life and the wait must be
        // for this sound, not an earlier one.
        const std::uint64_t before = player.CurrentStatus().finished;
        player.Play(path.toStdString());
        EXPECT_TRUE(player.WaitFor([&](const Status& s) { return s.finished > before; }, 10s));
        return soundtest::ReadRawSamples(output_);
    }

    QTemporaryDir dir_;
    QString output_;
};

TEST_F(WavePlayerTest, PlaysTheWholeSoundScaledByMasterAndWaveVolume)
{
    // 0.1 s at 8000 frames per second makes the 800 samples expected below.
    const QString wav = Wav("tone.wav", 20000, 0.1);
    sound::WavePlayer player;
    // The two volumes multiply as fractions of 65535: half on both lines leaves a quarter of
    // 20000, which is 5000. Zero on one line silences the sound, yet its 800 samples are still
    // written.
    struct Case {
        std::uint32_t master, wave;
        int peak;
    } cases[] = {{65535, 65535, 20000},
                 {32768, 65535, 10000},
                 {65535, 16384, 5000},
                 {32768, 32768, 5000},
                 {0, 65535, 0}};
    for (const Case& c : cases) {
        sound::SetSoftwareVolume(sound::MixerLineKind::Master, c.master);
        sound::SetSoftwareVolume(sound::MixerLineKind::Wave, c.wave);
        const std::vector<std::int16_t> out = PlayOut(player, wav);
        EXPECT_EQ(out.size(), 800u);
        // The tolerance covers rounding, as 32768 / 65535 is slightly more than a half.
        EXPECT_NEAR(soundtest::PeakOf(out), c.peak, 2) << c.master << " " << c.wave;
        EXPECT_FALSE(player.CurrentStatus().lastStopped);
    }
}

TEST_F(WavePlayerTest, StopCutsTheSoundShort)
{
    const QString wav = Wav("long.wav", 10000, 30.0);
    sound::WavePlayer player;
    player.Play(wav.toStdString());
    // Waiting for written frames as well as for playing makes sure the output is not empty when
    // its size is checked below.
    ASSERT_TRUE(player.WaitFor([](const Status& s) { return s.playing && s.framesWritten > 0; }, 10s));
    player.Stop();
    // The worker ends the sound on its own thread, so the status and the file are examined only
    // after the count shows that it has.
    ASSERT_TRUE(player.WaitFor([](const Status& s) { return s.finished == 1; }, 10s));
    EXPECT_FALSE(player.CurrentStatus().playing);
    EXPECT_TRUE(player.CurrentStatus().lastStopped);
    const std::vector<std::int16_t> out = soundtest::ReadRawSamples(output_);
    EXPECT_GT(out.size(), 0u);
    EXPECT_LT(out.size(), 30u * 8000u);
}

TEST_F(WavePlayerTest, ANewSoundReplacesTheOnePlaying)
{
    const QString first = Wav("first.wav", 10000, 30.0);
    const QString second = Wav("second.wav", 3000, 0.1);
    sound::WavePlayer player;
    player.Play(first.toStdString());
    // The player keeps a single pending path. Without this wait the second Play could replace the
    // first before it began, and two finished sounds would never be counted.
    ASSERT_TRUE(player.WaitFor([](const Status& s) { return s.playing; }, 10s));
    player.Play(second.toStdString());
    // Both sounds count as finished, the first because it was cut and the second because it played
    // out.
    ASSERT_TRUE(player.WaitFor([](const Status& s) { return s.finished == 2; }, 10s));
    // The output file is written anew by each sound: only the second is in it.
    const std::vector<std::int16_t> out = soundtest::ReadRawSamples(output_);
    EXPECT_EQ(out.size(), 800u);
    // Full gain leaves samples unchanged, so a peak of 3000 rather than 10000 identifies the
    // second sound.
    EXPECT_EQ(soundtest::PeakOf(out), 3000);
}

TEST_F(WavePlayerTest, MissingDeviceOrFileLeavesThePlayerWorking)
{
    const QString wav = Wav("tone.wav", 1000, 0.05);
    sound::WavePlayer player;
    // The player exists already, so this passes only if the device name is looked up after
    // construction.
    qputenv("CORVI3_SOUND_DEVICE", "corvi_no_such_device");
    EXPECT_FALSE(sound::SoundDeviceAvailable());
    player.Play(wav.toStdString());
    // A request that cannot play still raises the handled count, which gives the test something to
    // wait for when no sound starts.
    ASSERT_TRUE(player.WaitFor([](const Status& s) { return s.handled == 1; }, 10s));
    player.Play(dir_.filePath("missing.wav").toStdString());
    ASSERT_TRUE(player.WaitFor([](const Status& s) { return s.handled == 2; }, 10s));
    // Nothing started; the same player plays once a device is there.
    qputenv("CORVI3_SOUND_DEVICE", QByteArray::fromStdString(soundtest::FileDevice(output_)));
    EXPECT_TRUE(sound::SoundDeviceAvailable());
    const std::vector<std::int16_t> out = PlayOut(player, wav);
    // Three requests were made, but just the last one found both a device and a file.
    EXPECT_EQ(player.CurrentStatus().started, 1u);
    EXPECT_EQ(out.size(), 400u);
}

TEST_F(WavePlayerTest, DestroyingThePlayerStopsItsSound)
{
    const QString wav = Wav("long.wav", 10000, 30.0);
    // Held by pointer so that the test can destroy the player while the sound is still on.
    auto player = std::make_unique<sound::WavePlayer>();
    player->Play(wav.toStdString());
    ASSERT_TRUE(player->WaitFor([](const Status& s) { return s.playing; }, 10s));
    player.reset(); // joins the worker, which stops at once
    // The worker has been joined, so the file no longer grows while it is read.
    EXPECT_LT(soundtest::ReadRawSamples(output_).size(), 30u * 8000u);
}

TEST_F(WavePlayerTest, SoftwareMixerLinesSetTheGainAndReportChanges)
{
    sound::MixerLine line;
    ASSERT_TRUE(line.Open());
    ASSERT_TRUE(line.FindLine(sound::MixerLineKind::Wave));
    EXPECT_TRUE(line.IsSoftware());
    EXPECT_TRUE(line.HasVolumeControl());
    EXPECT_EQ(line.Minimum(), 0);
    EXPECT_EQ(line.Maximum(), 65535);
    int changes = 0;
    // The handler is attached to the Wave line and counts calls, so unwanted notifications show up
    // as well as missing ones.
    line.SetChangeHandler([&] { ++changes; });
    EXPECT_EQ(line.SetVolume(30000), 0);
    std::vector<std::uint32_t> values;
    ASSERT_TRUE(line.GetVolume(&values));
    EXPECT_EQ(values, std::vector<std::uint32_t>{30000});
    EXPECT_EQ(changes, 1);
    sound::SetSoftwareVolume(sound::MixerLineKind::Master, 100); // the other line
    sound::SetSoftwareVolume(sound::MixerLineKind::Wave, 30000); // no change
    EXPECT_EQ(changes, 1);
    // The factor is the product of both lines, here about 0.0007.
    EXPECT_NEAR(sound::SoftwareGainFactor(), 100.0 / 65535 * 30000.0 / 65535, 1e-9);

    qputenv("CORVI3_SOUND_DEVICE", "corvi_no_such_device");
    // A line that failed to open must still answer later calls, with false.
    sound::MixerLine none;
    EXPECT_FALSE(none.Open());
    EXPECT_FALSE(none.FindLine(sound::MixerLineKind::Master));
    EXPECT_FALSE(none.HasVolumeControl());
}

} // namespace
