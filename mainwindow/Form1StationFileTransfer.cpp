// File transfer between stations and the sensor input window's refresh. The server that takes uploads from
// the other stations into the data folder (a received transfer archive is imported when its sender
// disconnects), and the client that uploads the transfer archive or a replicated route file to the partner or
// the third station.
#include "mainwindow/Form1.h"

#include "alerts/AlarmManager.h"
#include "net450/OwnIpAddress.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpServer.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "routes/UserDataFlags.h"
#include "routes/UserDataImport.h"
#include "routes/UserDataState.h"
#include "sensors/StationLinkSettings.h"
#include "windows/sensors/SetupPort.h"
#include "settings/TranslatedMessage.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/ToolWindowLookup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace {

// Runs both ends of the file transfer between stations, driven by FTP callbacks and the one-second
// tick. An upload begins in StartFtpUpload and advances one reply code at a time in
// FtpClient1RequestDone, with FtpUploadCountdown above zero from the server's greeting until
// success, error or time-out. On the receiving side the path callback notes a transfer archive,
// the store callback drops that note if the file was incomplete, and the disconnect callback
// imports what is still noted. CreateStationFileTransfer has to come before the first tick, which
// uses the server and client it creates.
constexpr int kUploadSeconds = 60;
// Entries count from 0 and the setting names from 1, hence 5 for tcp_adr_6.
constexpr int kPartnerEntry = 5; // tcp_adr_6
constexpr int kThirdEntry = 4;   // tcp_adr_5
constexpr int kItemThirdStation = 3;
constexpr int kItemSecondStation = 2;
constexpr int kItemCopyIn = 1;
constexpr int kBackupLinkAlertId = 539;
constexpr int kBackupLinkAlertKey = 1539;

// Null when the panel or its button group does not exist, so callers test the result.
QButtonGroup* DataFunctions(const TForm1& f)
{
    return f.rgDataData ? f.rgDataData->findChild<QButtonGroup*>() : nullptr;
}

int DataFunctionItem(const TForm1& f)
{
    const QButtonGroup* group = DataFunctions(f);
    // The -1 matches none of the item constants: an upload then goes to the partner entry, and a
    // time-out shows no message.
    return group ? group->checkedId() : -1;
}

QString AuxText28()
{
    return FromCp1252(LanguageText("AuxText", 28, "No connection to the other Skarvon"));
}

} // namespace

void TForm1::CreateStationFileTransfer()
{
    FtpServer1 = new TFtpServer(this);
    FtpServer1->Banner = QStringLiteral("220 ICS Skarvon FTP Server ready.");
    FtpServer1->MaxClients = 2;
    TFtpServer::Events& e = FtpServer1->events;
    e.acceptPeer = [this](const QHostAddress& peer) { return FtpServer1AcceptPeer(peer); };
    e.authenticate = [this](const QString& u, const QString& p) { return FtpServer1Authenticate(u, p); };
    e.clientConnect = [this](const QHostAddress&) { FtpServer1ClientConnect(); };
    e.clientDisconnect = [this](const QHostAddress& peer) { FtpServer1ClientDisconnect(peer); };
    e.buildFilePath = [this](const QString& name) { return FtpServer1BuildFilePath(name); };
    e.storSessionClosed = [this](const QString&, bool stored) { FtpServer1StorSessionClosed(stored); };

    FtpClient1 = new TFtpClient(this);
    FtpClient1->TimeoutSeconds = 15;
    FtpClient1->requestDone = [this](TFtpClient::Request r, int error) { FtpClient1RequestDone(r, error); };
}

void TForm1::LoadStationFileTransferInitials()
{
    // Zero means that no upload is being timed.
    FtpUploadCountdown = 0;
    TransferArchiveReceived = false;
    FtpServerStartDone = false;
}

// The end of the staged start-up: the server listens on the station's own address.
void TForm1::StartFtpServer()
{
    // Set before the attempt, so a missing login or a port that cannot be opened is not tried
    // again every second.
    FtpServerStartDone = true;
    const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
    const QHostAddress address(StationLocalAddress(settings, OwnAddress, OwnIpText));
    if (!settings.loginUsable()) {
        qInfo("<FtpServer> not started: no login is configured");
        return;
    }
    // Text that is no address gives a null QHostAddress; it is tested first, so Start is not
    // called with it and the warning is logged instead.
    if (address.isNull() || !FtpServer1->Start(address, settings.serverPort))
        qWarning("<FtpServer> cannot listen on %s port %u", qPrintable(address.toString()),
                 unsigned(settings.serverPort));
}

