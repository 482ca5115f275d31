// Start-up values of the alert manager from the main ini file.
#include "alerts/AlertSettings.h"

#include "platform/vcl/IniFile.h"

// Holds the defaults from the header until LoadAlertSettings has run.
AlertSettingsRecord AlertSettings;

void LoadAlertSettings(const QString& iniFile)
{
    const IniFile ini(iniFile);
    AlertSettingsRecord& s = AlertSettings;
    // Each read passes the field's present value as the default, so a second call changes only the
    // keys its file contains.
    s.alarm_legacy_mode = ini.ReadBool("Setup", "alarm_legacy_mode", s.alarm_legacy_mode);
    s.alarm_set_number_to_type =
        ini.ReadBool("Setup", "alarm_set_number_to_type", s.alarm_set_number_to_type);
    s.alarm_std_alf_ids = ini.ReadBool("Setup", "alarm_std_alf_ids", s.alarm_std_alf_ids);
    s.alarm_send_warnings = ini.ReadBool("Setup", "alarm_send_warnings", s.alarm_send_warnings);
    s.alarm_send_cautions = ini.ReadBool("Setup", "alarm_send_cautions", s.alarm_send_cautions);
    s.alarm_send_remove_alr = ini.ReadBool("Setup", "alarm_send_remove_alr", s.alarm_send_remove_alr);
    // AlarmManager::SetSensorPresent reads this at each change of slot 18, so while it is false
    // the loss of that slot raises no alert.
    s.monitor_alarm = ini.ReadBool("Setup", "monitor_alarm", s.monitor_alarm);
    s.tc_np5000_update_state = ini.ReadInteger("Setup", "tc_np5000_update_state", s.tc_np5000_update_state);
    // The two area switches come from a different section than the values above.
    s.warning_special = ini.ReadBool("MenuSetup", "warning_special", s.warning_special);
    s.warning_navhazards = ini.ReadBool("MenuSetup", "warning_navhazards", s.warning_navhazards);
}
