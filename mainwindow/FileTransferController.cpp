// File transfer between stations and the sensor input window's refresh. The server that takes uploads from
// the other stations into the data folder (a received transfer archive is imported when its sender
// disconnects), and the client that uploads the transfer archive or a replicated route file to the partner or
// the third station.
#include "mainwindow/FileTransferController.h"

#include "common/Countdown.h"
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
#include "settings/TranslatedMessage.h"
#include "state/CursorModes.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/ServiceMarkers.h"
#include "state/ToolWindowLookup.h"
#include "windows/sensors/SetupPort.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace {

constexpr int kUploadSeconds = 60;
// Entries count from 0 while the settings' names count from 1, so entry 5 is the address named
// with a 6.
constexpr int kPartnerEntry = 5; // tcp_adr_6
constexpr int kThirdEntry = 4;   // tcp_adr_5
// These three are button ids in the data page's function group. They are compared with checkedId
// and passed to button(), so they must match the ids given when the page's items are built.
constexpr int kItemThirdStation = 3;
constexpr int kItemSecondStation = 2;
constexpr int kItemCopyIn = 1;
constexpr int kBackupLinkAlertId = 539;
constexpr int kBackupLinkAlertKey = 1539;

// Null until the data page's function box exists, and also when that box holds no button group;
// callers have to test it.
QButtonGroup* DataFunctions(const TForm1& f)
{
    return f.rgDataData ? f.rgDataData->findChild<QButtonGroup*>() : nullptr;
}

// Gives -1 both without a group and with no button chosen. StartUpload then falls back to the
// partner, and SecondTick shows no message.
int DataFunctionItem(const TForm1& f)
{
    const QButtonGroup* group = DataFunctions(f);
    return group ? group->checkedId() : -1;
}

QString AuxText28()
{
    return FromCp1252(LanguageText("AuxText", 28, "No connection to the other Skarvon"));
}

} // namespace

void TForm1::CreateStationFileTransfer()
{
    fileTransfer.Create(*this);
}

void TForm1::LoadStationFileTransferInitials()
{
    fileTransfer.LoadInitials();
}

void TForm1::StationFileTransferSecondTick()
{
    fileTransfer.SecondTick(*this);
}

bool TForm1::StartFtpUpload()
{
    return fileTransfer.StartUpload(*this);
}

// The request's kind is dropped: the controller goes by the error and the server's reply code
// alone.
void TForm1::FtpClient1RequestDone(int, int error)
{
    fileTransfer.ClientRequestDone(*this, error);
}

bool TForm1::FtpServer1AcceptPeer(const QHostAddress& peer) const
{
    return FileTransferController::AcceptPeer(peer);
}

bool TForm1::FtpServer1Authenticate(const QString& user, const QString& password) const
{
    return FileTransferController::Authenticate(user, password);
}

void TForm1::FtpServer1ClientConnect()
{
    fileTransfer.ClientConnect();
}

QString TForm1::FtpServer1BuildFilePath(const QString& fileName)
{
    return fileTransfer.BuildFilePath(*this, fileName);
}

void TForm1::FtpServer1StorSessionClosed(bool stored)
{
    fileTransfer.StorSessionClosed(stored);
}

void TForm1::FtpServer1ClientDisconnect(const QHostAddress& peer)
{
    fileTransfer.ClientDisconnect(*this, peer);
}

// Has to run before the first SecondTick that finds the initials loaded, because StartServer uses
// FtpServer1 without a test. The handlers hold the window by reference, so they may run only while
// it lives.
void FileTransferController::Create(TForm1& form)
{
    FtpServer1 = new TFtpServer(&form);
    FtpServer1->Banner = QStringLiteral("220 ICS Skarvon FTP Server ready.");
    FtpServer1->MaxClients = 2;
    TFtpServer::Events& e = FtpServer1->events;
    e.acceptPeer = [&form](const QHostAddress& peer) { return form.FtpServer1AcceptPeer(peer); };
    e.authenticate = [&form](const QString& u, const QString& p) {
        return form.FtpServer1Authenticate(u, p);
    };
    e.clientConnect = [&form](const QHostAddress&) { form.FtpServer1ClientConnect(); };
    // The peer's address is passed on here, unlike at connect, because the import has to know
    // which station sent the archive.
    e.clientDisconnect = [&form](const QHostAddress& peer) { form.FtpServer1ClientDisconnect(peer); };
    e.buildFilePath = [&form](const QString& name) { return form.FtpServer1BuildFilePath(name); };
    e.storSessionClosed = [&form](const QString&, bool stored) { form.FtpServer1StorSessionClosed(stored); };

    FtpClient1 = new TFtpClient(&form);
    FtpClient1->TimeoutSeconds = 15;
    FtpClient1->requestDone = [&form](TFtpClient::Request r, int error) {
        form.FtpClient1RequestDone(r, error);
    };
}

