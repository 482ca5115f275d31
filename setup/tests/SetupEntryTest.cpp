// The set-up program as a whole: single instance, refusal beside the display program, load, timer, save.
#include "setup/tests/SetupEntryFixture.h"
#include "devtools/testsupport/ByValue.h"

#include "common/Crc32.h"
#include "common/ProgramTitles.h"
#include "devtools/testsupport/OtherUser.h"
#include "devtools/testsupport/StderrCapture.h"
#include "platform/vcl/IniFile.h"
#include "platform/win/AppInstance.h"
#include "setup/SetupEntry.h"
#include "setup/SetupForm.h"

#include <QDir>
#include <QTimer>

#include <sys/stat.h>

namespace {

TEST_F(SetupEntryTest, SecondInstanceReturnsWithoutWindowOrBox)
{
    AppInstance running;
    ASSERT_TRUE(running.Claim(home.path(), QString::fromLatin1(kSetupTitle)));
    testsupport::StderrCapture stderrText;
    EXPECT_EQ(RunEntry(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("dta4.res"))));
    EXPECT_EQ(stderrText.Text(),
              "setup: Skarvon Setup is already running in " + home.path().toStdString() + "\n");
}

// A program folder the user may read but not write: no lock can be made, which is a fault to report, not a
// second instance. Root writes anywhere, so there the entry runs as another user.
TEST_F(SetupEntryTest, LockThatCannotBeMadeIsReportedNotTakenForAnInstance)
{
    const QString lock = AppInstance::LockPath(home.path(), QString::fromLatin1(kSetupTitle));
    const std::string said = "setup: cannot make the lock file " + lock.toStdString() + "\n";
    const QByteArray folder = QFile::encodeName(home.path());
    const auto run = [&] {
        testsupport::StderrCapture stderrText;
        const int rc = RunEntry();
        const std::string text = stderrText.Text();
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(text, said);
        EXPECT_EQ(boxes.size(), 1u);
        return rc == 1 && text == said && boxes.size() == 1 &&
               boxes[0].text == QStringLiteral("cannot make the lock file ") + lock && !SetupForm;
    };
    if (testsupport::CanActAsOtherUser()) {
        chmod(folder.constData(), 0755);
        EXPECT_TRUE(testsupport::RunAsOtherUser(run));
    } else {
        chmod(folder.constData(), 0555);
        EXPECT_TRUE(run());
    }
    chmod(folder.constData(), 0700);
}

TEST_F(SetupEntryTest, RunningDisplayProgramIsRefusedWithItsTitle)
{
    for (const char* title : {kProgramTitle, kProgramTitleEcs}) {
        boxes.clear();
        AppInstance display;
        ASSERT_TRUE(display.Claim(home.path(), QString::fromLatin1(title)));
        EXPECT_EQ(RunEntry(), 0);
        ASSERT_EQ(boxes.size(), 1u) << title;
        EXPECT_EQ(boxes[0].text, QStringLiteral("Stop %1 and try again!").arg(QString::fromLatin1(title)));
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Error !"));
        EXPECT_EQ(boxes[0].flags, unsigned(MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL));
        EXPECT_EQ(SetupForm, nullptr);
        // The refused start gave its own title up again.
        EXPECT_FALSE(AppInstance::IsRunning(home.path(), QString::fromLatin1(kSetupTitle)));
    }
}

