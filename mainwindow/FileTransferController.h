// The controller of the file transfer between stations: the server that takes uploads from the other
// stations, the client that uploads to the partner or the third station, the upload's countdown and what a
// received transfer archive needs for its import. The main window owns one; its FTP handlers and its
// one-second step forward here.
#pragma once

#include <QString>

class QHostAddress;
class TForm1;
class TFtpClient;
class TFtpServer;

class FileTransferController {
public:
    // The server and the client are made with the window; their events go to the window's handlers.
    void Create(TForm1& form);
    void LoadInitials();
    // The server starts once the initials are loaded; the sensor input window is refreshed; an upload that
    // did not end in time is given up.
    void SecondTick(TForm1& form);
    // Uploads RouteFilePath to the partner (or, with the data page on the third station, to that one);
    // false when an upload runs or the station has no address.
    bool StartUpload(const TForm1& form);
    void ClientRequestDone(TForm1& form, int error);
    static bool Authenticate(const QString& user, const QString& password);
    static bool AcceptPeer(const QHostAddress& peer);
    void ClientConnect();
    QString BuildFilePath(TForm1& form, const QString& fileName);
    void StorSessionClosed(bool stored);
    void ClientDisconnect(TForm1& form, const QHostAddress& peer);

    TFtpServer* FtpServer1 = nullptr;
    TFtpClient* FtpClient1 = nullptr;
    int FtpUploadCountdown = 0;           // seconds; 60 while an upload runs
    bool TransferArchiveReceived = false; // "TransferData.zip" is being received
    bool FtpServerStartDone = false;
    QString TransferImportPath;

private:
    // The end of the staged start-up: the server listens on the station's own address.
    void StartServer(const TForm1& form);
};
