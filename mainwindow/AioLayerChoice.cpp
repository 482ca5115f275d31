// The information-overlay layer choices stored in Supplementary.ini.
#include "mainwindow/AioLayerChoice.h"

#include "platform/vcl/IniFile.h"

namespace {

// A stored "-1" reads the same as no stored choice, because it is also the default.
constexpr int kNone = -1;

int StoredChoice(const IniFile& ini, const char* database)
{
    bool number = false;
    const int value = QString::fromStdString(ini.ReadString(database, "80", "-1")).trimmed().toInt(&number);
    return number ? value : kNone;
}

} // namespace

std::vector<AioLayerSwitch> AioLayerSwitches(const QString& supplementaryIni)
{
    std::vector<AioLayerSwitch> switches;
    const IniFile ini(supplementaryIni);
    const int caes = StoredChoice(ini, "CAES");
    if (caes != kNone)
        switches.push_back({"CAES", caes != 0});
    // An off choice for "CAES" still leaves its switch in the list: "CAES" 0 with "(S63-GB)" 1
    // gives two switches, off then on, while "CAES" 1 leaves "(S63-GB)" unread.
    if (caes == kNone || caes == 0) {
        const int gb = StoredChoice(ini, "(S63-GB)");
        if (gb != kNone)
            switches.push_back({"(S63-GB)", gb != 0});
    }
    return switches;
}

bool AioLayerSwitchedOn(const std::vector<AioLayerSwitch>& switches)
{
    for (const AioLayerSwitch& s : switches)
        if (s.on)
            return true;
    return false;
}
