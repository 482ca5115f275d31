// Start-up values of the output side from the main ini file.
#include "sensors/tests/SerialTestSupport.h"

#include "platform/vcl/IniFile.h"
#include "sensors/OutputSettings.h"
#include "state/SetupParameters.h"

namespace {

// Checks how LoadOutputSettings fills the global OutputSettings from an ini file in the fixture's
// home directory. One test leaves the keys out and expects the defaults, the other writes the keys
// and expects their values. The load also depends on and changes SetupParameters: the autopilot
// type is read from there, and the configured proprietary port is marked active there.
class OutputSettingsTest : public sensortest::SerialPortFixture {};

TEST_F(OutputSettingsTest, MissingKeysKeepTheDefaults)
{
    // Must be set before the load, because TrackControlAvailable is derived from it: type 2 gives
    // true here, type 3 gives false in the next test.
    SetupParameters.tc_ap_type = 2;
    LoadOutputSettings(home_.file(QStringLiteral("Corvana.ini")));
    EXPECT_EQ(OutputSettings.FitnessAlarmMode, 0);
    EXPECT_EQ(OutputSettings.VdrPort, 0);
    // -1 stands for no port, which is why the loop below finds no port marked active.
    EXPECT_EQ(OutputSettings.SerialPvrkPort, -1);
    EXPECT_FALSE(OutputSettings.BnwasTagInEve);
    EXPECT_FALSE(OutputSettings.NavtexSendZdaRmc);
    EXPECT_TRUE(OutputSettings.WarningRepeat60s);
    EXPECT_TRUE(OutputSettings.TrackControlAvailable);
    for (std::uint8_t active : SetupParameters.port_active)
        EXPECT_EQ(active, 0);
}

TEST_F(OutputSettingsTest, ReadsTheKeysAndMarksTheProprietaryPortActive)
{
    const QString file = home_.file(QStringLiteral("Corvana.ini"));
    IniFile ini(file);
    ini.WriteInteger("Setup", "fitness_alarm_mode", 1);
    ini.WriteInteger("Setup", "vdr_port", 7);
    ini.WriteInteger("Setup", "serial_PVRK_port", 4);
    ini.WriteBool("Setup", "bnwas_tag_in_eve", true);
    ini.WriteBool("MenuSetup", "nt_send_zda_rmc", true);
    ini.WriteBool("MenuSetup", "warning_repeat_60s", false);
    SetupParameters.tc_ap_type = 3;
    // The writer above is still alive here, so its values must already be visible to a second
    // reader of the same path.
    LoadOutputSettings(file);
    EXPECT_EQ(OutputSettings.FitnessAlarmMode, 1);
    EXPECT_EQ(OutputSettings.VdrPort, 7);
    EXPECT_EQ(OutputSettings.SerialPvrkPort, 4);
    EXPECT_TRUE(OutputSettings.BnwasTagInEve);
    EXPECT_TRUE(OutputSettings.NavtexSendZdaRmc);
    EXPECT_FALSE(OutputSettings.WarningRepeat60s);
    EXPECT_FALSE(OutputSettings.TrackControlAvailable); // autopilot type 3 has no track-control link
    // The port number itself is the index: port 4 marks element 4.
    EXPECT_EQ(SetupParameters.port_active[4], 1);
}

} // namespace
