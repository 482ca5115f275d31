// Settings of the file transfer between stations.
#include "sensors/StationLinkSettings.h"

#include "platform/vcl/IniFile.h"
#include "platform/win/ProgramFolder.h"
#include "state/SetupParameters.h"

#include <QFile>
#include <QtGlobal>

#include <cstring>

namespace {

constexpr int kPartnerEntry = 5; // tcp_adr_6
constexpr int kThirdEntry = 4;   // tcp_adr_5

// A port outside 1 to 65535 falls back to 21. Without the range test the cast would wrap: 70000
// would become port 4464.
std::uint16_t PortOf(const IniFile& ini, const char* section)
{
    const int port = ini.ReadInteger(section, "port", 21);
    return port > 0 && port < 65536 ? static_cast<std::uint16_t>(port) : 21;
}

} // namespace

// Address and ports are read before the permission test, so they hold even when the login is
// refused. User and password then stay empty and loginUsable() is false.
StationLinkSettings ReadStationLinkSettings(const QString& path)
{
    StationLinkSettings settings;
    const IniFile ini(path);
    settings.address = QString::fromLatin1(ini.ReadString("FtpServer", "address", ""));
    settings.serverPort = PortOf(ini, "FtpServer");
    settings.peerPort = PortOf(ini, "FtpClient");
    // Either bit is enough: read permission for the group or for others rules the login out.
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    if (QFile::exists(path) && (QFile::permissions(path) & others)) {
        qWarning("<StationLink> %s may be read by others: its login is not used", qPrintable(path));
        settings.openToOthers = true;
        return settings;
    }
    settings.user = QString::fromLatin1(ini.ReadString("Login", "user", ""));
    settings.password = QString::fromLatin1(ini.ReadString("Login", "password", ""));
    return settings;
}

QString StationLinkSettingsPath()
{
    return ProgramPath("StationLink.ini");
}

bool SameLoginText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Starts with the difference in length, because the loop repeats a shorter b: "abab" against
    // "ab" matches in every byte, but 4 ^ 2 = 6 keeps the result unequal.
    unsigned difference = static_cast<unsigned>(x.size() ^ y.size());
    // Runs through the whole of a without an early exit, which is what keeps the time independent
    // of where the texts differ. An empty b is compared as zeros, which avoids a modulo by zero.
    for (qsizetype i = 0; i < x.size(); ++i)
        difference |=
            static_cast<unsigned char>(x[i]) ^ static_cast<unsigned char>(y.isEmpty() ? 0 : y[i % y.size()]);
    return difference == 0;
}

// The name is compared with case: "TransferData.zip" stays as it is, while "transferdata.zip"
// becomes "Receivedtransferdata.zip" and `archive` is false.
QString ReceivedFilePath(const QString& dataFolder, const QString& fileName, bool& archive)
{
    archive = fileName == QLatin1String("TransferData.zip");
    return dataFolder + QLatin1Char('/') + (archive ? fileName : QStringLiteral("Received") + fileName);
}

// `entry` indexes tcp_adr directly, so it must be a valid 0-based entry.
QString PeerStationAddress(int entry)
{
    char address[sizeof SetupParameters.tcp_adr[0]];
    std::memcpy(address, SetupParameters.tcp_adr[entry], sizeof address);
    // An address may fill its whole field without a closing zero, so the length is limited to the
    // field's size.
    const QString text =
        QString::fromLatin1(address, static_cast<qsizetype>(strnlen(address, sizeof address)));
    // Any address that reads as one counts ("10.0.0.5" is as good as a longer one); the wildcard is none.
    const QHostAddress host(text);
    if (host.isNull() || host == QHostAddress(QHostAddress::AnyIPv4) ||
        host == QHostAddress(QHostAddress::AnyIPv6))
        return {};
    return text;
}

bool SamePeerAddress(const QHostAddress& peer, const QString& configured)
{
    return !configured.isEmpty() && peer.isEqual(QHostAddress(configured), QHostAddress::TolerantConversion);
}

// Reads both entries from the setup at each call, so a changed address counts from the next
// connection.
bool IsPeerStation(const QHostAddress& peer)
{
    return SamePeerAddress(peer, PeerStationAddress(kPartnerEntry)) ||
           SamePeerAddress(peer, PeerStationAddress(kThirdEntry));
}

QString StationLocalAddress(const StationLinkSettings& settings, const std::string& ownAddress,
                            const std::string& foundAddress)
{
    QString text = settings.address;
    // A wildcard own address is passed over here so that foundAddress still gets its turn.
    if (text.isEmpty() && !ownAddress.empty() && ownAddress != "0.0.0.0")
        text = QString::fromStdString(ownAddress);
    if (text.isEmpty())
        text = QString::fromStdString(foundAddress);
    const QHostAddress address(text);
    if (address.isNull() || address == QHostAddress(QHostAddress::AnyIPv4) ||
        address == QHostAddress(QHostAddress::AnyIPv6) || address == QHostAddress(QHostAddress::Any))
        return {};
    return text;
}
