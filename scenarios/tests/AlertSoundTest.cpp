// Alert sounds of the running program: an alarm raised through the alert manager sounds through ALSA's
// file output at the volume of the alert volume bar, the alert key silences it at once, and a computer
// without a sound device runs on without sound.
#include "alerts/AlarmManager.h"
#include "alerts/VolumeManager.h"
#include "devtools/demohome/DemoHome.h"
#include "platform/sound/tests/SoundTestFiles.h"
#include "scenarios/fixture/StartupFixture.h"
#include "sensors/OutputThreads.h"
#include "sensors/WaveAlertSoundOutput.h"
#include "state/SetupParameters.h"

#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <cmath>

namespace {

using namespace std::chrono_literals;
using Status = sound::WavePlayer::Status;

constexpr int kToneAmplitude = 20000;

class AlertSoundTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        PrepareDemoHome();
        output_ = home.file(QStringLiteral("sound.raw"));
        qputenv("CORVI3_SOUND_DEVICE", QByteArray::fromStdString(soundtest::FileDevice(output_)));
        qputenv("CORVI3_SOUND_MIXER", "none");
    }
    void TearDown() override
    {
        SetAudibleAlarmState(false, false);
        StartupFixture::TearDown();
        qputenv("CORVI3_SOUND_DEVICE", "null");
    }
    void Start()
    {
        Form1 = new TForm1();
        startupState.FormsCreated = true;
        Form1->show();
        Form1->iTimers1Timer3(nullptr);
        ASSERT_TRUE(mainWindowState.InitialsLoaded);
        auto* output = dynamic_cast<WaveAlertSoundOutput*>(AlertSounds().get());
        ASSERT_NE(output, nullptr) << "the start-up installs the wave output";
        player_ = &output->Player();
    }
    // The operator moves the alert volume bar to `position`.
    void MoveVolumeBar(int position)
    {
        QSlider* bar = Form1->tbAlarmVolume;
        if (bar->value() == position)
            bar->setValue((position + 1) % 5);
        bar->setValue(position);
    }
    // The operator presses the alert key: the middle button on the chart.
    void PressAlertKey() { QTest::mouseClick(Form1->MapBox, Qt::MiddleButton, {}, QPoint(300, 300)); }
    // Raises an alarm and waits until its sound has played out; the samples that reached the output.
    std::vector<std::int16_t> RaiseAndListen(int id)
    {
        const std::uint64_t before = player_->CurrentStatus().finished;
        AlarmMgr->Raise(1000 + id, id);
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            const Status s = player_->CurrentStatus();
            return s.finished > before;
        }));
        return soundtest::ReadRawSamples(output_);
    }

    static bool Acknowledged(int id)
    {
        for (const TAlarm& a : AlarmMgr->Alerts)
            if (a.Id == id)
                return a.Acknowledged;
        ADD_FAILURE() << "no alert " << id;
        return false;
    }

    QString output_;
    sound::WavePlayer* player_ = nullptr;
};

TEST_F(AlertSoundTest, AlarmSoundsAtTheVolumeOfTheVolumeBar)
{
    ASSERT_TRUE(soundtest::WriteSquareWav(home.file("new_alarm.wav"), kToneAmplitude, 0.25));
    Start();
    ASSERT_NE(Form1->alertPanel.volume, nullptr);
    EXPECT_TRUE(Form1->alertPanel.volume->IsAdopted());
    EXPECT_FALSE(Form1->tbAlarmVolume->isHidden()) << "alert sounds go through the computer";

    struct Case {
        int position;
        int alarm;
    } cases[] = {{1, 259}, {4, 261}};
    std::vector<int> peaks;
    for (const Case& c : cases) {
        MoveVolumeBar(c.position);
        const TSetupParameters& s = SetupParameters;
        const int volume =
            s.MinValue + static_cast<int>(std::lround(c.position * (s.MaxValue - s.MinValue) / 4.0));
        const int stored = s.alarm_volume; // a copy: the record is packed
        EXPECT_EQ(stored, volume);
        EXPECT_EQ(Form1->alertPanel.volume->GetVolume(), volume);

        const std::vector<std::int16_t> out = RaiseAndListen(c.alarm);
        EXPECT_EQ(out.size(), 2000u) << "the whole sound";
        // The wave line stands at the middle of its range since the start.
        const double expected = kToneAmplitude * (volume / 65535.0) * (32767 / 65535.0);
        EXPECT_NEAR(soundtest::PeakOf(out), expected, 2.0) << "position " << c.position;
        peaks.push_back(soundtest::PeakOf(out));
        PressAlertKey(); // acknowledged: quiet for the next case
        EXPECT_TRUE(Acknowledged(c.alarm));
    }
    ASSERT_EQ(peaks.size(), 2u);
    const TSetupParameters& s = SetupParameters;
    EXPECT_NEAR(static_cast<double>(peaks[1]) / peaks[0],
                static_cast<double>(s.MaxValue) / (s.MinValue + (s.MaxValue - s.MinValue) * 0.25), 0.01);

    // The bar lives on the "Setup" page.
    Form1->SetupTab->resize(320, 200);
    Form1->tbAlarmVolume->setGeometry(10, 40, 200, 30);
    Form1->txAlarmVolume->setGeometry(10, 10, 200, 24);
    Form1->SetupTab->grab().save(QDir(testsupport::TestOutputDir()).filePath("AlertVolumeBar.png"));
}

TEST_F(AlertSoundTest, AlertKeySilencesTheAlarmAtOnce)
{
    ASSERT_TRUE(soundtest::WriteSquareWav(home.file("new_alarm.wav"), kToneAmplitude, 30.0));
    Start();
    AlarmMgr->Raise(1259, 259);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const Status s = player_->CurrentStatus();
        return s.playing && s.framesWritten > 0;
    }));

    PressAlertKey();
    EXPECT_TRUE(Acknowledged(259));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const Status s = player_->CurrentStatus();
        return s.finished == 1;
    }));
    const Status status = player_->CurrentStatus();
    EXPECT_TRUE(status.lastStopped);
    EXPECT_FALSE(status.playing);
    EXPECT_LT(soundtest::ReadRawSamples(output_).size(), 30u * 8000u) << "cut short";
}

TEST_F(AlertSoundTest, WithoutASoundDeviceTheProgramRunsOnSilently)
{
    qputenv("CORVI3_SOUND_DEVICE", "corvi_no_such_device");
    ASSERT_TRUE(soundtest::WriteSquareWav(home.file("new_alarm.wav"), kToneAmplitude, 0.25));
    Start();
    EXPECT_FALSE(Form1->alertPanel.volume->IsOpen());
    EXPECT_EQ(Form1->alertPanel.volume->GetVolume(), -1);
    MoveVolumeBar(3);
    const TSetupParameters& s = SetupParameters;
    const int stored = s.alarm_volume; // a copy: the record is packed
    EXPECT_EQ(stored, s.MinValue + static_cast<int>(3 * (s.MaxValue - s.MinValue) * 0.25));
    // A span that is no multiple of four: the quarter steps are rounded, not cut.
    SetupParameters.MinValue = 100;
    SetupParameters.MaxValue = 65535;
    MoveVolumeBar(1);
    const int rounded = s.alarm_volume;
    EXPECT_EQ(rounded, 100 + 16359);

    AlarmMgr->Raise(1259, 259);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const Status s = player_->CurrentStatus();
        return s.handled >= 1;
    }));
    EXPECT_EQ(player_->CurrentStatus().started, 0u);
    PressAlertKey();
    EXPECT_TRUE(Acknowledged(259));
}

} // namespace
