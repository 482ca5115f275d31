// Network.ini as the display program reads it.
#include "net450/NetworkConfig.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"

#include <exception>

// At start-up the four values are read into the global NetConfig, and the own address is then
// passed on through the sink. The sink must therefore be set before LoadNetworkConfig runs.
Net_cfg_typ NetConfig;
std::function<void(const std::string&)> NetworkOwnAddressSink;

bool IsStoredSfiValid(const std::string& sfi)
{
    // The length test comes first so that indexes 0 to 5 exist below; "AB0012" passes, "Ab0012"
    // and "AB12" fail.
    if (sfi.size() < 6)
        return false;
    for (int i = 0; i < 2; ++i)
        if (sfi[i] < 'A' || sfi[i] > 'Z')
            return false;
    for (int i = 2; i < 6; ++i)
        if (sfi[i] < '0' || sfi[i] > '9')
            return false;
    return true;
}

bool ReadNetworkConfig(const QString& path, Net_cfg_typ& cfg)
{
    bool valid = false;
    try {
        const IniFile ini(path);
        const std::string sfi = ini.ReadString("Network", "system_function_id", "");
        valid = IsStoredSfiValid(sfi);
        if (valid)
            cfg.system_function_id = sfi;
        // The present value serves as default, so a key that is absent leaves the field as it was.
        cfg.iec_ip = ini.ReadString("Network", "iec_ip", cfg.iec_ip);
        cfg.backup_iec_ip = ini.ReadString("Network", "backup_iec_ip", cfg.backup_iec_ip);
        cfg.skarvon_ip = ini.ReadString("Network", "skarvon_ip", cfg.skarvon_ip);
    } catch (const std::exception&) {
        // An exception may come after some fields were assigned; clearing the flag makes the reset
        // below wipe them.
        valid = false;
    }
    // Addresses are never kept without a valid identity.
    if (!valid)
        cfg = Net_cfg_typ{};
    return valid;
}

void LoadNetworkConfig()
{
    if (ReadNetworkConfig(ProgramPath("Network.ini"), NetConfig) && !NetConfig.skarvon_ip.empty() &&
        NetworkOwnAddressSink)
        NetworkOwnAddressSink(NetConfig.skarvon_ip);
}
