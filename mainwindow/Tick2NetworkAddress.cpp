// The own-address check of the ten-second tick.
#include "mainwindow/Tick2NetworkAddress.h"

#include "alerts/AlarmManager.h"
#include "state/SetupParameters.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <cstring>

namespace {

constexpr int kOwnAddressEntry = 5;
constexpr int kAlertKey = 1547;
constexpr int kAlertId = 547;

// The computer's IPv4 addresses as its host name lists them: those of the network interfaces that are up,
// or the loopback address alone while no network is.
std::vector<std::string> HostAddresses()
{
    std::vector<std::string> addresses;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses.push_back(entry.ip().toString().toStdString());
    }
    if (addresses.empty())
        addresses.emplace_back("127.0.0.1");
    return addresses;
}

} // namespace

std::string OwnSubnetPrefix(const std::string& configured)
{
    std::size_t at = 0;
    for (int dot = 0; dot < 3; ++dot) {
        at = configured.find('.', at);
        if (at == std::string::npos)
            return {};
        ++at;
    }
    return configured.substr(0, at);
}

int OwnAddressScore(const std::string& prefix, const std::vector<std::string>& addresses)
{
    int score = 0;
    for (const std::string& address : addresses) {
        if (address.find(prefix) != std::string::npos)
            ++score;
        if (address.find("127.0.0.1") != std::string::npos)
            --score;
    }
    return score;
}

// When it returns early, `present` and the alert stay as they were.
void CheckOwnNetworkAddress(bool& present)
{
    if (!AlarmMgr)
        return;
    const char* entry = SetupParameters.tcp_adr[kOwnAddressEntry];
    // The length is bounded by the array, so an entry filled to its last character needs no
    // terminating zero.
    const std::string configured(entry, strnlen(entry, sizeof SetupParameters.tcp_adr[kOwnAddressEntry]));
    const std::string prefix = OwnSubnetPrefix(configured);
    // An empty prefix would be found in every address, so the check stops here.
    if (prefix.empty())
        return;
    present = OwnAddressScore(prefix, HostAddresses()) >= 1;
    if (present)
        AlarmMgr->Clear(kAlertKey, kAlertId);
    else
        AlarmMgr->Raise(kAlertKey, kAlertId, "");
}
