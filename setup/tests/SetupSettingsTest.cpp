// Loading and saving of dta4.res and Corvana.ini by the set-up program's rules.
#include "SetupFixture.h"
#include "devtools/testsupport/ByValue.h"

#include "platform/vcl/IniFile.h"

#include "setup/SensorKinds.h"
#include <QDir>

namespace {

// Writes settings files into a temporary home, runs the program's own load and save on them, and
// checks the shared records, the message boxes shown and the files left behind. Load reads the
// record before the ini; Save prepares the shared record before both files are written.
// SetupParameters, SensorIecSlots and values carry the settings from one step to the next, so a
// test loads before it saves. Tests that expect the save to fail call its two steps themselves,
// because Save asserts success.
class SetupSettingsTest : public SetupFixture {
protected:
    void Load()
    {
        LoadSetupRecord(home.path());
        ASSERT_TRUE(ReadSetupIni(home.path(), values));
    }
    void Save()
    {
        PrepareSetupSave();
        ASSERT_TRUE(WriteSetupSettings(home.path(), "Setup [10.0.0.1]", values));
    }
    IniFile Ini() const { return IniFile(home.file(QStringLiteral("Corvana.ini"))); }

    // The values the form would hold beside the record.
    SetupIniValues values;
};

TEST_F(SetupSettingsTest, OlderSettingsAreConvertedOnceAndMarkedWithReleaseZero)
{
    WriteValidRecord([](TSetupParameters& r) {
        // port_active counts from 0 while sensor_port counts from 1, with 0 for no port: indexes
        // 2, 5 and 6 are COM 3, 6 and 7. Position 1 holds COM 3, which leaves two ports for three
        // option slots, so the last one gets 0.
        r.port_active[2] = r.port_active[5] = r.port_active[6] = 1;
        r.sensor_port[0] = 3; // COM 3 used by Position 1
        r.port_alarm = 4;
        r.port_xmit[1] = 0x80;
        r.sensor_port[kSlotNavtex] = 9;
    });
    // There is no release_ver here, which marks the settings as older ones. The save adds it with
    // the value 0, and the second load then converts nothing.
    WriteFile(QStringLiteral("Corvana.ini"),
              "[Setup]\r\ndraught_set_to_desi=1\r\n[ShipData]\r\nsounder_set_to_desi=1\r\n");
    Load();
    EXPECT_TRUE(HasBox(QStringLiteral("Select OPTION using data from input port 2!")));
    const TSetupParameters& s = SetupParameters;
    EXPECT_EQ(s.sensor_id[7], kIdTtm);
    EXPECT_EQ(s.sensor_id[8], kIdTtm);
    EXPECT_EQ(s.sensor_id[11], kIdAixxx);
    EXPECT_EQ(s.sensor_id[kSlotMonitorControl], kIdHatte);
    EXPECT_EQ(s.sensor_id[21], kIdNone);
    // Option slots take the free active COM ports in order: 6 and 7 (3 is used by a sensor).
    EXPECT_EQ(s.sensor_port[21], 6);
    EXPECT_EQ(s.sensor_port[22], 7);
    EXPECT_EQ(s.sensor_port[23], 0);
    // port_alarm counts from 0, so its 4 becomes port 5 in the sensor table.
    EXPECT_EQ(s.sensor_port[kSlotAlarmControl], 5);
    EXPECT_EQ(s.sensor_port[kSlotNavtex], 0);
    Save();
    EXPECT_EQ(Ini().ReadInteger("Setup", "release_ver", -1), 0);

    boxes.clear();
    // Clears the settings in memory, so that the second load shows what the files hold.
    ResetSettings();
    Load();
    EXPECT_TRUE(boxes.empty()) << "no second conversion";
}

TEST_F(SetupSettingsTest, SfiRulesAndOffCourseLimitRoundTrip)
{
    WriteValidRecord([](TSetupParameters& r) {
        r.sensor_port[0] = kSfPort;
        r.sensor_port[1] = 2;
    });
    WriteFile(QStringLiteral("Corvana.ini"),
              "[NmeaPort]\r\nsensor_iec_port_1=60004\r\nsensor_iec_sfi_1=GP001\r\nsensor_iec_port_2=60004\r\n"
              "sensor_iec_sfi_2=GP0002\r\n[Setup]\r\nrelease_ver=0\r\noff_course_alarm_limit=45\r\n");
    // A held value that differs from both the file's text and an empty string tells "left alone"
    // apart from "overwritten" and "cleared".
    SensorIecSlots.SensorIecSfi[0][0] = 'X';
    SensorIecSlots.SensorIecSfi[0][1] = '\0';
    Load();
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[0], "X") << "an SFI of five characters leaves the held one";
    EXPECT_EQ(SensorIecSlots.SensorIecPort[0], 60004);
    EXPECT_EQ(SensorIecSlots.SensorIecPort[1], 0) << "slot not on the network";
    EXPECT_STREQ(SensorIecSlots.SensorIecSfi[1], "");
    // The limit is held in tens: 45 is read as 4 and saved as 40, so the units are lost.
    EXPECT_EQ(values.off_course_alarm_limit, 4);
    Save();
    EXPECT_EQ(Ini().ReadInteger("Setup", "off_course_alarm_limit", -1), 40);
}