void TForm1::StationFileTransferSecondTick()
{
    if (!FtpServerStartDone && mainWindowState.InitialsLoaded)
        StartFtpServer();
    if (auto* inputs = dynamic_cast<TSetupPort*>(FindToolWindow("SetupPort")); inputs && inputs->isVisible())
        inputs->Update();
    // A resting 0 is left alone. From 60 the first tick gives 59 and the 60th gives 0, the one
    // tick that passes this return and handles the time-out.
    if (FtpUploadCountdown <= 0 || --FtpUploadCountdown > 0)
        return;
    // The countdown is already 0 here, so an error caused by this quit is ignored in
    // FtpClient1RequestDone.
    FtpClient1->QuitAsync();
    if (DataFunctionItem(*this) == kItemSecondStation)
        ShowMessageBox(this, AuxText28(), QStringLiteral("Warning !"), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

// True means only that the connection was requested; the login and the file follow in
// FtpClient1RequestDone. False means a timed upload is still running, the peer has no address or
// no login is configured.
bool TForm1::StartFtpUpload()
{
    if (FtpUploadCountdown > 0)
        return false;
    const int entry = DataFunctionItem(*this) == kItemThirdStation ? kThirdEntry : kPartnerEntry;
    const QString host = PeerStationAddress(entry);
    const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
    if (host.isEmpty())
        return false;
    if (!settings.loginUsable()) {
        qInfo("<FtpClient> no upload: no login is configured");
        return false;
    }
    FtpClient1->LocalAddress = StationLocalAddress(settings, OwnAddress, OwnIpText);
    FtpClient1->HostName = host;
    FtpClient1->Port = settings.peerPort;
    FtpClient1->OpenAsync();
    return true;
}

void TForm1::FtpClient1RequestDone(int, int error)
{
    if (error != 0) {
        // With no countdown running the error is dropped, which keeps late errors of a connection
        // already being quit from raising a message.
        if (FtpUploadCountdown == 0)
            return;
        // Cleared before the message and the quit, so a further error stops at the test above and
        // the tick does not time out the same upload again.
        FtpUploadCountdown = 0;
        if (ServiceMarkers.ServiceMode)
            ShowMessageBox(this, FtpClient1->ErrorMessage(), AuxText28(),
                           MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
        FtpClient1->QuitAsync();
        return;
    }
    // The usual order is 220 greeting, 331 password wanted, 230 logged in, 226 file stored. Other
    // codes change nothing and leave the upload to its countdown.
    switch (FtpClient1->StatusCode()) {
    case 220: {
        // One period covers the login and the whole transfer; the later replies do not extend it.
        FtpUploadCountdown = kUploadSeconds;
        // The login is read again for each upload; it never stays in memory longer than that.
        const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
        FtpClient1->UserName = settings.user;
        FtpClient1->PassWord = settings.password;
        FtpClient1->UserAsync();
        break;
    }
    case 331:
        FtpClient1->PassAsync();
        break;
    case 230:
        FtpClient1->PassWord.clear();
        // The path is read at this point, so the file sent is the one UserData names once the
        // login is accepted. The server gets the bare name: "Data/x.dat" goes out as "x.dat".
        FtpClient1->LocalFileName = QString::fromStdString(UserData.RouteFilePath);
        FtpClient1->HostFileName = QFileInfo(FtpClient1->LocalFileName).fileName();
        // A put that cannot start brings no reply, so the error branch is run by hand to stop the
        // countdown and quit.
        if (!FtpClient1->PutAsync())
            FtpClient1RequestDone(TFtpClient::ftpPut, kFtpSocketError);
        break;
    case 226:
        if (FtpUploadCountdown > 0) {
            FtpClient1->QuitAsync();
            FtpUploadCountdown = 0;
        }
        if (QButtonGroup* group = DataFunctions(*this)) {
            // setChecked sends no click signal, so the click handler is called directly
            // afterwards.
            group->button(kItemCopyIn)->setChecked(true);
            rgDataDataClick(rgDataData);
        }
        break;
    default:
        break;
    }
}

bool TForm1::FtpServer1AcceptPeer(const QHostAddress& peer) const
{
    return IsPeerStation(peer);
}

bool TForm1::FtpServer1Authenticate(const QString& user, const QString& password) const
{
    const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
    // Both compared, whatever the first gives.
    const bool userOk = SameLoginText(user, settings.user);
    const bool passwordOk = SameLoginText(password, settings.password);
    // Without a usable configured login everyone is refused, even if both texts compare equal.
    return settings.loginUsable() && userOk && passwordOk;
}

void TForm1::FtpServer1ClientConnect()
{
    TransferArchiveReceived = false;
}

QString TForm1::FtpServer1BuildFilePath(const QString& fileName)
{
    // mkpath also succeeds when the folder already exists.
    QDir(ProgramFolderPath()).mkpath(QStringLiteral("Data"));
    bool archive = false;
    const QString path = ReceivedFilePath(ProgramPath("Data"), fileName, archive);
    if (archive) {
        TransferArchiveReceived = true;
        TransferImportPath = path;
        // The acknowledgements of the routes taken over go back on the partner link.
        if (ServiceMarkers.RouteReplicationActive)
            OpenPartnerLink();
    }
    return path;
}

void TForm1::FtpServer1StorSessionClosed(bool stored)
{
    // Done before the result is looked at, so a failed store clears the alert too.
    if (AlarmMgr)
        AlarmMgr->Clear(kBackupLinkAlertKey, kBackupLinkAlertId);
    // A transfer archive that did not arrive whole is not imported (the file kept is the earlier one).
    if (!stored)
        TransferArchiveReceived = false;
}

void TForm1::FtpServer1ClientDisconnect(const QHostAddress& peer)
{
    if (!TransferArchiveReceived)
        return;
    // False only when the third unit is disabled and the sender has the partner entry's address.
    UserData.ReceivedFromOtherStation =
        MainIniValues.Unit3Enabled || !SamePeerAddress(peer, PeerStationAddress(kPartnerEntry));
    UserData.UserFilePath = TransferImportPath.toStdString();
    UserDataFlags flags;
    flags.routes = flags.tracks = flags.symbols = flags.lines = true;
    flags.transfer = true; // no result message
    UserData.TransferArchiveImporting = true;
    // Emptied first, so the acknowledgements below cover this import's routes and no earlier ones.
    UserData.TransferRoutesStored.clear();
    ImportUserDataFile(flags);
    UserData.TransferArchiveImporting = false;
    for (const std::int32_t id : UserData.TransferRoutesStored)
        SendRouteAcknowledgement(id);
    UserData.TransferRoutesStored.clear();
    TransferArchiveReceived = false;
    ChartRedrawPending = true;
}
