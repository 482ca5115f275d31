/*
 * Runs a caller's edit on Corvana.ini, turning a thrown ini error into a false return, and writes
 * sensor slots there.
 */
#include "devtools/demohome/DemoMainIni.h"

#include <QDir>

namespace demohome {

bool EditMainIni(const QString& home, std::string* error, const std::function<void(IniFile&)>& edit)
{
    try {
        IniFile ini(QDir(home).filePath(QStringLiteral("Corvana.ini")));
        edit(ini);
    } catch (const IniFileError& e) {
        *error = e.what();
        return false;
    }
    return true;
}

void PutSensor(IniFile& ini, int slot, int port, int sentence)
{
    // Keys count slots from 1: slot 0 is written as sensor_port_1 and sensor_id_1.
    ini.WriteInteger("NmeaPort", "sensor_port_" + std::to_string(slot + 1), port);
    ini.WriteInteger("NmeaPort", "sensor_id_" + std::to_string(slot + 1), sentence);
}

} // namespace demohome
