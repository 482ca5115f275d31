// The station's own IP address text.
#include "net450/OwnIpAddress.h"

#include <QHostAddress>
#include <QNetworkInterface>

// Collects the host's addresses and picks one by text match. The choice is overwritten at each
// step, so a loop without a match ends on the last entry.
std::string ChooseOwnIp(const std::vector<std::string>& addresses, const std::string& current)
{
    std::string chosen = current;
    for (const std::string& a : addresses) {
        chosen = a;
        if (a.find("172.31.3") != std::string::npos)
            break;
    }
    return chosen;
}

std::string FindOwnIpAddress(const std::string& current)
{
    std::vector<std::string> addresses;
    // Without this test the last-entry fallback could yield an IPv6 address.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            addresses.push_back(a.toString().toStdString());
    return ChooseOwnIp(addresses, current);
}
