// The station's IEC 61162-450 identity and addresses, read from Network.ini at start.
#pragma once

#include <QString>

#include <functional>
#include <string>

struct Net_cfg_typ {
    std::string system_function_id; // own SFI
    std::string iec_ip;             // interface receiving the network traffic
    std::string backup_iec_ip;      // the interface to fall back to
    std::string skarvon_ip;         // own address on the network linking the bridge stations
};

extern Net_cfg_typ NetConfig;

// Set by the main window: takes a non-empty skarvon_ip as the station's own address.
extern std::function<void(const std::string&)> NetworkOwnAddressSink;

// Two upper-case letters A..Z then four digits; characters after the sixth are not looked at.
bool IsStoredSfiValid(const std::string& sfi);

// Reads section Network of `path` into `cfg`. All four fields end empty when the SFI fails the test or the
// file cannot be read; a missing file reads as empty. True when the fields were taken.
bool ReadNetworkConfig(const QString& path, Net_cfg_typ& cfg);

// Start-up: Network.ini of the program folder into NetConfig, then a non-empty skarvon_ip to the sink.
void LoadNetworkConfig();