TEST_F(SetupEntryTest, FreshStationRunsTheTimerAndWritesRecordAndIniOnClose)
{
    int polls = 0;
    int formTicks = 0;
    bool timerActive = false;
    RunEntry([&] {
        if (polls++ == 0) // counted after the form's own handler of the same tick
            QObject::connect(SetupForm->Timer1, &QTimer::timeout, [&] { ++formTicks; });
        timerActive = SetupForm->Timer1->isActive();
        // Close once the first tick has run (the form then shows row 1 of the grid in cream); a loaded
        // machine may take its time, a broken timer ends the wait after a minute.
        return formTicks > 0 || polls > 3000;
    });
    EXPECT_GT(formTicks, 0);
    EXPECT_TRUE(timerActive);
    EXPECT_TRUE(HasBox(QStringLiteral(
        "Start and stop Corvana / Skarvon.\r\nIf charts has not been installed proceed with chart "
        "installation "
        "before start/stop Corvana/ECDIS.\r\nIf this message still appears, update this Setup program")));

    const QByteArray bytes = ReadFile(QStringLiteral("dta4.res"));
    ASSERT_EQ(bytes.size(), 20032);
    std::uint32_t crc = kFileCrcSeed;
    for (int i = 0; i < 20028; ++i)
        crc = Crc32Update(static_cast<std::uint8_t>(bytes[i]), crc);
    std::uint32_t stored = 0;
    std::memcpy(&stored, bytes.constData() + 20028, 4);
    EXPECT_EQ(stored, crc);
    // Saving here keeps a validity marker of 0: the display program has not written the record yet.
    std::int32_t marker = -1;
    std::memcpy(&marker, bytes.constData() + 20024, 4);
    EXPECT_EQ(marker, 0);

    const IniFile ini(home.file(QStringLiteral("Corvana.ini")));
    for (int n = 1; n <= 30; ++n)
        for (const char* key :
             {"sensor_port_", "sensor_id_", "sensor_txt_", "sensor_iec_port_", "sensor_iec_sfi_"})
            EXPECT_TRUE(ini.ValueExists("NmeaPort", key + std::to_string(n))) << key << n;
    for (const char* key : {"export_id", "export_id2", "conning_ip", "port_alarm", "tcp_adr_6",
                            "port_active_16", "port_xmit_12"})
        EXPECT_TRUE(ini.ValueExists("NmeaPort", key)) << key;
    EXPECT_EQ(ini.ReadString("NmeaPort", "export_id", ""), "Skarvon 2");
    for (const char* key : {"boat_length", "anchor_stbd", "menu_toolbar", "alarm_com_type", "name", "mmsi"})
        EXPECT_TRUE(ini.ValueExists("ShipData", key)) << key;
    EXPECT_TRUE(ini.ReadBool("ShipData", "sounder_set_to_desi", false));
    EXPECT_TRUE(ini.ReadBool("Setup", "draught_set_to_desi", false));
    EXPECT_EQ(ini.ReadInteger("Setup", "release_ver", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Setup", "off_course_alarm_limit", -1), 900);
    EXPECT_EQ(ini.ReadString("Info", "Setup", ""), "ver. 2.8.3.0");
    EXPECT_TRUE(ini.ValueExists("Info", "Caption"));
    EXPECT_EQ(ini.ReadString("Info", "Caption", "").find('['), std::string::npos);
    EXPECT_TRUE(ini.ValueExists("Options", "other_video_source"));
    EXPECT_TRUE(ini.ValueExists("Setup", "use_ostrel_sdk"));
    EXPECT_TRUE(ini.ReadBool("MenuSetup", "alarm_lane", false));
    EXPECT_FALSE(ini.ValueExists("Setup", "furuno_net_own_ip"));
}

TEST_F(SetupEntryTest, RecordOfTheDisplayProgramGivesNoValidationBoxAndKeepsItsMarker)
{
    WriteValidRecord([](TSetupParameters& r) { r.mmsi = 257123456; });
    RunEntry();
    EXPECT_TRUE(boxes.empty());
    TSetupParameters r{};
    ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), r), SettingsFileState::Valid);
    EXPECT_EQ(testsupport::ByValue(r.validity_marker), kRecordValidityMarker);
    EXPECT_EQ(testsupport::ByValue(r.mmsi), 257123456);
}

// A damaged record is moved aside when the set-up program shows its form, the operator is told what was
// reset and where the old file is, and the save at the close writes a fresh record beside it.
TEST_F(SetupEntryTest, DamagedRecordIsKeptAsideAndTheOperatorIsToldWhatWasReset)
{
    TSetupParameters r{};
    r.validity_marker = kRecordValidityMarker;
    r.mmsi = 257123456;
    r.boat_length = 180;
    std::string damaged(reinterpret_cast<const char*>(&r), sizeof r);
    damaged += std::string("\x01\x02\x03\x04", 4); // not its checksum
    WriteFile(QStringLiteral("dta4.res"), damaged);
    WriteFile(QStringLiteral("Corvana.ini"), "[Setup]\r\nrelease_ver=0\r\n");

    RunEntry();
    const QString kept = home.file(QStringLiteral("dta4.res.damaged"));
    EXPECT_EQ(ReadFile(QStringLiteral("dta4.res.damaged")), QByteArray::fromStdString(damaged));
    const RecordedBox* told = nullptr;
    for (const RecordedBox& b : boxes)
        if (b.caption == QStringLiteral("Damaged settings file"))
            told = &b;
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->text.contains(QDir::toNativeSeparators(home.file(QStringLiteral("dta4.res")))))
        << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(QDir::toNativeSeparators(kept))) << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("MMSI"))) << told->text.toStdString();
    EXPECT_EQ(told->flags, unsigned(MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL));
    TSetupParameters saved{};
    ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), saved), SettingsFileState::Valid);
    EXPECT_EQ(testsupport::ByValue(saved.mmsi), 0) << "the close wrote the rebuilt record";
}

} // namespace
