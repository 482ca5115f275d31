// Settings of the file transfer between stations, from "StationLink.ini" in the program folder: the login
// all stations share, the server's address and port, the port of the peers' servers. The file holds a
// password, so it is used only while no one but its owner may read it.
#pragma once

#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <string>

struct StationLinkSettings {
    QString user;
    QString password;
    QString address;               // the station's own address on the bridge network; empty: the one found
    std::uint16_t serverPort = 21; // [FtpServer] port
    std::uint16_t peerPort = 21;   // [FtpClient] port: where the other stations' servers listen
    bool openToOthers = false;     // the file may be read by others: its login was not read
    bool loginUsable() const { return !user.isEmpty() && !password.isEmpty(); }
};

StationLinkSettings ReadStationLinkSettings(const QString& path);
QString StationLinkSettingsPath();

// Compares in a time that does not depend on where the texts differ.
bool SameLoginText(const QString& a, const QString& b);

// Where an upload of `fileName` lands in the data folder `dataFolder`: the transfer archive under its name,
// anything else with "Received" in front. `archive` tells which.
QString ReceivedFilePath(const QString& dataFolder, const QString& fileName, bool& archive);

// The address of a peer station endpoint (tcp_adr_%d, 0-based entry); empty when it is not configured
// (empty, not an address, or the wildcard 0.0.0.0).
QString PeerStationAddress(int entry);

// Whether `peer` is the partner or the third station: the only hosts the station's servers take.
bool IsPeerStation(const QHostAddress& peer);
// Whether `peer` is the configured station address `configured` (empty: none is).
bool SamePeerAddress(const QHostAddress& peer, const QString& configured);

// The address the station's servers listen on and its links start from: the link file's address, else the
// station's own address `ownAddress` when it names one interface, else `foundAddress`, the one found at
// start. Empty when none is known: a server then does not listen at all rather than on every interface.
QString StationLocalAddress(const StationLinkSettings& settings, const std::string& ownAddress,
                            const std::string& foundAddress);
