// Start-up values of the serial output side, with the defaults of the main ini file.
#include "sensors/OutputSettings.h"

#include "platform/vcl/IniFile.h"
#include "sensors/SentenceSource.h"
#include "state/SetupParameters.h"

std::int32_t FitnessAlarmMode = 0;
std::int32_t VdrPort = 0;
std::int32_t SerialPvrkPort = -1;
bool BnwasTagInEve = false;
bool NavtexSendZdaRmc = false;
bool WarningRepeat60s = true;
bool TrackControlAvailable = true;

void LoadOutputSettings(const QString& iniFile)
{
    const IniFile ini(iniFile);
    FitnessAlarmMode = ini.ReadInteger("Setup", "fitness_alarm_mode", FitnessAlarmMode);
    VdrPort = ini.ReadInteger("Setup", "vdr_port", VdrPort);
    SerialPvrkPort = ini.ReadInteger("Setup", "serial_PVRK_port", SerialPvrkPort);
    BnwasTagInEve = ini.ReadBool("Setup", "bnwas_tag_in_eve", BnwasTagInEve);
    NavtexSendZdaRmc = ini.ReadBool("MenuSetup", "nt_send_zda_rmc", NavtexSendZdaRmc);
    WarningRepeat60s = ini.ReadBool("MenuSetup", "warning_repeat_60s", WarningRepeat60s);
    TrackControlAvailable = SetupParameters.tc_ap_type != 3;
    if (SerialPvrkPort >= 0 && SerialPvrkPort < kComPortCount)
        SetupParameters.port_active[SerialPvrkPort] = 1;
}
