// The own-address check of the ten-second tick.
#include "app/Tick2NetworkAddress.h"

#include "alerts/AlarmManager.h"
#include "app/SetupParameters.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <cstring>

namespace {

// Judges whether the computer has an address in the configured subnet and raises or clears an
// alert to match. CheckOwnNetworkAddress reads the configured address, OwnSubnetPrefix cuts it
// down, and OwnAddressScore rates the computer's addresses against the result.
constexpr int kOwnAddressEntry = 5;
constexpr int kAlertKey = 1547;
constexpr int kAlertId = 547;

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

void CheckOwnNetworkAddress(bool& present)
{
    if (!AlarmMgr)
        return;
    const char* entry = SetupParameters.tcp_adr[kOwnAddressEntry];
    // The length is bounded by the field, so an entry that fills it without a terminator is not
    // read past its end.
    const std::string configured(entry, strnlen(entry, sizeof SetupParameters.tcp_adr[kOwnAddressEntry]));
    const std::string prefix = OwnSubnetPrefix(configured);
    // With fewer than three dots, an empty entry included, both the result and the alert stay as
    // they were.
    if (prefix.empty())
        return;
    std::vector<std::string> addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        addresses.push_back(address.toString().toStdString());
    // A computer that reports no address at all cannot be judged: the last result stands.
    if (addresses.empty())
        return;
    present = OwnAddressScore(prefix, addresses) >= 1;
    if (present)
        AlarmMgr->Clear(kAlertKey, kAlertId);
    else
        AlarmMgr->Raise(kAlertKey, kAlertId, "");
}
