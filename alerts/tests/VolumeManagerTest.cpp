// The master and wave volume managers over the sound layer: bounds, texts, inert without a sound device,
// changes made elsewhere.
#include "alerts/VolumeManager.h"
#include "platform/sound/SoftwareGain.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests run both volume managers on the software gain with a null sound device, and collect
// the debug texts they print. The environment has to be set before a manager is built, because
// construction is what opens and adopts the line. Gains and message handler are shared by the
// whole process, so TearDown puts them back. The pointer is global because a Qt message handler is
// a plain function and cannot carry the fixture with it.
std::vector<std::string>* debugLines = nullptr;

void KeepDebugLine(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Messages of other types are dropped, so the expected lists hold debug texts only.
    if (debugLines && type == QtDebugMsg)
        debugLines->push_back(text.toStdString());
}

class VolumeManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("CORVI3_SOUND_DEVICE", "null");
        qputenv("CORVI3_SOUND_MIXER", "none"); // the volumes are the software gain
        debugLines = &lines_;
        previous_ = qInstallMessageHandler(KeepDebugLine);
    }
    void TearDown() override
    {
        // The handler goes first, so that no message can arrive for a list that is about to
        // disappear.
        qInstallMessageHandler(previous_);
        debugLines = nullptr;
        // A volume left by one test would otherwise be the start value of the next, and several
        // tests expect an untouched line at 65535.
        sound::SetSoftwareVolume(sound::MixerLineKind::Master, sound::kVolumeMax);
        sound::SetSoftwareVolume(sound::MixerLineKind::Wave, sound::kVolumeMax);
    }

    std::vector<std::string> lines_;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(VolumeManagerTest, ConstructionAdoptsTheLineWithItsTexts)
{
    VolumeManager master;
    VolumeWaveManager wave;
    EXPECT_TRUE(master.IsOpen() && master.IsInitialised() && master.IsAdopted());
    EXPECT_TRUE(wave.IsAdopted());
    // The order follows the declarations above: each manager prints its two lines while it is
    // built.
    EXPECT_EQ(
        lines_,
        (std::vector<std::string>{
            ".MasterOutputVolume: Initializing for Source MasterOut Line ..",
            ".MasterOutputVolume: \"Software gain\" Volume control for the Speakers Source Line adopted.",
            ".WaveOutputVolume: Initializing for Source MasterOut Line ..",
            ".WaveOutputVolume: \"Software gain\" Volume control for the Speakers Source Line adopted.",
        }));
    EXPECT_EQ(wave.GetMinVolume(), 0);
    EXPECT_EQ(wave.GetMaxVolume(), 65535);
}

TEST_F(VolumeManagerTest, VolumesOutsideTheBoundsAreIgnoredWithoutText)
{
    VolumeWaveManager wave;
    lines_.clear();
    // The values are set one after another on the same manager, so a rejected one shows the value
    // before it: 65536 leaves 65535, and 0xFFFFFFFF leaves 32767.
    struct Case {
        unsigned set;
        int expected;
    } cases[] = {{65535, 65535}, {65536, 65535}, {0, 0}, {32767, 32767}, {0xFFFFFFFFu, 32767}};
    for (const Case& c : cases) {
        wave.SetVolume(c.set);
        EXPECT_EQ(wave.GetVolume(), c.expected) << c.set;
    }
    EXPECT_TRUE(lines_.empty());
    // The wave line scales what the alert sounds play.
    EXPECT_EQ(sound::SoftwareVolume(sound::MixerLineKind::Wave), 32767u);
    EXPECT_EQ(sound::SoftwareVolume(sound::MixerLineKind::Master), 65535u);
}

TEST_F(VolumeManagerTest, WithoutASoundDeviceBothAreInertAndSilent)
{
    // Replaces the null device from SetUp before the managers are built; the next SetUp sets it
    // back.
    qputenv("CORVI3_SOUND_DEVICE", "corvi_no_such_device");
    VolumeManager master;
    VolumeWaveManager wave;
    EXPECT_FALSE(master.IsOpen());
    EXPECT_FALSE(wave.IsAdopted());
    EXPECT_EQ(wave.GetMinVolume(), -1);
    EXPECT_EQ(wave.GetMaxVolume(), -1);
    EXPECT_EQ(master.GetVolume(), -1);
    master.SetVolume(30000);
    // The start-up's middle of the range: both bounds -1, ignored.
    wave.SetVolume(static_cast<unsigned>((wave.GetMinVolume() + wave.GetMaxVolume()) / 2));
    // With both bounds at -1 the middle is -1 too, which becomes 4294967295 as unsigned. Neither
    // that nor the 30000 may reach the gain.
    EXPECT_EQ(sound::SoftwareVolume(sound::MixerLineKind::Master), 65535u);
    EXPECT_EQ(sound::SoftwareVolume(sound::MixerLineKind::Wave), 65535u);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(VolumeManagerTest, ChangesMadeElsewhereReachTheEventCallback)
{
    VolumeManager master;
    VolumeWaveManager wave;
    std::vector<std::vector<int>> events;
    std::vector<std::string> texts;
    // Keeps only kind and value. In the events, kind 0 is the master line and 1 the wave line.
    auto keep = [&](int kind, int value, int, int, const std::string& text) {
        events.push_back({kind, value});
        if (!text.empty())
            texts.push_back(text);
    };
    // Both managers write to one list, so the comparison also covers the order of events across
    // the two lines.
    master.EventCallback = keep;
    wave.EventCallback = keep;
    sound::SetSoftwareVolume(sound::MixerLineKind::Master, 12345);
    sound::SetSoftwareVolume(sound::MixerLineKind::Wave, 222);
    master.SetVolume(40000); // its own change is reported as well
    EXPECT_EQ(events, (std::vector<std::vector<int>>{{0, 12345}, {1, 222}, {0, 40000}}));
    EXPECT_TRUE(texts.empty());
    // A control that is not the adopted one says nothing.
    events.clear();
    master.OnControlChange(2);
    wave.OnControlChange(1);
    EXPECT_TRUE(events.empty());
}

} // namespace
