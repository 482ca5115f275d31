// The alert manager's start-up values from the main ini file.
#include "alerts/AlertSettings.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/vcl/IniFile.h"

#include <gtest/gtest.h>

namespace {

// Writes some alert settings to an ini file in a temporary program folder, loads them into the
// global AlertSettings and checks that written keys arrive while missing ones keep their defaults.
// The keys come from two sections, Setup and MenuSetup.
TEST(AlertSettingsTest, ReadsTheKeysAndKeepsDefaultsForMissingOnes)
{
    testsupport::TempProgramFolder home;
    const QString file = home.file(QStringLiteral("Corvana.ini"));
    {
        // The inner scope ends this object before LoadAlertSettings reads the same file.
        IniFile ini(file);
        ini.WriteBool("Setup", "alarm_legacy_mode", false);
        ini.WriteBool("Setup", "alarm_std_alf_ids", true);
        ini.WriteBool("Setup", "alarm_send_remove_alr", true);
        ini.WriteInteger("Setup", "tc_np5000_update_state", 1);
        ini.WriteBool("MenuSetup", "warning_special", false);
    }
    // Starts from the defaults, so that a value left by another test cannot pass for a default or
    // a loaded one.
    AlertSettings = AlertSettingsRecord{};
    LoadAlertSettings(file);
    EXPECT_FALSE(AlertSettings.alarm_legacy_mode);
    EXPECT_TRUE(AlertSettings.alarm_std_alf_ids);
    EXPECT_TRUE(AlertSettings.alarm_send_remove_alr);
    EXPECT_EQ(AlertSettings.tc_np5000_update_state, 1);
    EXPECT_FALSE(AlertSettings.warning_special);
    EXPECT_TRUE(AlertSettings.alarm_set_number_to_type); // missing: default
    EXPECT_FALSE(AlertSettings.alarm_send_warnings);
    EXPECT_FALSE(AlertSettings.warning_navhazards);
    // The record is global; later tests in this program expect the defaults.
    AlertSettings = AlertSettingsRecord{};
}

} // namespace