// Clearing FtpServerStartDone makes a following tick start the server, so a call while the server
// runs would lead to a second start.
void FileTransferController::LoadInitials()
{
    FtpUploadCountdown = 0;
    TransferArchiveReceived = false;
    FtpServerStartDone = false;
}

void FileTransferController::StartServer(const TForm1& form)
{
    // Set before anything can fail: a refused or failed start is not tried again every second, and
    // the message below appears once per run.
    FtpServerStartDone = true;
    const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
    const QHostAddress address(StationLocalAddress(settings, form.OwnAddress, form.OwnIpText));
    if (settings.openToOthers) {
        // A password others can read is not used; without a word the transfers would just stop.
        ShowMessageBox(nullptr,
                       QStringLiteral("The file %1 may be read by other users, so its login is not used: no "
                                      "files are exchanged with the other stations. Make it readable by its "
                                      "owner only (chmod 600) and start the program again.")
                           .arg(QDir::toNativeSeparators(StationLinkSettingsPath())),
                       QStringLiteral("Station link"), MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
        return;
    }
    if (!settings.loginUsable()) {
        qInfo("<FtpServer> not started: no login is configured");
        return;
    }
    // Text that is no valid IP address gives a null address; Start is then skipped and the same
    // warning is logged as for a port that cannot be opened.
    if (address.isNull() || !FtpServer1->Start(address, settings.serverPort))
        qWarning("<FtpServer> cannot listen on %s port %u", qPrintable(address.toString()),
                 unsigned(settings.serverPort));
}

void FileTransferController::SecondTick(TForm1& form)
{
    if (!FtpServerStartDone && mainWindowState.InitialsLoaded)
        StartServer(form);
    // The cast gives null when no such window is found and also when the window found is of
    // another type.
    if (auto* inputs = dynamic_cast<TSetupPort*>(FindToolWindow("SetupPort")); inputs && inputs->isVisible())
        inputs->Update();
    // What follows runs only when the upload's time is up. The count starts at 60 with the
    // server's greeting, so that is about a minute later.
    if (!CountDown(FtpUploadCountdown))
        return;
    FtpClient1->QuitAsync();
    if (DataFunctionItem(form) == kItemSecondStation)
        ShowMessageBox(&form, AuxText28(), QStringLiteral("Warning !"), MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

// True means only that the connection is being opened. The login, the sending and the end follow
// in ClientRequestDone as the replies come in.
bool FileTransferController::StartUpload(const TForm1& form)
{
    if (FtpUploadCountdown > 0)
        return false;
    // Item 3 gives entry 4; every other choice, -1 included, gives entry 5.
    const int entry = DataFunctionItem(form) == kItemThirdStation ? kThirdEntry : kPartnerEntry;
    const QString host = PeerStationAddress(entry);
    const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
    if (host.isEmpty())
        return false;
    if (!settings.loginUsable()) {
        qInfo("<FtpClient> no upload: no login is configured");
        return false;
    }
    FtpClient1->LocalAddress = StationLocalAddress(settings, form.OwnAddress, form.OwnIpText);
    FtpClient1->HostName = host;
    FtpClient1->Port = settings.peerPort;
    FtpClient1->OpenAsync();
    return true;
}

// Each reply triggers the next command: 220 sends the user name, 331 the password, 230 the file,
// and 226 ends the session. Any other reply changes nothing, so an exchange that stalls is ended
// by the countdown in SecondTick.
void FileTransferController::ClientRequestDone(TForm1& form, int error)
{
    if (error != 0) {
        // At 0 no upload is being timed, so an error that follows the quit of a finished or
        // abandoned upload brings no message and no second quit.
        if (FtpUploadCountdown == 0)
            return;
        // Cleared before the message and the quit, so a further error arising during either
        // returns at the test above.
        FtpUploadCountdown = 0;
        if (ServiceMarkers.ServiceMode)
            ShowMessageBox(&form, FtpClient1->ErrorMessage(), AuxText28(),
                           MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_TASKMODAL);
        FtpClient1->QuitAsync();
        return;
    }
    switch (FtpClient1->StatusCode()) {
    case 220: {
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
        FtpClient1->LocalFileName = QString::fromStdString(UserData.RouteFilePath);
        // Only the bare name is sent, without the local folder; the receiving station chooses
        // where the file goes.
        FtpClient1->HostFileName = QFileInfo(FtpClient1->LocalFileName).fileName();
        // A send that cannot start brings no reply, so the failure is reported through the
        // window's handler, which takes the error branch above and ends the upload at once instead
        // of after the countdown.
        if (!FtpClient1->PutAsync())
            form.FtpClient1RequestDone(TFtpClient::ftpPut, kFtpSocketError);
        break;
    case 226:
        // A 226 arriving after the countdown has ended skips the second quit but still moves the
        // data page.
        if (FtpUploadCountdown > 0) {
            FtpClient1->QuitAsync();
            FtpUploadCountdown = 0;
        }
        if (QButtonGroup* group = DataFunctions(form)) {
            // setChecked does not emit clicked, so the page's click handler is called directly
            // afterwards to make the page follow.
            group->button(kItemCopyIn)->setChecked(true);
            form.rgDataDataClick(form.rgDataData);
        }
        break;
    default:
        break;
    }
}

bool FileTransferController::AcceptPeer(const QHostAddress& peer)
{
    return IsPeerStation(peer);
}

// The settings are read at each login, so a changed user or password counts without a restart. A
// matching pair is still refused while the configured login is not usable.
bool FileTransferController::Authenticate(const QString& user, const QString& password)
{
    const StationLinkSettings settings = ReadStationLinkSettings(StationLinkSettingsPath());
    // Both compared, whatever the first gives.
    const bool userOk = SameLoginText(user, settings.user);
    const bool passwordOk = SameLoginText(password, settings.password);
    return settings.loginUsable() && userOk && passwordOk;
}

// TransferArchiveReceived is cleared here, set by BuildFilePath when the name is that of the
// archive, cleared again by a store that failed, and used up by ClientDisconnect.
void FileTransferController::ClientConnect()
{
    TransferArchiveReceived = false;
}

QString FileTransferController::BuildFilePath(TForm1& form, const QString& fileName)
{
    QDir(ProgramFolderPath()).mkpath(QStringLiteral("Data"));
    bool archive = false;
    // ReceivedFilePath also reports through its last argument whether the name is the transfer
    // archive's; other files are stored without an import.
    const QString path = ReceivedFilePath(ProgramPath("Data"), fileName, archive);
    if (archive) {
        TransferArchiveReceived = true;
        TransferImportPath = path;
        // The acknowledgements of the routes taken over go back on the partner link.
        if (ServiceMarkers.RouteReplicationActive)
            form.stationLinks.OpenPartnerLink(form);
    }
    return path;
}

void FileTransferController::StorSessionClosed(bool stored)
{
    // The alert is cleared before the result is looked at, so a broken transfer clears it too. The
    // manager's pointer is null once the window's destructor has taken it down.
    if (AlarmMgr)
        AlarmMgr->Clear(kBackupLinkAlertKey, kBackupLinkAlertId);
    // A transfer archive that did not arrive whole is not imported (the file kept is the earlier one).
    if (!stored)
        TransferArchiveReceived = false;
}

void FileTransferController::ClientDisconnect(TForm1& form, const QHostAddress& peer)
{
    if (!TransferArchiveReceived)
        return;
    // With the third unit enabled this is true for every sender. Otherwise an archive from the
    // partner's address gives false and one from another address gives true.
    UserData.ReceivedFromOtherStation =
        MainIniValues.Unit3Enabled || !SamePeerAddress(peer, PeerStationAddress(kPartnerEntry));
    UserData.UserFilePath = TransferImportPath.toStdString();
    UserDataFlags flags;
    flags.routes = flags.tracks = flags.symbols = flags.lines = true;
    flags.transfer = true; // no result message
    UserData.TransferArchiveImporting = true;
    // Emptied before the import so that the loop below acknowledges only routes stored by this
    // archive.
    UserData.TransferRoutesStored.clear();
    ImportUserDataFile(flags);
    UserData.TransferArchiveImporting = false;
    // Acknowledgements go out after the import has returned, one for each stored route id.
    for (const std::int32_t id : UserData.TransferRoutesStored)
        form.stationLinks.SendRouteAcknowledgement(id);
    UserData.TransferRoutesStored.clear();
    // Without this, a later disconnect that had no new connect before it would import the same
    // archive again.
    TransferArchiveReceived = false;
    ChartRedrawPending = true;
}