TEST_F(SetupSettingsTest, SaveFixesAlarmTypeAndUnusedEndpoints)
{
    WriteValidRecord([](TSetupParameters& r) {
        std::strcpy(r.tcp_adr[1], "0.0.0.0");
        r.tcp_port[1] = 2222;
        std::strcpy(r.tcp_adr[2], "10.0.0.9");
        r.tcp_port[2] = 2222;
        r.sensor_id[kSlotAlarmControl] = kIdAlf;
        r.sensor_port[kSlotAlarmControl] = 4;
    });
    WriteFile(QStringLiteral("Corvana.ini"),
              "[Setup]\r\nrelease_ver=0\r\n[ShipData]\r\nalarm_com_type=2\r\n");
    Load();
    Save();
    // Read back from the file into a fresh record, so the checks do not lean on what is still in
    // memory.
    TSetupParameters r{};
    ASSERT_EQ(ReadSettingsFile(home.file(QStringLiteral("dta4.res")), r), SettingsFileState::Valid);
    EXPECT_EQ(testsupport::ByValue(r.tcp_port[1]), 0);
    EXPECT_EQ(testsupport::ByValue(r.tcp_port[2]), 2222);
    EXPECT_EQ(testsupport::ByValue(r.alarm_com_type), 2);
    EXPECT_FALSE(r.alr_ack_alarm);
    // The reverse of the load's conversion: sensor port 4 is stored as 3, counted from 0.
    EXPECT_EQ(r.port_alarm, 3);
    EXPECT_EQ(Ini().ReadInteger("ShipData", "alarm_com_type", -1), 2);
    // The square brackets of the caption passed to the save are stored as round ones.
    EXPECT_EQ(Ini().ReadString("Info", "Caption", ""), "Setup (10.0.0.1)");
}

TEST_F(SetupSettingsTest, DamagedRecordBesideTheIniKeepsOnlyTheExportAddress)
{
    TSetupParameters r{};
    // The marker is the right one and the file is still refused, so a good marker alone does not
    // make a record valid.
    r.validity_marker = kRecordValidityMarker;
    r.mmsi = 1234;
    std::strcpy(r.tcp_adr[5], "172.31.3.7");
    std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    bytes += std::string("\x01\x02\x03\x04", 4);
    WriteFile(QStringLiteral("dta4.res"), bytes);
    WriteFile(QStringLiteral("Corvana.ini"), "[Setup]\r\nrelease_ver=0\r\n");
    Load();
    EXPECT_STREQ(SetupParameters.tcp_adr[5], "172.31.3.7");
    EXPECT_EQ(testsupport::ByValue(SetupParameters.mmsi), 0);
    EXPECT_EQ(testsupport::ByValue(SetupParameters.validity_marker), 0);
    // Stops the test here if a box is missing, as the next lines index into the list.
    ASSERT_EQ(boxes.size(), 2u) << "the damaged-file box, then the validation box";
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Damaged settings file"));
    EXPECT_EQ(boxes[1].caption, QStringLiteral("Data file validation error!"));
}

// A Corvana.ini beyond the line bound is named and read as empty, and the save does not replace it.
TEST_F(SetupSettingsTest, OversizedIniIsNamedAndNeverReplaced)
{
    WriteValidRecord([](TSetupParameters& r) { r.mmsi = 257000777; });
    const std::string huge = "[ShipData]\r\nmmsi=1\r\nname=" + std::string(70000, 'N') + "\r\n";
    WriteFile(QStringLiteral("Corvana.ini"), huge);
    Load();
    EXPECT_TRUE(
        HasBox(QStringLiteral("Corvana.ini is not read: line 3 is longer than 65536 bytes.\r\nIts settings "
                              "take their default values.")));
    EXPECT_EQ(testsupport::ByValue(SetupParameters.mmsi), 257000777) << "the record's value stands";
    PrepareSetupSave();
    EXPECT_FALSE(WriteSetupSettings(home.path(), "Setup", values));
    EXPECT_EQ(ReadFile(QStringLiteral("Corvana.ini")), QByteArray::fromStdString(huge));
}

TEST_F(SetupSettingsTest, UnwritableIniIsReportedAndTheRecordStillWritten)
{
    WriteValidRecord();
    Load();
    // A directory under the ini's name cannot be written as a file, whatever rights the test runs
    // with. It takes that name only after the load, so that only the save meets it.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Corvana.ini.dir")));
    QFile::remove(home.file(QStringLiteral("Corvana.ini")));
    ASSERT_TRUE(QDir(home.path()).rename(QStringLiteral("Corvana.ini.dir"), QStringLiteral("Corvana.ini")));
    // With the old record gone, the file found at the end can only come from this save, which
    // reports failure for the ini and yet writes the record.
    QFile::remove(home.file(QStringLiteral("dta4.res")));
    PrepareSetupSave();
    EXPECT_FALSE(WriteSetupSettings(home.path(), "x", values));
    EXPECT_TRUE(HasBox(QStringLiteral("Restart Setup and reset values (change up/down) and try again!\r\nIf "
                                      "message persist call Support!")));
    EXPECT_EQ(ReadFile(QStringLiteral("dta4.res")).size(), 20032);
}

} // namespace
