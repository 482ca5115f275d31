// Start-up values of the serial output side, with the defaults of the main ini file.
#include "sensors/OutputSettings.h"

#include "platform/vcl/IniFile.h"
#include "sensors/SentenceSource.h"
#include "state/SetupParameters.h"

// Fills the one global settings record from the ini file and derives from the loaded setup
// parameters whether track control is in use; each read passes the field's present value as its
// default.
OutputSettingsRecord OutputSettings;

void LoadOutputSettings(const QString& iniFile)
{
    const IniFile ini(iniFile);
    OutputSettings.FitnessAlarmMode =
        ini.ReadInteger("Setup", "fitness_alarm_mode", OutputSettings.FitnessAlarmMode);
    OutputSettings.VdrPort = ini.ReadInteger("Setup", "vdr_port", OutputSettings.VdrPort);
    OutputSettings.SerialPvrkPort =
        ini.ReadInteger("Setup", "serial_PVRK_port", OutputSettings.SerialPvrkPort);
    OutputSettings.BnwasTagInEve = ini.ReadBool("Setup", "bnwas_tag_in_eve", OutputSettings.BnwasTagInEve);
    OutputSettings.NavtexSendZdaRmc =
        ini.ReadBool("MenuSetup", "nt_send_zda_rmc", OutputSettings.NavtexSendZdaRmc);
    OutputSettings.WarningRepeat60s =
        ini.ReadBool("MenuSetup", "warning_repeat_60s", OutputSettings.WarningRepeat60s);
    OutputSettings.TrackControlAvailable = SetupParameters.tc_ap_type != 3;
    // The port number is 0-based here, so the default of -1 marks nothing, a value of 4 marks
    // entry 4, and a value of kComPortCount or more is ignored.
    if (OutputSettings.SerialPvrkPort >= 0 && OutputSettings.SerialPvrkPort < kComPortCount)
        SetupParameters.port_active[OutputSettings.SerialPvrkPort] = 1;
}
