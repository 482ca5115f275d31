// Settings of the sensor input from the main ini file.
#include "sensors/SensorInputSettings.h"

#include "platform/vcl/IniFile.h"

#include <sstream>

SensorInputSettingsRecord SensorInputSettings;

void LoadSensorInputSettings(const QString& iniFile)
{
    const IniFile ini(iniFile);
    SensorInputSettingsRecord& s = SensorInputSettings;
    // Each current value doubles as the default, so a missing key leaves that setting unchanged.
    s.ins_port = ini.ReadInteger("Setup", "ins_port", s.ins_port);
    s.monitor_forward_port = ini.ReadInteger("Setup", "monitor_forward_port", s.monitor_forward_port);
    s.ais_alarm_watch = ini.ReadBool("Options", "ais_alarm_watch", s.ais_alarm_watch);
    s.ais_multiport_input = ini.ReadBool("Options", "ais_multiport_input", s.ais_multiport_input);
    s.alarm_receive_ack_silence =
        ini.ReadBool("Setup", "alarm_receive_ack_silence", s.alarm_receive_ack_silence);
    // A missing key keeps the present command, while a key with an empty value clears it.
    if (!ini.ValueExists("Setup", "clock_command"))
        return;
    s.clock_command.clear();
    // Splits at whitespace, so "a  b" gives two words; quotation marks do not hold words together.
    std::istringstream words(ini.ReadString("Setup", "clock_command", ""));
    for (std::string w; words >> w;)
        s.clock_command.push_back(w);
}
